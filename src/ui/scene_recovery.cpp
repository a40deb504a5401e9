/*
 * Writes, removes and checks a single recovery file, remembering in the settings store which scene
 * file it belongs to. Pending() compares the two files' write times to decide whether an offer is
 * due.
 */
#include "ui/scene_recovery.h"

#include "core/settings_store.h"
#include "core/text_file.h"
#include "scenefile/scene_file.h"

#include <chrono>
#include <filesystem>
#include <system_error>
#include <utility>

namespace arbolith {

namespace {

constexpr const char* kSection = "Recovery";
constexpr const char* kSceneKey = "Scene";

// Any filesystem error, a missing file included, yields no time.
std::optional<std::filesystem::file_time_type> WriteTime(const std::string& path) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    if (error) return std::nullopt;
    return time;
}

std::time_t ToTimeT(std::filesystem::file_time_type time) {
    const auto system = std::chrono::file_clock::to_sys(time);
    return std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(system));
}

} // namespace

SceneRecovery::SceneRecovery(std::string recoveryPath, SettingsStore& settings)
    : path_(std::move(recoveryPath)), settings_(settings) {}

bool SceneRecovery::Write(const SavedScene& scene) {
    if (path_.empty()) return false;
    std::error_code error;
    // A failure here is ignored; the write below then fails and returns false.
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), error);
    if (WriteFileAtomically(path_, SceneFileText(scene, LongDateText(std::time(nullptr)))) != 0)
        return false;
    // The scene path is stored only after a successful write, so it always names the scene of the
    // file on disk.
    settings_.Set(kSection, kSceneKey, scene.WorldFileName);
    return true;
}

void SceneRecovery::Remove() {
    if (path_.empty()) return;
    std::error_code error;
    std::filesystem::remove(path_, error);
}

std::optional<RecoveryOffer> SceneRecovery::Pending() const {
    if (path_.empty()) return std::nullopt;
    const auto recovered = WriteTime(path_);
    if (!recovered) return std::nullopt;
    RecoveryOffer offer{settings_.Get(kSection, kSceneKey, ""), ToTimeT(*recovered)};
    if (!offer.scenePath.empty()) {
        const auto saved = WriteTime(offer.scenePath);
        // Suppose the recovery file was written at second 100. A scene file written at second 120
        // was saved since, so nothing is offered. A missing scene file has no time and is still
        // offered.
        if (saved && *saved >= *recovered) return std::nullopt;
    }
    return offer;
}

} // namespace arbolith

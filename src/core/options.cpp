/*
 * Reads and writes each key of the Options section through thin Get and Set wrappers, so that the
 * default and the checks for a key sit in its own accessor. Strings pass through unchanged. Flags
 * are stored as "1" or "0", but each reader tolerates other text differently. Counts go through
 * Whole, which accepts only a complete decimal number that fits the target type, and some
 * accessors then check its range. The autosave interval is read with LeadingSingle and written in
 * P form.
 */
#include "core/options.h"

#include "core/number_text.h"
#include "core/settings_store.h"

#include <algorithm>
#include <charconv>

namespace arbolith {

namespace {

std::string Get(const SettingsStore& settings, const char* key, const char* fallback) {
    return settings.Get(kOptionsSection, key, fallback);
}

void Set(SettingsStore& settings, const char* key, const std::string& value) {
    settings.Set(kOptionsSection, key, value);
}

// A whole decimal number filling the value, else nothing.
template <typename T> std::optional<T> Whole(const SettingsStore& settings, const char* key) {
    // from_chars takes no leading '+' or blank and, for unsigned types, no '-', so "-5", "+5", "
    // 12", "12MB", "" and values too large for T all give nothing.
    const std::string text = Get(settings, key, "");
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
    return value;
}

} // namespace

std::optional<std::string> SavedPovRayPath(const SettingsStore& settings) {
    // A marker default tells "never saved" apart from a saved empty path.
    static const std::string kUnset = std::string("\x01unset");
    std::string saved = settings.Get(kOptionsSection, "POV-Path", kUnset);
    if (saved == kUnset) return {};
    return saved;
}

void SetPovRayPath(SettingsStore& settings, const std::string& path) {
    Set(settings, "POV-Path", path);
}

std::string ObjectPreviewWidth(const SettingsStore& settings) {
    // The value comes back as stored text, unchecked; the default is returned as text too, "400"
    // here and "300" for the height.
    return settings.Get(kOptionsSection, "ObjectPreviewWidth",
                        std::to_string(kDefaultObjectPreviewWidth));
}

std::string ObjectPreviewHeight(const SettingsStore& settings) {
    return settings.Get(kOptionsSection, "ObjectPreviewHeight",
                        std::to_string(kDefaultObjectPreviewHeight));
}

void SetObjectPreviewSize(SettingsStore& settings, int width, int height) {
    Set(settings, "ObjectPreviewWidth", std::to_string(width));
    Set(settings, "ObjectPreviewHeight", std::to_string(height));
}

bool HardwarePreview(const SettingsStore& settings) {
    // The stored text is read by its leading number and truncated: "1", "1.9" and "1abc" all
    // choose the hardware preview, while a stored "" or "0" chooses the line view.
    return static_cast<int>(LeadingSingle(Get(settings, "DirectX", "1"))) == 1;
}

void SetHardwarePreview(SettingsStore& settings, bool hardware) {
    Set(settings, "DirectX", hardware ? "1" : "0");
}

// Any value except exactly "0" keeps the sandbox on, so "" and "no" leave it enabled.
bool SandboxEnabled(const SettingsStore& settings) { return Get(settings, "Sandbox", "1") != "0"; }

void SetSandboxEnabled(SettingsStore& settings, bool enabled) {
    Set(settings, "Sandbox", enabled ? "1" : "0");
}

std::optional<std::uint64_t> SavedMemoryLimitMB(const SettingsStore& settings) {
    return Whole<std::uint64_t>(settings, kMemoryLimitKey);
}

std::optional<std::uint64_t> SavedFileSizeLimitMB(const SettingsStore& settings) {
    return Whole<std::uint64_t>(settings, kFileSizeLimitKey);
}

std::optional<std::uint64_t> SavedOpenFilesLimit(const SettingsStore& settings) {
    return Whole<std::uint64_t>(settings, kOpenFilesLimitKey);
}

void SetRenderLimitOptions(SettingsStore& settings, std::uint64_t memoryMB,
                           std::uint64_t fileSizeMB, std::uint64_t openFiles) {
    Set(settings, kMemoryLimitKey, std::to_string(memoryMB));
    Set(settings, kFileSizeLimitKey, std::to_string(fileSizeMB));
    Set(settings, kOpenFilesLimitKey, std::to_string(openFiles));
}

std::optional<std::int64_t> SavedMostPlacedCopies(const SettingsStore& settings) {
    const std::optional<std::int64_t> copies = Whole<std::int64_t>(settings, "MostPlacedCopies");
    // A stored 0 or a negative count reads as unsaved, not as a limit, even though the setter
    // stores any value.
    if (copies && *copies < 1) return {};
    return copies;
}

void SetSavedMostPlacedCopies(SettingsStore& settings, std::int64_t copies) {
    Set(settings, "MostPlacedCopies", std::to_string(copies));
}

std::optional<int> SavedRenderProcesses(const SettingsStore& settings) {
    const std::optional<int> processes = Whole<int>(settings, "RenderProcesses");
    // Counts such as 0 or 65 read as unsaved; a number too large for int has already failed in
    // Whole.
    if (processes && (*processes < 1 || *processes > 64)) return {};
    return processes;
}

void SetSavedRenderProcesses(SettingsStore& settings, int processes) {
    Set(settings, "RenderProcesses", std::to_string(processes));
}

// Unlike the sandbox flag, only exactly "1" turns Slurm rendering on; any other text leaves it
// off.
bool SlurmRender(const SettingsStore& settings) { return Get(settings, "SlurmRender", "0") == "1"; }

std::string SlurmPartition(const SettingsStore& settings) {
    return Get(settings, "SlurmPartition", "");
}

std::string SlurmArguments(const SettingsStore& settings) {
    return Get(settings, "SlurmArguments", "");
}

void SetSlurmOptions(SettingsStore& settings, bool render, const std::string& partition,
                     const std::string& arguments) {
    // All three keys are written together, so the partition and arguments are kept even while
    // Slurm rendering is off.
    Set(settings, "SlurmRender", render ? "1" : "0");
    Set(settings, "SlurmPartition", partition);
    Set(settings, "SlurmArguments", arguments);
}

double AutosaveMinutes(const SettingsStore& settings) {
    const std::string text = Get(settings, "AutosaveMinutes", "");
    // Only a missing or empty value gets the default; text such as "abc" reads as 0 through
    // LeadingSingle, which turns autosave off.
    if (text.empty()) return kDefaultAutosaveMinutes;
    return std::max(0.0, static_cast<double>(LeadingSingle(text)));
}

void SetAutosaveMinutes(SettingsStore& settings, double minutes) {
    // The interval is stored in P form after passing through a float, so 2 is written as "2" and
    // 0.1 as "0.1".
    Set(settings, "AutosaveMinutes", NumberToText(minutes));
}

} // namespace arbolith

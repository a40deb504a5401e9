// Renders a generated boulder with the real povray: every level of detail must parse and show.

#include "boulders/generate_boulder.h"
#include "core/scene_state.h"
#include "placement/pick_random.h"
#include "scripted_ui.h"
#include "test_files.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace arbolith {
namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 50;

// Runs povray without a shell in folder; returns its exit status (-1 when it could not run).
int RunPovray(const std::filesystem::path& folder, const std::vector<std::string>& args) {
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(127);
        std::vector<char*> argv;
        static char program[] = "povray";
        argv.push_back(program);
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp("povray", argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Pixels {
    int width = 0, height = 0;
    std::string bgr; // bottom-up rows, three bytes per pixel
    bool IsBackground(int x, int y) const {
        const std::size_t i = 3 * (static_cast<std::size_t>(y) * width + x);
        // The background is rgb <0, 0, 0.25>: blue 64, nothing else.
        return bgr[i] == 64 && bgr[i + 1] == 0 && bgr[i + 2] == 0;
    }
};

// Reads an uncompressed 24-bit Targa; an empty result when it is anything else.
Pixels ReadTarga(const std::string& path) {
    const std::string bytes = testing::ReadFileBytes(path);
    Pixels p;
    if (bytes.size() < 18 || bytes[2] != 2 || static_cast<unsigned char>(bytes[16]) != 24) return p;
    const auto u16 = [&](std::size_t at) {
        return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
    };
    const std::size_t start = 18 + static_cast<unsigned char>(bytes[0]);
    const std::size_t size = 3 * static_cast<std::size_t>(u16(12)) * u16(14);
    if (bytes.size() < start + size) return p;
    p.width = u16(12);
    p.height = u16(14);
    p.bgr = bytes.substr(start, size);
    return p;
}

TEST(BoulderRender, EveryLevelOfAGeneratedRockRenders) {
    testing::TempFolder home;
    std::filesystem::create_directories(home.path() / "Objects");
    SceneState scene;
    scene.ObjectsFolder = (home.path() / "Objects").string() + "/";
    PickRandom(scene, 42);
    BoulderParams params;
    params.Name = "granite";
    params.AutoPreview = false;
    testing::ScriptedUi ui;
    ASSERT_EQ(GenerateBoulder(scene, params, ui), 1) << ui.Messages().front();

    // The five levels side by side, each in a slot 40 pixels wide, seen from the front.
    std::string sceneText = "#include \"" + scene.ObjectsFolder + "rock_granite.inc\"\n"
                             "camera { orthographic location <0, 0, -10> look_at <0, 0, 0>\n"
                             "  right <10, 0, 0> up <0, 2.5, 0> }\n"
                             "light_source { <5, 8, -10> color rgb <1, 1, 1> }\n"
                             "background { color rgb <0, 0, 0.25> }\n";
    for (int level = 1; level <= 5; ++level) {
        sceneText += "object { obj_granite_main_L" + std::to_string(level) +
                      " pigment { rgb <0.6, 0.55, 0.5> } finish { ambient 0.3 }"
                      " translate <" + std::to_string(2 * level - 6) + ", 0, 0> }\n";
    }
    testing::WriteFileBytes(home.File("rock.pov"), sceneText);

    ASSERT_EQ(RunPovray(home.path(), {"+Irock.pov", "+Orock.tga", "+FT", "-A", "-D", "-V",
                                      "+W" + std::to_string(kWidth),
                                      "+H" + std::to_string(kHeight)}),
              0);
    const Pixels image = ReadTarga(home.File("rock.tga"));
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);

    for (int slot = 0; slot < 5; ++slot) {
        int rock = 0;
        for (int x = slot * 40; x < slot * 40 + 40; ++x) {
            for (int y = 0; y < kHeight; ++y) rock += image.IsBackground(x, y) ? 0 : 1;
        }
        // Level 5 is a sphere of radius 0.5, a sixth of its 2 by 2.5 slot; the blobs reach
        // out to about 0.8.
        EXPECT_GT(rock, 40 * kHeight / 8) << "level " << slot + 1;
        EXPECT_LT(rock, 40 * kHeight * 3 / 4) << "level " << slot + 1;
        // Slot edges are background: the rock is not a smear over the whole image.
        for (int y = 0; y < kHeight; ++y) EXPECT_TRUE(image.IsBackground(slot * 40, y));
    }
}

} // namespace
} // namespace arbolith

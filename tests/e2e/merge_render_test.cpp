// Renders the compositing passes of a small scene with the real povray and merges them.
#include "compositing/merge_files.h"

#include "scripted_ui.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace arbolith {
namespace {

using testing::ScriptedUi;
using testing::TempFolder;

constexpr int kWidth = 96;
constexpr int kHeight = 64;

// One view of a ground plane, a sky and a sphere that casts a shadow to the right; each pass
// shows it as the merge expects. Linear gamma, no anti-aliasing: mask colours are exact.
const char* const kCommon = R"(#version 3.7;
global_settings { assumed_gamma 1.0 }
camera { location <0, 3, -10> look_at <0, 1, 0> angle 50 }
#declare Ball = sphere { <0, 1.2, 0>, 1.2 }
)";

const char* const kPasses[][2] = {
    // The landscape alone: what the background image shows.
    {"-R0", R"(background { rgb <0.4, 0.6, 0.9> }
light_source { <30, 40, -10> rgb 1 }
plane { y, 0 pigment { checker rgb <0.3, 0.6, 0.2> rgb <0.5, 0.4, 0.2> scale 2 } }
)"},
    // The objects in colour.
    {"-R1", R"(background { rgb 0 }
light_source { <30, 40, -10> rgb 1 }
object { Ball pigment { rgb <1, 0.5, 0.1> } }
plane { y, 0 pigment { rgb 0.2 } }
)"},
    // Objects red, terrain and sky green.
    {"-R2", R"(background { rgb <0, 1, 0> }
object { Ball pigment { rgb <1, 0, 0> } finish { ambient 1 diffuse 0 } }
plane { y, 0 pigment { rgb <0, 1, 0> } finish { ambient 1 diffuse 0 } }
)"},
    // White where lit, dark in the ball's shadow; the ball itself is not seen.
    {"-R3", R"(background { rgb 1 }
light_source { <30, 40, -10> rgb 1 parallel point_at <0, 0, 0> }
object { Ball no_image pigment { rgb 1 } }
plane { y, 0 pigment { rgb 1 } finish { ambient 0 diffuse 1 brilliance 0 } }
)"},
};

bool Render(const std::filesystem::path& folder, const std::string& name, const std::string& body) {
    std::ofstream(folder / (name + ".pov")) << kCommon << body;
    const std::string command = "cd '" + folder.string() + "' && povray +I" + name + ".pov +O" +
                                name + ".tga +FT +W" + std::to_string(kWidth) + " +H" +
                                std::to_string(kHeight) + " -A -D > " + name + ".log 2>&1";
    return std::system(command.c_str()) == 0;
}

struct Image {
    int width = 0, height = 0, descriptor = 0;
    std::vector<PixelBGR> pixels;
};

Image Read(const std::string& path) {
    Image image;
    std::ifstream in(path, std::ios::binary);
    std::int16_t w = 0, h = 0;
    std::uint8_t d = 0;
    if (GetFileImageSize(in, w, h, d) != TargaStatus::Ok) return image;
    image = Image{w, h, d, std::vector<PixelBGR>(static_cast<std::size_t>(w) * h)};
    if (!ReadPixelRow(in, image.pixels.data(), w * h)) image.pixels.clear();
    return image;
}

TEST(MergeRender, MergesRealPovRayPasses) {
    if (std::system("povray --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no povray";
    TempFolder home;
    const auto scenes = home.path() / "Scenes";
    std::filesystem::create_directory(scenes);
    for (const auto& pass : kPasses) {
        ASSERT_TRUE(Render(scenes, std::string("Arbolith") + pass[0], pass[1]))
            << testing::ReadFileBytes(
                   (scenes / (std::string("Arbolith") + pass[0] + ".log")).string());
    }
    SceneState scene;
    scene.ProgramFolder = home.path().string();
    scene.POVFile = "Arbolith";
    scene.HazeColour = Rgb(220, 240, 240);
    scene.ShadowColour = Rgb(100, 130, 200);
    scene.ShadowLightness = 50;
    scene.WaterShadows = kTrue;
    MergeState merge;
    ScriptedUi ui;
    ASSERT_TRUE(MergeFiles(-1, -1, merge, scene, {}, nullptr, ui));
    EXPECT_TRUE(ui.Messages().empty());

    const Image out = Read(PassFileName(scene, "-Final", -1));
    const Image background = Read(PassFileName(scene, "-R0", -1));
    const Image objects = Read(PassFileName(scene, "-R1", -1));
    const Image mask = Read(PassFileName(scene, "-R2", -1));
    const Image shadows = Read(PassFileName(scene, "-R3", -1));
    ASSERT_EQ(out.width, kWidth);
    ASSERT_EQ(out.height, kHeight);
    EXPECT_EQ(out.descriptor, 32);
    for (const Image* pass : {&background, &objects, &mask, &shadows})
        ASSERT_EQ(pass->pixels.size(), out.pixels.size());

    int objectPixels = 0, litPixels = 0, shadowPixels = 0;
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        const PixelBGR m = mask.pixels[i];
        const PixelBGR o = out.pixels[i];
        if (m == PixelBGR{0, 0, 255}) {
            ++objectPixels;
            EXPECT_EQ(o, objects.pixels[i]) << i;
        } else if (m == PixelBGR{0, 255, 0}) {
            const PixelBGR b = background.pixels[i];
            if (shadows.pixels[i].B == 255) {
                ++litPixels;
                EXPECT_EQ(o, b) << i;
            } else {
                ++shadowPixels;
                // Darkened by the shadow colour at 50 %: never brighter than the background.
                EXPECT_LE(o.R, b.R) << i;
                EXPECT_LE(o.G, b.G) << i;
                EXPECT_LE(o.B, b.B) << i;
                EXPECT_NE(o, b) << i;
            }
        }
    }
    // The scene really holds all three kinds of pixel.
    EXPECT_GT(objectPixels, 200);
    EXPECT_GT(litPixels, 1000);
    EXPECT_GT(shadowPixels, 50);
}

} // namespace
} // namespace arbolith

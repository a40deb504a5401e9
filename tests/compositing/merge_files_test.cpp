/*
 * Tests the merge of the rendered passes into one final Targa per frame. The passes are background
 * R0, objects R1, objects mask R2 and shadow mask R3, plus a false-shadow mask R4 when the first
 * option flag is set. The fixture builds a temporary program folder with a Scenes subfolder and
 * fills in the scene settings. WritePasses then draws small passes whose merged pixels can be
 * worked out by hand. The tests cover file naming, pixel results and failures. A failed merge must
 * keep the previous final image and leave no ".part" file. A threaded merge over a frame range
 * must match ReferencePixel applied row after row, including the mask pixel it leaves remembered.
 */
#include "compositing/merge_files.h"

#include "core/picture_loader.h"
#include "scripted_ui.h"
#include "targa_writer.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <thread>

namespace arbolith {
namespace {

using testing::ReadTarga;
using testing::ScriptedUi;
using testing::TempFolder;
using testing::WriteTarga;

class MergeFilesTest : public ::testing::Test {
  public:
    // PassFileName writes into the Scenes folder under ProgramFolder, so that folder must exist
    // before any pass is written. White shadow colour at lightness 50 halves a fully shadowed
    // background: 40 becomes 40 * 255 * 50 / 25500 = 20.
    MergeFilesTest() {
        std::filesystem::create_directory(home.path() / "Scenes");
        scene.ProgramFolder = home.path().string();
        scene.POVFile = "Arbolith";
        scene.HazeColour = Rgb(200, 200, 200);
        scene.ShadowColour = Rgb(255, 255, 255);
        scene.ShadowLightness = 50;
        scene.WaterShadows = kTrue;
    }
    // A frame of -1 names the still image with no frame suffix. Frames get a four-digit suffix,
    // and 10000 or more yields an empty name.
    std::string Pass(const std::string& tag, int frame = -1) {
        return PassFileName(scene, tag, frame);
    }
    // Left half object, right half terrain; shadow on the bottom row.
    void WritePasses(int frame = -1, int width = 6, int height = 4) {
        // Background gradient: blue is x * 10, green is y * 20 and red is 100, so (4, 1) reads
        // {40, 20, 100}.
        WriteTarga(Pass("-R0", frame), width, height, [](int x, int y) {
            return PixelBGR{static_cast<std::uint8_t>(x * 10), static_cast<std::uint8_t>(y * 20),
                            100};
        });
        WriteTarga(Pass("-R1", frame), width, height, [](int, int) { return PixelBGR{1, 2, 3}; });
        // The mask is pure red (object) on the left half and pure green (terrain) on the right;
        // PixelBGR lists blue first.
        WriteTarga(Pass("-R2", frame), width, height, [width](int x, int) {
            return x < width / 2 ? PixelBGR{0, 0, 255} : PixelBGR{0, 255, 0};
        });
        // A black shadow mask means full shadow, because the amount is (255 - blue) / 255.
        WriteTarga(Pass("-R3", frame), width, height, [height](int, int y) {
            return y == height - 1 ? PixelBGR{0, 0, 0} : PixelBGR{255, 255, 255};
        });
    }

    TempFolder home;
    SceneState scene;
    MergeState merge;
    ScriptedUi ui;
};

TEST_F(MergeFilesTest, PassFileNames) {
    const std::string scenes = (home.path() / "Scenes").string() + "/";
    EXPECT_EQ(Pass("-R1"), scenes + "Arbolith-R1.tga");
    EXPECT_EQ(Pass("-R1", 7), scenes + "Arbolith-R1-0007.tga");
    EXPECT_EQ(Pass("-Final", 7), scenes + "Arbolith-Final-0007.tga");
    EXPECT_EQ(Pass("-Final", 9999), scenes + "Arbolith-Final-9999.tga");
    // 10000 needs five digits and gets no name at all.
    EXPECT_EQ(Pass("-Final", 10000), "");
    EXPECT_EQ(BitmapBackgroundFileName(scene), scenes + "Arbolith-R0.bmp");
}

TEST_F(MergeFilesTest, MergesTheStillImage) {
    WritePasses();
    ASSERT_TRUE(MergeFiles(-1, -1, merge, scene, {}, nullptr, ui));
    EXPECT_TRUE(ui.Messages().empty());
    const auto image = ReadTarga(Pass("-Final"));
    ASSERT_EQ(image.width, 6);
    ASSERT_EQ(image.height, 4);
    EXPECT_EQ(image.descriptor, 32);
    ASSERT_EQ(image.pixels.size(), 24u);
    // A pure red mask gives share 1 with full strength: 1 * 255 / 255 stays 1, so the object comes
    // through unchanged.
    EXPECT_EQ(image.at(1, 0), (PixelBGR{1, 2, 3}));     // object
    EXPECT_EQ(image.at(4, 1), (PixelBGR{40, 20, 100})); // background
    EXPECT_EQ(image.at(4, 3), (PixelBGR{20, 30, 50}));  // background halved in shadow
    // The progress text is the first UI call and hiding it is the last.
    EXPECT_EQ(ui.calls.front().text, "Merging Images/Masks ...");
    EXPECT_EQ(ui.calls.back().kind, "hide");
    // The final image is written under a ".part" name first; none may remain after success.
    EXPECT_FALSE(std::filesystem::exists(Pass("-Final") + ".part"));
}

TEST_F(MergeFilesTest, MergesFrameRangesWithFrameNames) {
    for (int frame : {7, 8}) WritePasses(frame);
    ASSERT_TRUE(MergeFiles(7, 8, merge, scene, {}, nullptr, ui));
    EXPECT_EQ(ReadTarga(Pass("-Final", 7)).width, 6);
    EXPECT_EQ(ReadTarga(Pass("-Final", 8)).width, 6);
    // For a range, the progress text carries the frame after a "\r".
    EXPECT_EQ(ui.calls.front().text, "Merging Images/Masks ...\rFrame: 7");
}

TEST_F(MergeFilesTest, FrameNumbersOfFiveDigitsAreRefusedBeforeWriting) {
    for (int frame : {9999, 10000}) WritePasses(frame);
    EXPECT_FALSE(MergeFiles(9999, 10000, merge, scene, {}, nullptr, ui));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].find("Module: MergeFiles"), std::string::npos);
    // Frame 9999 is valid yet is not written, so every name in the range is checked before any
    // merging.
    EXPECT_FALSE(std::filesystem::exists(Pass("-Final", 9999)));
}

TEST_F(MergeFilesTest, BadPassesStopTheMergeWithTheirMessage) {
    struct Case {
        const char* what;
        std::function<void(MergeFilesTest&)> spoil;
        MergeOptions options;
        std::string message;
    } cases[] = {
        {"objects pass of another size",
         [](MergeFilesTest& t) {
             // A width of 5 against 6 in the other passes counts as unopenable.
             WriteTarga(t.Pass("-R1"), 5, 4, [](int, int) { return PixelBGR{}; });
         },
         {},
         "Cannot Open Objects Image"},
        {"objects mask missing",
         [](MergeFilesTest& t) { std::filesystem::remove(t.Pass("-R2")); },
         {},
         "Cannot Open Objects Mask Image"},
        {"shadow mask zero size",
         [](MergeFilesTest& t) {
             WriteTarga(t.Pass("-R3"), 0, 0, [](int, int) { return PixelBGR{}; });
         },
         {},
         "Cannot Open Shadow Mask Image"},
        {"false shadow mask missing when included",
         [](MergeFilesTest&) {},
         {true, false},
         "Cannot Open False Shadow Mask Image"},
        {"background missing",
         [](MergeFilesTest& t) { std::filesystem::remove(t.Pass("-R0")); },
         {},
         "Cannot Open Terragen Image"},
        {"background compressed",
         [](MergeFilesTest& t) {
             std::string bytes = testing::ReadFileBytes(t.Pass("-R0"));
             // Byte 2 of a Targa header is the image type; 10 is run-length-compressed true
             // colour, which the merge refuses.
             bytes[2] = 10;
             testing::WriteFileBytes(t.Pass("-R0"), bytes);
         },
         {},
         "Cannot Open Terragen Image"},
        {"truncated objects pass",
         [](MergeFilesTest& t) { std::filesystem::resize_file(t.Pass("-R1"), 18 + 6 * 3 * 2 + 5); },
         {},
         "Input past end of file\rError Number: 1002\rModule: MergeFiles\rFile: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MergeFilesTest& t = *this;
        // Clearing the recorded calls makes Messages count only this case.
        ui.calls.clear();
        WritePasses();
        // A placeholder final image that each failure must leave untouched.
        testing::WriteFileBytes(Pass("-Final"), "previous result");
        c.spoil(t);
        EXPECT_FALSE(MergeFiles(-1, -1, merge, scene, c.options, nullptr, ui));
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Messages()[0].substr(0, c.message.size()), c.message);
        // The previous image is kept byte for byte, and no partial one is left beside it.
        EXPECT_EQ(testing::ReadFileBytes(Pass("-Final")), "previous result");
        EXPECT_FALSE(std::filesystem::exists(Pass("-Final") + ".part"));
    }
}

TEST_F(MergeFilesTest, AMissingBackgroundIsNamedWithHowToMakeIt) {
    WritePasses(3);
    WritePasses(5);
    const MergeOptions targa;
    const MergeOptions bitmap{false, true};
    // Returns the first background file missing in the range, or "" when none is. Frames 3 and 5
    // exist, so frame 4 is named.
    EXPECT_EQ(MissingBackground(-1, -1, scene, targa), Pass("-R0"));
    EXPECT_EQ(MissingBackground(3, 5, scene, targa), Pass("-R0", 4));
    EXPECT_EQ(MissingBackground(5, 5, scene, targa), "");
    // With the bitmap flag the .bmp name is checked instead, and it was never written.
    EXPECT_EQ(MissingBackground(3, 3, scene, bitmap), BitmapBackgroundFileName(scene));

    // The merge stops at the missing frame before writing its final image, and says which
    // file it looked for and how to make it.
    EXPECT_FALSE(MergeFiles(3, 5, merge, scene, targa, nullptr, ui));
    ASSERT_EQ(ui.Messages().size(), 1u);
    const std::string message = ui.Messages()[0];
    EXPECT_EQ(message, MissingBackgroundText(Pass("-R0", 4)));
    EXPECT_EQ(message.rfind("Cannot Open Terragen Image:\r" + Pass("-R0", 4) + "\r", 0), 0u);
    EXPECT_NE(message.find("render type \"Background\""), std::string::npos);
    // Frame 3 is finished and written before the merge reaches frame 4.
    EXPECT_TRUE(std::filesystem::exists(Pass("-Final", 3)));
    EXPECT_FALSE(std::filesystem::exists(Pass("-Final", 4)));
}

// A bitmap background decoded by a stand-in loader, read top row first.
class FakeLoader : public PictureLoader {
  public:
    // Fails with ENOENT when the file is absent, so the merge reports a missing background.
    // Otherwise it ignores the contents and returns a 6 x 4 picture stored top row first: index 5
    // is column 5 of row 0.
    LoadedPicture Load(const std::string& path) override {
        if (!std::filesystem::exists(path)) {
            return RunOutcome::Failure<LoadedPicture>(
                ErrorReport{"File not found", ENOENT, kLoadPictureModule, path});
        }
        LoadedPicture loaded;
        PictureRaster& picture = loaded.Picture;
        picture.Width = 6;
        picture.Height = 4;
        picture.Pixels.assign(24, Rgb(9, 8, 7));
        picture.Pixels[5] = Rgb(1, 2, 3); // top row, last column
        return loaded;
    }
};

TEST_F(MergeFilesTest, BitmapBackground) {
    WritePasses();
    // With the Targa background gone, only the bitmap path can supply one.
    std::filesystem::remove(Pass("-R0"));
    FakeLoader loader;
    const MergeOptions options{false, true};
    EXPECT_FALSE(MergeFiles(-1, -1, merge, scene, options, &loader, ui));
    EXPECT_EQ(ui.Messages(),
              std::vector<std::string>{MissingBackgroundText(BitmapBackgroundFileName(scene))});

    // Any file at the bitmap name will do, since FakeLoader never reads it.
    testing::WriteFileBytes(BitmapBackgroundFileName(scene), "BM");
    ASSERT_TRUE(MergeFiles(-1, -1, merge, scene, options, &loader, ui));
    const auto image = ReadTarga(Pass("-Final"));
    // (5, 0) lies in the terrain half and above the shadow row, so the background passes through:
    // Rgb(1, 2, 3) reappears as blue 3, green 2, red 1.
    EXPECT_EQ(image.at(5, 0), (PixelBGR{3, 2, 1}));
    EXPECT_EQ(image.at(4, 0), (PixelBGR{7, 8, 9}));
}

} // namespace
} // namespace arbolith

namespace arbolith {
namespace {

// The rule as written, one division per share, row after row: what a threaded merge must
// equal byte for byte.
PixelBGR ReferencePixel(PixelBGR bg, PixelBGR ob, PixelBGR m, PixelBGR s, PixelBGR f,
                        const SceneState& scene, PixelBGR& remembered) {
    // The mask channels' sum is the divisor. A black mask reuses the remembered mask pixel; a mask
    // with red set becomes the remembered one.
    float c = static_cast<float>(m.R + m.G + m.B);
    if (c == 0) {
        m = remembered;
        c = static_cast<float>(m.R + m.G + m.B);
    } else if (m.R != 0) {
        remembered = m;
    }
    // Sums above 255 still give the object full strength, so a {200, 200, 200} mask yields a third
    // of the object and no haze.
    const float cb = std::min(c, 255.0f);
    // Shadow applies only where the false-shadow mask's blue is non-zero.
    float h = f.B != 0 ? static_cast<float>(255 - s.B) / 255.0f : 0.0f;
    const float share = static_cast<float>(m.R) / c;
    // A blue mask marks water. With water shadows its shadow is scaled by sqrt(0.5 + bg.B / 510),
    // which lies between 0.707 and 1; without them it gets none.
    if (m.B != 0) h = IsSet(scene.WaterShadows) ? h * std::sqrt(0.5f + bg.B / 510.0f) : 0.0f;
    const float background = static_cast<float>(m.G + m.B) / c;
    const PixelBGR haze = ColourToPixel(scene.HazeColour);
    const PixelBGR shade = ColourToPixel(scene.ShadowColour);
    const auto channel = [&](std::uint8_t o, std::uint8_t hz, std::uint8_t b, std::uint8_t sh) {
        // Rounding to the nearest, ties to even, then integer division by 255 and a cap at 255.
        const float object = std::nearbyint(share * (o * cb + hz * (255.0f - cb)));
        const int part = std::min(static_cast<int>(object) / 255, 255);
        // For a white shade at lightness 50 in full shadow this is b / 2. Blending with b * (1 -
        // h) at h = 1 leaves just that half.
        const float shaded = b * (sh * scene.ShadowLightness) * h / 25500.0f;
        const float v = std::nearbyint(part + background * (shaded + b * (1.0f - h)));
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
    };
    return {channel(ob.B, haze.B, bg.B, shade.B), channel(ob.G, haze.G, bg.G, shade.G),
            channel(ob.R, haze.R, bg.R, shade.R)};
}

TEST_F(MergeFilesTest, ThreadedFrameRangeEqualsTheRuleRowAfterRow) {
    // Large enough for several strips of rows; masks with black stretches (whole black rows
    // among them), fog, water and overflowing sums; a shadow colour that is not grey.
    constexpr int kWidth = 1031, kHeight = 613;
    // A colour that is not grey makes a swapped channel show up.
    scene.ShadowColour = Rgb(90, 140, 250);
    scene.ShadowLightness = 35;
    std::uint32_t seed = 12345;
    // Linear congruential generator returning its top byte, so every run draws the same passes.
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<std::uint8_t>(seed >> 24);
    };
    const auto random = [&](int, int) { return PixelBGR{next(), next(), next()}; };
    for (int frame = 3; frame <= 5; ++frame) {
        WriteTarga(Pass("-R0", frame), kWidth, kHeight, random);
        WriteTarga(Pass("-R1", frame), kWidth, kHeight, random);
        WriteTarga(Pass("-R2", frame), kWidth, kHeight, [&](int x, int y) {
            const std::uint8_t k = next();
            // Rows where y % 97 < 30 are wholly black; the other condition adds diagonal black
            // bands. The next three cases are water only (blue), object only (red) and terrain
            // only (green).
            if (y % 97 < 30 || (x / 50 + y) % 5 == 0) return PixelBGR{};
            if (k < 40) return PixelBGR{0, 0, next()};
            if (k < 80) return PixelBGR{next(), 0, 0};
            if (k < 120) return PixelBGR{0, next(), 0};
            return PixelBGR{next(), next(), next()};
        });
        WriteTarga(Pass("-R3", frame), kWidth, kHeight, random);
        // The false-shadow blue is randomly 0 or 1, so shadow is forbidden at about half the
        // pixels.
        WriteTarga(Pass("-R4", frame), kWidth, kHeight, [&](int, int) {
            return PixelBGR{static_cast<std::uint8_t>(next() & 1), 0, 0};
        });
    }
    std::vector<std::vector<PixelBGR>> expected;
    PixelBGR remembered{};
    for (int frame = 3; frame <= 5; ++frame) {
        const auto bg = ReadTarga(Pass("-R0", frame)), ob = ReadTarga(Pass("-R1", frame));
        const auto mask = ReadTarga(Pass("-R2", frame)), shadow = ReadTarga(Pass("-R3", frame));
        const auto falseShadow = ReadTarga(Pass("-R4", frame));
        std::vector<PixelBGR> out;
        for (int y = 0; y < kHeight; ++y) {
            // Each row restarts from the remembered pixel with red forced to 1; the other channels
            // carry over from the previous row and frame.
            remembered.R = 1;
            for (int x = 0; x < kWidth; ++x) {
                out.push_back(ReferencePixel(bg.at(x, y), ob.at(x, y), mask.at(x, y),
                                             shadow.at(x, y), falseShadow.at(x, y), scene,
                                             remembered));
            }
        }
        expected.push_back(std::move(out));
    }
    // 0 is included with the explicit counts; the last check shows that default options use the
    // hardware concurrency, at least 1.
    for (unsigned threads : {1u, 2u, 7u, 0u}) {
        SCOPED_TRACE(threads);
        // A fresh state starts from the same remembered pixel as the reference loop.
        MergeState threaded;
        MergeOptions options{true, false, threads};
        ASSERT_TRUE(MergeFiles(3, 5, threaded, scene, options, nullptr, ui));
        for (int frame = 3; frame <= 5; ++frame) {
            const auto image = ReadTarga(Pass("-Final", frame));
            ASSERT_EQ(image.pixels.size(), expected[frame - 3].size());
            std::size_t differences = 0;
            for (std::size_t i = 0; i < image.pixels.size(); ++i)
                differences += image.pixels[i] != expected[frame - 3][i];
            EXPECT_EQ(differences, 0u) << "frame " << frame;
        }
        // What the last row leaves remembered carries on into the next merge or preview.
        EXPECT_EQ(threaded.RememberedMaskPixel, remembered);
    }
    // With no hardware concurrency reported, one thread is used.
    EXPECT_EQ(MergeThreadCount({}), std::max(1u, std::thread::hardware_concurrency()));
}

} // namespace
} // namespace arbolith

namespace arbolith {
namespace {

TEST_F(MergeFilesTest, APassEndingMidwayStopsEveryThread) {
    // Many strips of rows; the mask ends halfway down, while other threads wait on the rows
    // above theirs or have merged rows further down.
    constexpr int kWidth = 1031, kHeight = 613;
    WritePasses(-1, kWidth, kHeight);
    // The header plus kHeight / 2 whole rows, so the mask ends halfway down. The size is computed
    // as uintmax_t, the type resize_file takes.
    std::filesystem::resize_file(Pass("-R2"), 18 + std::uintmax_t{kWidth} * 3 * (kHeight / 2));
    // A small earlier final image that every failed run must keep byte for byte.
    WriteTarga(Pass("-Final"), 3, 2, [](int x, int y) {
        return PixelBGR{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7};
    });
    const std::string previous = testing::ReadFileBytes(Pass("-Final"));
    for (unsigned threads : {1u, 2u, 7u}) {
        SCOPED_TRACE(threads);
        ui.calls.clear();
        EXPECT_FALSE(
            MergeFiles(-1, -1, merge, scene, MergeOptions{false, false, threads}, nullptr, ui));
        ASSERT_EQ(ui.Messages().size(), 1u);
        // 22 is the length of "Input past end of file".
        EXPECT_EQ(ui.Messages()[0].substr(0, 22), "Input past end of file");
        EXPECT_NE(ui.Messages()[0].find("Arbolith-R2.tga"), std::string::npos);
        EXPECT_EQ(testing::ReadFileBytes(Pass("-Final")), previous);
        EXPECT_FALSE(std::filesystem::exists(Pass("-Final") + ".part"));
    }
}

} // namespace
} // namespace arbolith

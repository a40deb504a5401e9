/*
 * Tests writing RawHeights as a 257 x 257, 24-bit Targa heightfield. ExportTarga writes
 * Terrains/Heightfield.tga under the scene's program folder and records its path and success in
 * the scene, while HeightfieldImage gives just the bytes. Each pixel stores elevation + 32768 as
 * red * 256 + green, mirrored in x.
 */
#include "terrain/heightfield_export.h"

#include "scripted_ui.h"
#include "test_files.h"

#include <gtest/gtest.h>

namespace arbolith {
namespace {

using testing::ReadFileBytes;
using testing::ScriptedUi;
using testing::TempFolder;

// Fills RawHeights row by row, point (x, y) at y * 257 + x; the parameter is a plain function
// pointer, so only captureless lambdas fit.
SceneState SceneWithRaw(std::int16_t (*e)(int, int)) {
    SceneState scene;
    scene.RawHeights.Width = 257;
    scene.RawHeights.Height = 257;
    scene.RawHeights.Values.resize(257 * 257);
    for (int y = 0; y < 257; ++y)
        for (int x = 0; x < 257; ++x) scene.RawHeights.Values[y * 257 + x] = e(x, y);
    return scene;
}

// Fields in file order, since Targa stores each pixel as blue, green, red.
struct Bgr {
    int b, g, r;
    bool operator==(const Bgr&) const = default;
};

Bgr PixelAt(const std::string& image, int column, int row) {
    // Pixels follow the 18-byte header, 3 bytes each, in rows of 257, which makes the file 18 +
    // 257 * 257 * 3 = 198165 bytes.
    const std::size_t at = 18 + (static_cast<std::size_t>(row) * 257 + column) * 3;
    return {static_cast<unsigned char>(image[at]), static_cast<unsigned char>(image[at + 1]),
            static_cast<unsigned char>(image[at + 2])};
}

TEST(ExportTarga, WritesTheMirroredHeightfield) {
    TempFolder folder;
    std::filesystem::create_directory(folder.path() / "Terrains");
    SceneState scene = SceneWithRaw([](int x, int y) -> std::int16_t {
        // The two extremes pin both ends of the mapping: -32768 becomes 0, black, and 32767
        // becomes 65535, red and green 255.
        if (x == 256 && y == 0) return -32768;
        if (x == 0 && y == 256) return 32767;
        return static_cast<std::int16_t>(x * 100 - y);
    });
    scene.ProgramFolder = folder.path().string();
    ScriptedUi ui;
    ASSERT_TRUE(ExportTarga(scene, ui));
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(scene.TargaFile, folder.File("Terrains/Heightfield.tga"));
    EXPECT_EQ(scene.HeightfieldExported, kTrue);

    const std::string image = ReadFileBytes(scene.TargaFile);
    ASSERT_EQ(image.size(), 198165u);
    // Uncompressed true-colour image type 2, width and height 257 as the little-endian byte pairs
    // 1, 1, and 24 bits per pixel.
    const std::string header = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 24, 0};
    EXPECT_EQ(image.substr(0, 18), header);
    // First pixel: terrain point (256, 0); last: (0, 256).
    EXPECT_EQ(PixelAt(image, 0, 0), (Bgr{0, 0, 0}));
    EXPECT_EQ(PixelAt(image, 256, 256), (Bgr{0, 255, 255}));
    // Elsewhere red * 256 + green recovers the elevation + 32768, mirrored in x.
    const int v = 10 * 100 - 20 + 32768;
    // For point (10, 20), v = 1000 - 20 + 32768 = 33748, giving green 212 and red 131; the mirror
    // puts it in column 246.
    EXPECT_EQ(PixelAt(image, 256 - 10, 20), (Bgr{0, v & 255, v >> 8}));
}

TEST(ExportTarga, FlatTerrainIsMidGrey) {
    const std::string image =
        HeightfieldImage(SceneWithRaw([](int, int) -> std::int16_t { return 0; }));
    ASSERT_EQ(image.size(), 198165u);
    for (std::size_t i = 18; i < image.size(); i += 3) {
        // Elevation 0 becomes 32768: red 128, green and blue 0.
        ASSERT_EQ(image.substr(i, 3), std::string("\0\0\x80", 3)) << i;
    }
}

TEST(ExportTarga, FailureIsReportedWithTheFile) {
    TempFolder folder; // no Terrains folder inside: the file cannot be created
    SceneState scene = SceneWithRaw([](int, int) -> std::int16_t { return 0; });
    scene.ProgramFolder = folder.path().string();
    ScriptedUi ui;
    // The file cannot be opened, so the export returns false and leaves HeightfieldExported at
    // kFalse.
    EXPECT_FALSE(ExportTarga(scene, ui));
    EXPECT_EQ(scene.HeightfieldExported, kFalse);
    ASSERT_EQ(ui.Messages().size(), 1u);
    const std::string text = ui.Messages()[0];
    // The report carries \r-separated Module and File lines, the file being the path left in
    // TargaFile.
    EXPECT_NE(text.find("\rModule: ExportTarga\rFile: " + scene.TargaFile), std::string::npos)
        << text;
    EXPECT_EQ(ui.calls.back().kind, "message"); // progress hidden before the report
}

} // namespace
} // namespace arbolith

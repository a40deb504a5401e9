// The image map's files: the scene-load step, import and the bitmap export.
#include "placement/image_map_file.h"
#include "placement/image_map_shading.h"
#include "placement_scene.h"
#include "scripted_ui.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>

namespace arbolith {
namespace {

using testing::RampScene;
using testing::ScriptedUi;
using testing::TempFolder;

constexpr Colour kPaint = Rgb(0, 200, 0);

// Pictures by path; any other path cannot be read.
class FakeLoader : public PictureLoader {
  public:
    // Pictures are found by exact path, and asked records every request in order, so a test can
    // check which path the code built.
    std::map<std::string, PictureRaster> pictures;
    std::vector<std::string> asked;
    LoadedPicture Load(const std::string& path) override {
        asked.push_back(path);
        const auto found = pictures.find(path);
        if (found == pictures.end()) {
            // Any path not in pictures fails with ENOENT, kLoadPictureModule and that path in the
            // report.
            return RunOutcome::Failure<LoadedPicture>(
                ErrorReport{"File not found", ENOENT, kLoadPictureModule, path});
        }
        LoadedPicture loaded;
        loaded.Picture = found->second;
        return loaded;
    }
};

// A black picture with one painted and one grey pixel; smaller than the map.
PictureRaster SmallPainting() {
    PictureRaster raster;
    raster.Width = 20;
    raster.Height = 10;
    raster.Pixels.assign(200, Rgb(0, 0, 0));
    // Pixels are stored row by row, 20 to a row, so column 5, row 3 is index 65.
    raster.Pixels[3 * 20 + 5] = kPaint;          // column 5, row 3
    raster.Pixels[4 * 20 + 5] = Rgb(77, 77, 77); // grey: the terrain, not paint
    return raster;
}

// The ramp in a program folder of its own.
SceneState RampSceneAtHome() {
    SceneState scene = RampScene(testing::kRampWater);
    // A program folder of its own, so a relative map name resolves under /home/arbolith.
    scene.ProgramFolder = "/home/arbolith";
    return scene;
}

// A map with nothing painted on it.
ImageMapPicture Unpainted() { return ImageMapPicture{}; }

// Reads four bytes as a little-endian number, lowest byte first. For example, bytes 54, 0, 0, 0
// give 54.
std::uint32_t U32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
    return v;
}

TEST(LoadSurfaceMap, NamedPictureIsShadedWhereGreyOthersLeaveAnEmptyMap) {
    struct Case {
        const char* surfaceMap;
        SurfaceMapLoad expected;
        const char* askedPath; // what the loader is asked for
    };
    // An empty name loads nothing and never asks the loader. A relative name is joined to the
    // program folder, and an absolute one is asked for as it is. An unknown path is reported as
    // unreadable.
    const Case cases[] = {
        {"", SurfaceMapLoad::None, nullptr},
        {"Scenes/painted.bmp", SurfaceMapLoad::Loaded, "/home/arbolith/Scenes/painted.bmp"},
        {"/maps/painted.bmp", SurfaceMapLoad::Loaded, "/maps/painted.bmp"},
        {"/maps/missing.bmp", SurfaceMapLoad::Unreadable, "/maps/missing.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.surfaceMap);
        SceneState scene = RampSceneAtHome();
        scene.SurfaceMap = c.surfaceMap;
        // What an earlier scene left: its painting, its flag, its points and its placement.
        scene.SurfaceMapLoaded = kTrue;
        scene.ImageMapPoints.resize(2);
        scene.ImageMapPoints[0].Points.emplace_back(1.5f, 2.5f);
        scene.PlacementCurrent = true;
        ImageMapPicture picture;
        picture.set(100, 100, Rgb(1, 2, 3));
        FakeLoader loader;
        loader.pictures["/home/arbolith/Scenes/painted.bmp"] = SmallPainting();
        loader.pictures["/maps/painted.bmp"] = SmallPainting();
        ScriptedUi ui;

        EXPECT_EQ(LoadSurfaceMap(scene, loader, ui, picture), c.expected);
        // Placement is marked out of date whatever the outcome.
        EXPECT_FALSE(scene.PlacementCurrent);
        EXPECT_EQ(scene.SurfaceMap, c.surfaceMap); // loading never renames the map
        if (c.askedPath) {
            EXPECT_EQ(loader.asked, std::vector<std::string>{c.askedPath});
        } else {
            EXPECT_TRUE(loader.asked.empty());
        }
        if (c.expected == SurfaceMapLoad::Loaded) {
            EXPECT_TRUE(IsSet(scene.SurfaceMapLoaded));
            EXPECT_TRUE(ui.Messages().empty());
            ImageMapPicture expected = Unpainted();
            expected.set(5, 3, kPaint);
            // Only the painted pixel remains: grey, black and the pixel set earlier at 100, 100
            // all become unpainted.
            EXPECT_TRUE(picture.Pixels == expected.Pixels)
                << "paint kept, grey and black unpainted, the earlier map gone";
            // Points survive a successful load but are cleared when no map is loaded.
            EXPECT_EQ(scene.ImageMapPoints.size(), 2u); // rebuilt by the next placement
            continue;
        }
        EXPECT_FALSE(IsSet(scene.SurfaceMapLoaded));
        EXPECT_TRUE(scene.ImageMapPoints.empty());
        EXPECT_TRUE(picture.Pixels == Unpainted().Pixels);
        if (c.expected == SurfaceMapLoad::Unreadable) {
            // The message joins the description, error number, module and file with carriage
            // returns.
            EXPECT_EQ(ui.Messages(),
                      std::vector<std::string>{"File not found\rError Number: 1001\rModule: "
                                               "LoadSurfaceMap\rFile: /maps/missing.bmp"});
        } else {
            EXPECT_TRUE(ui.Messages().empty());
        }
    }
}

TEST(ImportImageMap, ReplacesTheMapOrLeavesEverythingAsItWas) {
    SceneState scene = RampSceneAtHome();
    scene.SurfaceMap = "old.bmp";
    scene.PlacementCurrent = true;
    FakeLoader loader;
    loader.pictures["/maps/new.bmp"] = SmallPainting();
    ImageMapPicture picture;
    picture.set(7, 7, Rgb(9, 8, 7));
    const ImageMapPicture before = picture;
    ScriptedUi ui;

    // Not a picture: refused without a word to the user.
    const ImageMapImport unreadable = ImportImageMap(scene, loader, "/maps/none.bmp", picture, ui);
    // An unreadable picture fails with its own report, an empty summary, and no call to the user
    // interface.
    EXPECT_EQ(unreadable.Status, RunStatus::Failed);
    ASSERT_TRUE(unreadable.Error);
    EXPECT_EQ(unreadable.Error->description, "File not found");
    EXPECT_EQ(unreadable.Error->module, "ImportImageMap");
    EXPECT_EQ(unreadable.Error->file, "/maps/none.bmp");
    EXPECT_EQ(unreadable.Summary(), "");
    EXPECT_TRUE(ui.calls.empty());
    // Cancelled at the question about its size.
    ui.answers.push_back(Answer::Cancel);
    const ImageMapImport cancelled = ImportImageMap(scene, loader, "/maps/new.bmp", picture, ui);
    EXPECT_EQ(cancelled.Status, RunStatus::Cancelled);
    EXPECT_EQ(cancelled.Summary(), "");
    EXPECT_TRUE(picture.Pixels == before.Pixels);
    EXPECT_EQ(scene.SurfaceMap, "old.bmp");
    EXPECT_FALSE(IsSet(scene.SurfaceMapLoaded));
    EXPECT_TRUE(scene.PlacementCurrent);

    ui.answers.push_back(Answer::No);
    // The answer No chooses cropping. The 20 x 10 picture is placed at the origin, and the rest of
    // the map, including the old pixel at 7, 7, becomes unpainted.
    const ImageMapImport cropped = ImportImageMap(scene, loader, "/maps/new.bmp", picture, ui);
    ASSERT_TRUE(cropped.Done());
    EXPECT_EQ(cropped.Summary(), "Cropped from 20 x 10 to 256 x 256");
    EXPECT_EQ(scene.SurfaceMap, "/maps/new.bmp");
    EXPECT_TRUE(IsSet(scene.SurfaceMapLoaded));
    EXPECT_FALSE(scene.PlacementCurrent);
    EXPECT_EQ(picture.at(5, 3), kPaint);
    EXPECT_EQ(picture.at(5, 4), kUnpainted);
    EXPECT_EQ(picture.at(7, 7), kUnpainted); // the old map is gone
}

// A picture whose pixels are their own coordinates (grey, i.e. unpainted, only at 7, 7).
PictureRaster Numbered(int width, int height) {
    PictureRaster raster;
    raster.Width = width;
    raster.Height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) raster.Pixels.push_back(Rgb(x % 256, y % 256, 7));
    return raster;
}

TEST(ImportImageMap, OtherSizesAreScaledUnlessCroppingIsChosenAndTheUserIsTold) {
    struct Case {
        int width, height;
        Answer answer; // to the question about the size
        std::string summary;
        // picture pixel -> source pixel (x, y) it must hold
        std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> samples;
        std::pair<int, int> unpainted; // a pixel left unpainted, or {-1, -1}
    };
    // The scaled samples agree with taking the source pixel under each map pixel's centre. For 100
    // x 37, map 128 gives 128.5 * 100 / 256 = 50.2, so 50, and 128.5 * 37 / 256 = 18.6, so 18. For
    // 1200 x 900, map 0 gives 0.5 * 1200 / 256 = 2.3, so 2, and 0.5 * 900 / 256 = 1.8, so 1.
    const Case cases[] = {
        // A small picture fills the map: each source pixel covers a block of map pixels.
        {100,
         37,
         Answer::Yes,
         "Scaled from 100 x 37 to 256 x 256",
         {{{0, 0}, {0, 0}}, {{255, 255}, {99, 36}}, {{128, 128}, {50, 18}}},
         {-1, -1}},
        // A large one is shrunk, its far corner included.
        {1200,
         900,
         Answer::Yes,
         "Scaled from 1200 x 900 to 256 x 256",
         {{{0, 0}, {2, 1}}, {{255, 255}, {1197, 898}}},
         {-1, -1}},
        {1200,
         900,
         Answer::No,
         "Cropped from 1200 x 900 to 256 x 256",
         {{{0, 0}, {0, 0}}, {{255, 255}, {255, 255}}},
         {-1, -1}},
        {100,
         37,
         Answer::No,
         "Cropped from 100 x 37 to 256 x 256",
         {{{99, 36}, {99, 36}}},
         {100, 37}},
        // The map's own size: no question, nothing to say.
        {256, 256, Answer::Cancel, "", {{{17, 200}, {17, 200}}}, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary.empty() ? "256 x 256" : c.summary);
        SceneState scene = RampSceneAtHome();
        FakeLoader loader;
        loader.pictures["/maps/p.bmp"] = Numbered(c.width, c.height);
        ImageMapPicture picture;
        ScriptedUi ui;
        ui.answers.push_back(c.answer);
        const ImageMapImport imported = ImportImageMap(scene, loader, "/maps/p.bmp", picture, ui);
        ASSERT_TRUE(imported.Done());
        EXPECT_EQ(imported.Summary(), c.summary);
        // A question was asked only if the first user interface call was "ask", and that must
        // happen exactly when a summary is reported.
        const bool asked = !ui.calls.empty() && ui.calls.front().kind == "ask";
        EXPECT_EQ(asked, !c.summary.empty());
        for (const auto& [at, from] : c.samples) {
            EXPECT_EQ(picture.at(at.first, at.second), Rgb(from.first % 256, from.second % 256, 7))
                << at.first << "," << at.second;
        }
        if (c.unpainted.first >= 0) {
            EXPECT_EQ(picture.at(c.unpainted.first, c.unpainted.second), kUnpainted);
        }
        // Every pixel is a colour of the picture: nothing blended.
        std::set<Colour> source(loader.pictures["/maps/p.bmp"].Pixels.begin(),
                                loader.pictures["/maps/p.bmp"].Pixels.end());
        // Because each map pixel copies one source pixel, every map pixel is either unpainted or a
        // colour present in the source.
        for (Colour pixel : picture.Pixels)
            EXPECT_TRUE(pixel == kUnpainted || source.count(pixel)) << pixel;
    }
}

TEST(ExportImageMap, WritesATopDownPictureAsABottomUp24BitBitmap) {
    ImageMapPicture picture;
    picture.set(0, 0, Rgb(10, 20, 30));     // top left
    picture.set(255, 255, Rgb(40, 50, 60)); // bottom right
    TempFolder folder;
    const std::string path = folder.File("map.bmp");
    ASSERT_EQ(ExportImageMap(picture, path), 0);
    const std::string bytes = testing::ReadFileBytes(path);
    // A 54-byte header and then 256 rows of 768 bytes each. Since 768 is a multiple of 4, the rows
    // need no padding.
    ASSERT_EQ(bytes.size(), 54u + 256u * 256u * 3u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    // These are the standard bitmap header fields: file size at offset 2, pixel-data offset at 10,
    // width and height at 18 and 22, bits per pixel at 28, and no compression at 30. A positive
    // height marks the rows as stored bottom-up.
    EXPECT_EQ(U32(bytes, 2), bytes.size());
    EXPECT_EQ(U32(bytes, 10), 54u);
    EXPECT_EQ(U32(bytes, 18), 256u);
    EXPECT_EQ(U32(bytes, 22), 256u);
    EXPECT_EQ(U32(bytes, 28) & 0xFFFF, 24u);
    EXPECT_EQ(U32(bytes, 30), 0u);
    // The first stored row is the bottom one; pixels are blue, green, red.
    const std::size_t topRow = 54 + 255 * 256 * 3;
    // The top-left colour must appear in blue, green, red order.
    EXPECT_EQ(bytes.substr(topRow, 3), std::string("\x1e\x14\x0a"));
    // The bottom-right pixel sits in the first stored row, at column 255.
    EXPECT_EQ(bytes.substr(54 + 255 * 3, 3), std::string("\x3c\x32\x28"));

    // A folder that does not exist makes the export return non-zero.
    EXPECT_NE(ExportImageMap(picture, folder.File("no/such/folder/map.bmp")), 0);
}

TEST(SavePaintingBeside, WritesTheMapBesideTheSceneAndNamesIt) {
    const std::pair<const char*, const char*> names[] = {
        {"/home/a/Scenes/Valley.sce", "/home/a/Scenes/Valley-map.bmp"},
        {"/home/a/My scenes/lake.v2.sce", "/home/a/My scenes/lake.v2-map.bmp"},
        {"Valley.sce", "Valley-map.bmp"},
    };
    // Only the final ".sce" is replaced with "-map.bmp", so "lake.v2" keeps its inner dot, and a
    // bare file name stays without a folder.
    for (const auto& [scenePath, mapPath] : names)
        EXPECT_EQ(PaintingPathBeside(scenePath), mapPath);

    TempFolder folder;
    SceneState scene = RampSceneAtHome();
    scene.SurfaceMap = "imported.bmp";
    ImageMapPicture paint;
    paint.set(5, 3, kPaint);
    ScriptedUi ui;
    // A successful save points the scene's map at the new file and marks it loaded. The file must
    // hold exactly the bytes ImageMapBitmapBytes gives for the same painting.
    ASSERT_TRUE(SavePaintingBeside(scene, paint, folder.File("Valley.sce"), ui));
    EXPECT_EQ(scene.SurfaceMap, folder.File("Valley-map.bmp"));
    EXPECT_TRUE(IsSet(scene.SurfaceMapLoaded));
    EXPECT_EQ(testing::ReadFileBytes(folder.File("Valley-map.bmp")), ImageMapBitmapBytes(paint));
    EXPECT_TRUE(ui.Messages().empty());

    // A failed save leaves the map name as it was and shows one message naming the module.
    EXPECT_FALSE(SavePaintingBeside(scene, paint, folder.File("gone/Valley.sce"), ui));
    EXPECT_EQ(scene.SurfaceMap, folder.File("Valley-map.bmp"));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].find("Module: SavePaintingBeside"), std::string::npos);
}

} // namespace
} // namespace arbolith

// The demo scene exported and read back with the same library: meshes, copies and nodes as
// placed, a copy where its placement puts it, the terrain as large and as high as the terrain;
// and scenes that cannot be exported refused with a message and no file left behind.
#include "animation/flight_paths.h"
#include "camera/lens_model.h"
#include "core/scene_defaults.h"
#include "gltfexport/gltf_export.h"
#include "library/library_file.h"
#include "placement/place_objects.h"
#include "scenefile/scene_file.h"
#include "scripted_ui.h"
#include "terrain/terrain_import.h"
#include "test_files.h"

#include <tiny_gltf.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

namespace arbolith {
namespace {

namespace fs = std::filesystem;
const std::string kData = ARBOLITH_DATA_DIR;
constexpr double kMetresPerUnit = 10; // the SCAL of the starter valley terrain

// Builds the demo scene in the order the export needs: defaults, scene file, library, terrain,
// image diagonal, then placement, so PlacedInstances is filled before any test reads it.
struct DemoScene {
    SceneState scene;
    testing::ScriptedUi ui;
    explicit DemoScene(const std::string& file = "Demo.sce") {
        ApplyStartupDefaults(scene, kData);
        EXPECT_TRUE(ReadSceneFile(scene, kData + "/Scenes/" + file, ui));
        EXPECT_TRUE(ImportPOVLibrary(scene.Library, kData + "/library.olf", ui));
        EXPECT_TRUE(ImportTerrain(scene, ui).Loaded());
        scene.ImageDiagonal = ImageDiagonal(scene.ImageWidth, scene.ImageHeight);
        EXPECT_NE(PlaceObjects(scene, ui).Status, RunStatus::Failed);
    }
};

tinygltf::Model ReadBack(const std::string& path) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string error, warning;
    const bool ok = path.ends_with(".gltf")
                        ? loader.LoadASCIIFromFile(&model, &error, &warning, path)
                        : loader.LoadBinaryFromFile(&model, &error, &warning, path);
    EXPECT_TRUE(ok) << error;
    return model;
}

// The first three floats of an accessor.
std::array<float, 3> Floats(const tinygltf::Model& model, int accessor) {
    // Reads from buffer 0 only, at the view's offset plus the accessor's offset; at() throws if
    // the accessor or view index is out of range.
    const auto& a = model.accessors.at(static_cast<std::size_t>(accessor));
    const auto& view = model.bufferViews.at(static_cast<std::size_t>(a.bufferView));
    std::array<float, 3> values{};
    std::memcpy(values.data(), model.buffers.at(0).data.data() + view.byteOffset + a.byteOffset,
                sizeof values);
    return values;
}

int InstanceAccessor(const tinygltf::Node& node, const char* attribute) {
    // at() throws when the node has no EXT_mesh_gpu_instancing entry, so this only fits nodes of
    // the extension form; the value returned is an accessor index.
    const auto& attributes = node.extensions.at("EXT_mesh_gpu_instancing").Get("attributes");
    return attributes.Get(attribute).GetNumberAsInt();
}

// The copies the scripts would show with every set switched on, and the objects they use.
std::int64_t ShownCopies(const SceneState& scene, std::set<std::int32_t>& objects) {
    std::int64_t count = 0;
    for (const PlacedInstance& instance : scene.PlacedInstances) {
        // Copies whose object has a quality level of zero or less are not counted, and their
        // library objects stay out of the set the mesh count is checked against.
        if (Element(scene.Objects, instance.ObjectIndex).QualityLevel <= 0) continue;
        objects.insert(instance.LibraryIndex);
        ++count;
    }
    return count;
}

TEST(GltfExport, DemoSceneReadsBackWithItsCopiesMeshesAndNodes) {
    DemoScene demo;
    const SceneState& scene = demo.scene;
    std::set<std::int32_t> objects;
    const std::int64_t copies = ShownCopies(scene, objects);
    // A floor on the count, so the checks below run over a real population of copies rather than
    // passing on a nearly empty scene.
    ASSERT_GT(copies, 1000);
    testing::TempFolder folder;
    // Each layout is exported once: the extension form goes to a binary file with one node per
    // object carrying all its copies, and the nodes form goes to a text file with one child node
    // per copy.
    for (const auto instancing : {GltfInstancing::Extension, GltfInstancing::Nodes}) {
        const bool extension = instancing == GltfInstancing::Extension;
        const std::string path = folder.File(extension ? "demo.glb" : "demo.gltf");
        GltfExportOptions options;
        options.Level = 1;
        options.Instancing = instancing;
        const GltfExportResult result = ExportGltf(scene, path, options, demo.ui);
        ASSERT_EQ(result.Status, RunStatus::Done) << demo.ui.Messages().back();
        EXPECT_EQ(result.Copies, copies);
        EXPECT_FALSE(result.BoxObjects.empty()); // the cottage, rocks and boats have no mesh
        const tinygltf::Model model = ReadBack(path);

        // Terrain, water, and one mesh per object at level 1.
        EXPECT_EQ(model.meshes.size(), 2 + objects.size()) << path;
        EXPECT_EQ(result.Meshes, static_cast<std::int32_t>(model.meshes.size()));
        std::int64_t placed = 0;
        std::size_t meshNodes = 0;
        for (const tinygltf::Node& node : model.nodes) {
            // A node without a mesh has -1 here, so this also skips the camera and sun nodes.
            if (node.mesh < 2) continue; // terrain and water
            ++meshNodes;
            if (extension) {
                // In extension form a node's copies are the count of its TRANSLATION accessor; a
                // node holding 300 copies adds 300.
                placed += static_cast<std::int64_t>(
                    model.accessors[static_cast<std::size_t>(InstanceAccessor(node, "TRANSLATION"))]
                        .count);
            } else {
                // In nodes form each copy is its own node and must not carry the instancing
                // extension.
                EXPECT_TRUE(node.extensions.empty());
                ++placed;
            }
        }
        EXPECT_EQ(placed, copies) << path;
        // Terrain, water, camera, sun, one node per object, and in nodes form one per copy.
        EXPECT_EQ(meshNodes, extension ? objects.size() : static_cast<std::size_t>(copies));
        // With 5 objects and 1200 copies, extension form has 4 + 5 = 9 nodes and nodes form has 9
        // + 1200 = 1209.
        EXPECT_EQ(model.nodes.size(), 4 + objects.size() + (extension ? 0 : copies)) << path;
        EXPECT_EQ(model.scenes[0].nodes.size(), 4 + objects.size()); // copies hang below
        EXPECT_EQ(model.cameras.size(), 1u);
        EXPECT_EQ(model.lights.size(), 1u);
        // The extension must be listed as required exactly when the file uses it.
        const bool required =
            std::find(model.extensionsRequired.begin(), model.extensionsRequired.end(),
                      "EXT_mesh_gpu_instancing") != model.extensionsRequired.end();
        EXPECT_EQ(required, extension);
    }
}

TEST(GltfExport, ACopyStandsWhereItWasPlacedAndTheTerrainSpansTheGrid) {
    DemoScene demo;
    const SceneState& scene = demo.scene;
    testing::TempFolder folder;
    GltfExportOptions options;
    options.Level = 2;
    ASSERT_EQ(ExportGltf(scene, folder.File("demo.glb"), options, demo.ui).Status, RunStatus::Done);
    const tinygltf::Model model = ReadBack(folder.File("demo.glb"));

    // The first copy of the first object placed is the first entry of its node's copies.
    const PlacedInstance& first = scene.PlacedInstances.front();
    const std::string name = Element(scene.Library, first.LibraryIndex).Name;
    const tinygltf::Node* node = nullptr;
    // The object's node is found by its library name; if several nodes match, the last one with a
    // mesh is kept.
    for (const tinygltf::Node& candidate : model.nodes)
        if (candidate.name == name && candidate.mesh >= 0) node = &candidate;
    ASSERT_NE(node, nullptr) << name;
    // Positions map program x, y, z to glTF x, -z, y, scaled by metres per unit: a copy at X 12.5,
    // Y 40 lands at x 125, z -400.
    const auto t = Floats(model, InstanceAccessor(*node, "TRANSLATION"));
    EXPECT_NEAR(t[0], first.Position.X * kMetresPerUnit, 1e-2);
    EXPECT_NEAR(t[1], first.Position.Z * kMetresPerUnit, 1e-2);  // the height
    EXPECT_NEAR(t[2], -first.Position.Y * kMetresPerUnit, 1e-2); // north is -z
    // Scale swaps Y and Z like the axes, but it is neither multiplied by kMetresPerUnit nor
    // negated.
    const auto s = Floats(model, InstanceAccessor(*node, "SCALE"));
    EXPECT_NEAR(s[0], first.Scale.X, 1e-5);
    EXPECT_NEAR(s[1], first.Scale.Z, 1e-5);
    EXPECT_NEAR(s[2], first.Scale.Y, 1e-5);

    const tinygltf::Mesh& terrain = model.meshes.at(0);
    ASSERT_EQ(terrain.name, "Terrain");
    const auto& positions = model.accessors.at(
        static_cast<std::size_t>(terrain.primitives.at(0).attributes.at("POSITION")));
    // One vertex per grid point: a 257 by 257 grid gives 66049 positions.
    EXPECT_EQ(positions.count,
              static_cast<std::size_t>(scene.TerrainPointsX * scene.TerrainPointsY));
    // The grid spans one step fewer than its points: 257 points give 256 steps, 2560 metres.
    const double east = (scene.TerrainPointsX - 1) * kMetresPerUnit;
    const double north = (scene.TerrainPointsY - 1) * kMetresPerUnit;
    EXPECT_NEAR(positions.minValues[0], 0, 1e-3);
    EXPECT_NEAR(positions.maxValues[0], east, 1e-3);
    // North runs along -z, so the north edge sits at the minimum z and the origin corner at z 0.
    EXPECT_NEAR(positions.minValues[2], -north, 1e-3);
    EXPECT_NEAR(positions.maxValues[2], 0, 1e-3);
    EXPECT_NEAR(positions.minValues[1], scene.MinAltitude * kMetresPerUnit, 1e-2);
    EXPECT_NEAR(positions.maxValues[1], scene.MaxAltitude * kMetresPerUnit, 1e-2);
    // Without this, a flat terrain could pass both altitude checks with the same value.
    EXPECT_LT(scene.MinAltitude, scene.MaxAltitude);
}

TEST(GltfExport, FlyingCopiesFollowTheirPathInAnAnimationFrame) {
    DemoScene demo("FlyOver.sce");
    SceneState& scene = demo.scene;
    const std::int32_t camera = FindFlightPath(scene, "Camera Flight");
    ASSERT_GT(camera, 0);
    // The frame count is set to the path's length before CalcFlightPaths, so frames 1 and 20 both
    // fall on computed points.
    scene.AnimationFrameCount = GetFlightPathLength(scene, camera);
    CalcFlightPaths(scene);
    testing::TempFolder folder;
    std::map<int, std::vector<float>> cameraAt;
    for (const std::int32_t frame : {1, 20}) {
        GltfExportOptions options;
        options.Frame = FrameInputs{frame, camera};
        const std::string path = folder.File("frame" + std::to_string(frame) + ".glb");
        ASSERT_EQ(ExportGltf(scene, path, options, demo.ui).Status, RunStatus::Done);
        const tinygltf::Model model = ReadBack(path);
        for (const tinygltf::Node& node : model.nodes) {
            // Only the camera node is checked; its translation must equal the path's point for
            // that frame, converted the same way as a copy's position.
            if (node.camera < 0) continue;
            const TrajectoryPoint& point =
                Element(Element(scene.FlightPaths, camera).FramePoints, frame);
            EXPECT_NEAR(node.translation[0], point.PosX * kMetresPerUnit, 1e-3);
            EXPECT_NEAR(node.translation[1], point.PosZ * kMetresPerUnit, 1e-3);
            EXPECT_NEAR(node.translation[2], -point.PosY * kMetresPerUnit, 1e-3);
            // Only z is kept, which is enough to tell the two frames apart.
            cameraAt[frame] = {static_cast<float>(node.translation[2])};
        }
    }
    // Fails if the export ignores Frame and writes the same camera position for every frame.
    EXPECT_NE(cameraAt[1], cameraAt[20]);
}

// Everything the folder holds after a refused export.
std::set<std::string> Listing(const testing::TempFolder& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(GltfExport, RefusedScenesSayWhyAndLeaveNoFile) {
    struct Case {
        const char* what;
        void (*spoil)(SceneState&);
        const char* message;
    };
    const Case cases[] = {
        {"no terrain", [](SceneState& s) { s.TerrainFile.clear(); }, "has no terrain"},
        {"empty scene",
         [](SceneState& s) {
             s.TerrainFile.clear();
             s.PlacedInstances.clear();
         },
         "The scene is empty"},
        {"include that cannot be read",
         [](SceneState& s) {
             for (LibraryObject& object : s.Library)
                 for (LibraryComponent& component : object.Components)
                     component.POVObjFile = "missing_trees.inc";
         },
         "Cannot read the include file"},
        {"a copy at no number",
         [](SceneState& s) { s.PlacedInstances.back().Position.X = std::nan(""); },
         "is not a number"},
    };
    DemoScene demo;
    for (const Case& c : cases) {
        // Both the binary and the text form must refuse in the same way.
        for (const char* name : {"out.glb", "out.gltf"}) {
            // Each case spoils its own copy, so the cases don't add up and the demo is built only
            // once.
            SceneState scene = demo.scene;
            c.spoil(scene);
            testing::TempFolder folder;
            testing::ScriptedUi ui;
            const GltfExportResult result = ExportGltf(scene, folder.File(name), {}, ui);
            EXPECT_EQ(result.Status, RunStatus::Failed) << c.what;
            ASSERT_TRUE(result.Error) << c.what;
            EXPECT_NE(result.Error->description.find(c.message), std::string::npos)
                << c.what << ": " << result.Error->description;
            EXPECT_EQ(result.Error->module, "glTF Export") << c.what;
            EXPECT_TRUE(ui.Messages().empty()) << c.what << ": the front end words the failure";
            // A refused export must leave no partial or temporary file of any name in the folder.
            EXPECT_TRUE(Listing(folder).empty()) << c.what << " " << name;
        }
    }
}

TEST(GltfExport, AFailedOrCancelledExportKeepsThePreviousFile) {
    DemoScene demo;
    testing::TempFolder folder;
    const std::string path = folder.File("landscape.glb");
    // Known bytes that must still be there after both runs below.
    testing::WriteFileBytes(path, "previous export");

    SceneState broken = demo.scene;
    for (LibraryObject& object : broken.Library)
        for (LibraryComponent& component : object.Components) component.POVObjFile = "missing.inc";
    testing::ScriptedUi ui;
    EXPECT_EQ(ExportGltf(broken, path, {}, ui).Status, RunStatus::Failed);

    testing::ScriptedUi cancelling;
    // The scripted UI cancels on its second progress report, so the export is stopped after it has
    // started.
    cancelling.cancelAfterProgressCalls = 2;
    EXPECT_EQ(ExportGltf(demo.scene, path, {}, cancelling).Status, RunStatus::Cancelled);

    // Neither the failed run nor the cancelled one may replace the old file, and no leftover file
    // may sit beside it.
    EXPECT_EQ(testing::ReadFileBytes(path), "previous export");
    EXPECT_EQ(Listing(folder), std::set<std::string>{"landscape.glb"});
}

} // namespace
} // namespace arbolith

/*
 * Builds the shared test scene. MakeSmallScene creates the working folders under a program folder
 * and applies the start-up defaults. It then overwrites camera, image, fog, cloud, library and
 * placement data with fixed values, so the script writers produce stable output. FixedTime gives a
 * constant clock, and ReadWithHome masks the temporary program folder so written files can be
 * compared with golden copies.
 */
#include "render_fixture.h"

#include "core/scene_defaults.h"
#include "core/working_folders.h"

namespace arbolith::testing {

namespace {

// Builds a component whose mask name is its name plus "_Mask". With its own materials, the shared
// material file is replaced by "<Blank>". The Oak pair shows 0 as an open bound: Oak_Hi is 200 to
// 0 and Oak_Lo is 0 to 200.
LibraryComponent Component(const std::string& name, const std::string& objFile, float minSize,
                           float maxSize, bool ownMaterials) {
    LibraryComponent c;
    c.Component = name;
    c.POVName = name;
    c.POVMaskName = name + "_Mask";
    c.POVObjFile = objFile;
    c.POVMatFile = ownMaterials ? "<Blank>" : "trees_mat.inc";
    c.POVMatName = "TreeMaterial";
    c.UseOwnMaterials = ToFlag(ownMaterials);
    c.POVMinPixelSize = minSize;
    c.POVMaxPixelSize = maxSize;
    return c;
}

} // namespace

// Folders and defaults come first, so every field set after them overrides a default.
void MakeSmallScene(SceneState& scene, const std::string& programFolder) {
    CreateWorkingFolders(programFolder);
    ApplyStartupDefaults(scene, programFolder);
    scene.WorldFileName = programFolder + "/Scenes/small.sce";
    scene.TerrainFile = programFolder + "/Terrains/small.ter";
    scene.TerrainHeightScale = 60;
    scene.TerrainBaseHeight = 15;
    scene.Camera = {20, 20, 30, 0, 0, 0};
    scene.Target = {128, 128, 0, 0, 0, 0};
    scene.Direction = {45, -10.5f, 0, 0, 0, 0};
    scene.CameraZoom = 1.414f;
    scene.ImageWidth = 640;
    scene.ImageHeight = 480;
    scene.ImageDiagonal = 800;
    scene.FogDensity = 20;
    scene.HalfHeight = 30;

    // Both fog layers start from the template. The first keeps the template's type, and the second
    // becomes a constant layer.
    FogLayer ground = scene.FogTemplate;
    FogLayer constant = scene.FogTemplate;
    constant.Type = FogType::Constant;
    constant.Thickness = 40;
    constant.Transparency = 5;
    scene.FogLayers = {ground, constant};
    CloudLayer cloud = scene.CloudTemplate;
    cloud.Coverage = 40;
    scene.CloudLayers = {cloud};

    LibraryObject tree;
    tree.Name = "Oak";
    tree.Group = "Trees";
    tree.BBox = {4, 4, 8, 0, 0, 0};
    tree.Scale = {1, 1, 1, 0, 0, 0};
    tree.Translate = {0, 0, 0.5f, 0, 0, 0};
    tree.Components = {Component("Oak_Hi", "tree.inc", 200, 0, false),
                       Component("Oak_Lo", "tree.inc", 0, 200, true)};
    // Pine copies Oak's box and group, then replaces the scale, translation, rotation and
    // components.
    LibraryObject pine = tree;
    pine.Name = "Pine";
    pine.Scale = {2, 2, 2, 0, 0, 0};
    pine.Translate = {0, 0, 0, 0, 0, 0};
    pine.Rotate = {0, 0, 90, 0, 0, 0};
    pine.Components = {Component("Pine_All", "pinetree.inc", 0, 0, false)};
    scene.Library = {tree, pine};

    // Object sets name a library object by group and name. The third set copies the pines with
    // quality level 0, which the placements treat as off.
    SceneObject oaks = scene.ObjectTemplate;
    oaks.Type = "TREES - Oak";
    SceneObject pines = scene.ObjectTemplate;
    pines.Type = "TREES - Pine";
    SceneObject off = pines;
    off.QualityLevel = 0;
    scene.Objects = {oaks, pines, off};

    // Library and set numbers here count from 1, so library 1 is the Oak and library 2 is the
    // Pine.
    const auto place = [&](double x, double y, double z, int library, int set) {
        PlacedInstance p;
        p.Position = {x, y, z, 0, 0, 0};
        p.Scale = {1, 1, 1, 0, 0, 0};
        p.Rotation = {0, 0, 30, 0, 0, 0};
        p.LibraryIndex = library;
        p.ObjectIndex = set;
        scene.PlacedInstances.push_back(p);
    };
    place(25, 25, 28, 1, 1);    // near: the high detail oak
    place(120, 120, 2, 1, 1);   // far: the low detail oak
    place(60, 62, 5, 2, 2);     // a pine
    place(-200, -200, 0, 1, 1); // behind the camera
    place(60, 60, 5, 2, 3);     // its set is off
}

// As std::tm requires, tm_year counts years since 1900 and tm_mon counts months from 0. Every
// field not set stays zero from value initialisation.
std::tm FixedTime() {
    std::tm t{};
    t.tm_hour = 14;
    t.tm_min = 5;
    t.tm_sec = 9;
    t.tm_mday = 3;
    t.tm_mon = 1;
    t.tm_year = 100;
    return t;
}

std::string ReadWithHome(const std::string& path, const std::string& programFolder) {
    std::string text = ReadFileBytes(path);
    // Each search starts where the last match was replaced, so every occurrence of the folder path
    // is masked.
    for (std::size_t at = text.find(programFolder); at != std::string::npos;
         at = text.find(programFolder, at)) {
        text.replace(at, programFolder.size(), "<HOME>");
    }
    return text;
}

} // namespace arbolith::testing

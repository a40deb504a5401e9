/*
 * Builds the small hill scene that the end-to-end tests render, and runs POV-Ray on it.
 * MakeHillScene applies the startup defaults first. It then writes a heightfield Targa and fills
 * scene.Terrain with the same decoded heights, so the scene and the file agree. AddTreeInstances
 * reads those terrain heights to stand trees on the ground, so it must run after MakeHillScene.
 * WaitingLauncher and RunPovRay both block until POV-Ray exits and keep its combined output.
 * Image::Load reads the uncompressed 24-bit Targa that POV-Ray leaves into top-row-first RGB.
 */
#include "e2e_support.h"

#include "core/options.h"
#include "core/paths.h"
#include "core/scene_defaults.h"
#include "core/settings_store.h"
#include "core/working_folders.h"
#include "scripted_ui.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace arbolith::testing {

namespace {

// Grid points per side of the heightfield, so indices run 0..256; this is why AddTreeInstances
// clamps positions to 256.
constexpr int kPoints = 257;
// The height covered by the full 16-bit span of 65536 raw steps; MakeHillScene copies it into the
// scene so the file is scaled back the same way.
constexpr std::int16_t kHeightScale = 60;
// The height that a raw value of zero stands for.
constexpr std::int16_t kBaseHeight = 15;

// Height at a grid point: a base of 6, a Gaussian basin 22 deep and about 40 wide centred on (140,
// 150), ridges along y = 230 and x = 230, and a small sine roll. At the basin centre this gives
// about 6 - 22 + 0.2 + 3.6 ≈ -12, which is below water level 0.
double HillHeight(int x, int y) {
    const double dx = (x - 140) / 40.0, dy = (y - 150) / 40.0;
    const double basin = -22 * std::exp(-(dx * dx + dy * dy));
    const double ridge = 30 * std::exp(-std::pow((y - 230) / 35.0, 2)) +
                         18 * std::exp(-std::pow((x - 230) / 30.0, 2));
    const double roll = 4 * std::sin(x / 17.0) * std::cos(y / 23.0);
    return 6 + basin + ridge + roll;
}

// The heightfield the export writes: 24-bit, bottom row first, mirrored in x, the raw value
// plus 32768 split over red (high byte) and green (low byte).
void WriteHeightfield(SceneState& scene, const std::string& path) {
    // The 18-byte header is all zero except image type 2 (uncompressed true colour), little-endian
    // width and height in bytes 12 to 15, and 24 bits per pixel. Descriptor byte 17 stays 0, so
    // rows run bottom first.
    std::vector<std::uint8_t> bytes(18, 0);
    bytes[2] = 2;
    bytes[12] = kPoints & 0xFF;
    bytes[13] = kPoints >> 8;
    bytes[14] = kPoints & 0xFF;
    bytes[15] = kPoints >> 8;
    bytes[16] = 24;
    for (int row = 0; row < kPoints; ++row) {
        for (int c = 0; c < kPoints; ++c) {
            // Columns are mirrored: file column c holds grid x = 256 - c, so c = 0 is x = 256.
            const int x = kPoints - 1 - c;
            const double h = HillHeight(x, row);
            // Converts height to signed raw steps. For example, h = 15 gives 0, and h = 45 gives
            // 30 * 65536 / 60 = 32768, which the clamp caps at 32767.
            const double raw = (h - kBaseHeight) * 65536.0 / kHeightScale;
            const int e = static_cast<int>(std::lround(std::clamp(raw, -32768.0, 32767.0)));
            // The terrain keeps the height decoded back from the rounded raw value rather than h
            // itself, so it equals what the file encodes up to float precision.
            scene.Terrain.at(x, row) = static_cast<float>(kBaseHeight + e * kHeightScale / 65536.0);
            // Offset to the unsigned range 0..65535. In Targa blue-green-red order the pixel is
            // blue 0, green holding the low byte and red the high byte.
            const int v = e + 32768;
            bytes.push_back(0);
            bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
            bytes.push_back(static_cast<std::uint8_t>(v >> 8));
        }
    }
    // The temporary stream writes every byte and closes at the end of this statement; a failed
    // write is not reported to the caller.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

// With ARBOLITH_E2E_DIR unset or empty, the test uses the temporary folder. Otherwise it uses a
// subfolder named after the running test, e.g. /tmp/e2e/Foo for test Foo. The call has to happen
// inside a running gtest test, because current_test_info is dereferenced.
std::string E2eFolder(const TempFolder& temp) {
    const char* keep = std::getenv("ARBOLITH_E2E_DIR");
    if (!keep || !*keep) return temp.path().string();
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    return std::string(keep) + "/" + name;
}

// The heightfield is written to scene.TargaFile as ApplyStartupDefaults leaves it, so the defaults
// must be applied before WriteHeightfield.
void MakeHillScene(SceneState& scene, const std::string& programFolder) {
    CreateWorkingFolders(programFolder);
    ApplyStartupDefaults(scene, programFolder);
    // These must equal the constants used to encode the file, or the rendered terrain would not
    // match scene.Terrain.
    scene.TerrainHeightScale = kHeightScale;
    scene.TerrainBaseHeight = kBaseHeight;
    scene.TerrainFile = "hills.ter";
    scene.WorldFileName = "hills.sce";
    WriteHeightfield(scene, scene.TargaFile);
    scene.HeightfieldExported = kTrue;

    scene.Camera = {40, 30, 25, 0, 0, 0};
    scene.Target = {140, 150, 0, 0, 0, 0};
    // Heading towards the target, pitched down onto it.
    const double dx = 100, dy = 120, dz = -25;
    // Heading and pitch from the camera (40, 30, 25) to the target (140, 150, 0). Heading is
    // atan2(100, 120) ≈ 39.8 degrees from +y towards +x. Pitch is atan2(-25, 156.2) ≈ -9.1
    // degrees.
    scene.Direction = {
        static_cast<float>(std::atan2(dx, dy) * 180 / 3.14159265358979),
        static_cast<float>(std::atan2(dz, std::hypot(dx, dy)) * 180 / 3.14159265358979),
        0,
        0,
        0,
        0};
    scene.CameraZoom = 1.414f;
    scene.ImageWidth = 160;
    scene.ImageHeight = 120;
    scene.ImageDiagonal = 200;
    scene.Waterlevel = 0;
    scene.FogDensity = 20;
    scene.HalfHeight = 30;

    // Declares three shapes: a trunk with a crown for the high component, a bare cone for the low
    // one, and a mask cone in flat red with full ambient and no diffuse light, so it renders as
    // one exact colour. Lines end in CRLF.
    WriteText(scene.ObjectsFolder + "test_tree.inc",
              "#declare TestTree_Hi = union {\r\n"
              "  cylinder { <0,0,0>, <0,1.5,0>, 0.25 texture { TestBark } }\r\n"
              "  cone { <0,1.2,0>, 1.4, <0,6,0>, 0 texture { TestNeedles } }\r\n"
              "}\r\n"
              "#declare TestTree_Lo = cone { <0,0,0>, 1.4, <0,6,0>, 0 texture { TestNeedles } }\r\n"
              "#declare TestTree_Mask = cone { <0,0,0>, 1.4, <0,6,0>, 0 pigment { rgb <1,0,0> } "
              "finish { ambient 1 diffuse 0 } }\r\n");
    // TestBark and TestNeedles are the textures the shapes above name, and TestTreeMaterial is the
    // name the components give in POVMatName.
    WriteText(
        scene.MaterialsFolder + "test_tree_mat.inc",
        "#declare TestBark = texture { pigment { rgb <0.4,0.25,0.1> } }\r\n"
        "#declare TestNeedles = texture { pigment { rgb <0.05,0.35,0.08> } }\r\n"
        "#declare TestTreeMaterial = material { texture { pigment { rgb <0.1,0.4,0.1> } } }\r\n");
    std::string terrainTextures;
    const std::array<const char*, 24> names = {
        "tex000_grass1", "tex001_grass2", "tex002_grass3", "tex003_grass4", "tex004_stone1",
        "tex005_stone2", "tex006_stone3", "tex007_stone4", "tex008_water1", "tex009_water2",
        "tex010_water3", "tex011_water4", "tex012_snow1",  "tex013_snow2",  "tex014_snow3",
        "tex015_snow4",  "tex016_sand1",  "tex017_sand2",  "tex018_sand3",  "tex019_sand4",
        "tex020_mud1",   "tex021_mud2",   "tex022_mud3",   "tex023_mud4"};
    // Declares all 24 terrain texture names. Green rises by 0.02 per texture, from 0.30 for tex000
    // to 0.76 for tex023, so each texture differs slightly.
    for (std::size_t i = 0; i < names.size(); ++i) {
        const double g = 0.3 + 0.02 * static_cast<double>(i);
        terrainTextures += std::string("#declare ") + names[i] + " = texture { pigment { rgb <" +
                           std::to_string(0.2) + "," + std::to_string(g) + ",0.1> } }\r\n";
    }
    WriteText(scene.MaterialsFolder + "default_materials_terrain.inc", terrainTextures);

    // The single library entry: a 2.8 x 2.8 x 6 bounding box offset up by 3, which is half its
    // height.
    LibraryObject tree;
    tree.Name = "Test Tree";
    tree.Group = "Trees";
    tree.BBox = {2.8f, 2.8f, 6, 0, 0, 0};
    tree.BBoxO = {0, 0, 3, 0, 0, 0};
    tree.Scale = {1, 1, 1, 0, 0, 0};
    tree.Rotate = {0, 0, 0, 0, 0, 0};
    tree.Translate = {0, 0, 0, 0, 0, 0};
    LibraryComponent hi;
    hi.Component = "High";
    hi.POVName = "TestTree_Hi";
    hi.POVMaskName = "TestTree_Mask";
    hi.POVObjFile = "test_tree.inc";
    hi.POVMatFile = "test_tree_mat.inc";
    hi.POVMatName = "TestTreeMaterial";
    hi.UseOwnMaterials = kTrue;
    hi.POVMinPixelSize = 8;
    // The low component copies the high one, then changes its shape, pixel-size range and
    // own-materials flag. The 8-pixel split is the high component's minimum and the low
    // component's maximum.
    LibraryComponent lo = hi;
    lo.Component = "Low";
    lo.POVName = "TestTree_Lo";
    lo.POVMinPixelSize = 0;
    lo.POVMaxPixelSize = 8;
    lo.UseOwnMaterials = kFalse;
    tree.Components = {hi, lo};
    scene.Library = {tree};
}

// Appends one object set and count instances on a side x side grid, where side =
// ceil(sqrt(count)). For count 10, side is 4 and the offsets run -2..1 times spacing, so grids
// with an even side sit half a step off (cx, cy).
void AddTreeInstances(SceneState& scene, double cx, double cy, int count, double spacing) {
    SceneObject set = scene.ObjectTemplate;
    set.Type = "TREES - Test Tree";
    set.QualityLevel = 1;
    scene.Objects.push_back(set);
    // Read after the push_back, so every instance carries the ObjectCount that includes the new
    // set.
    const int objectIndex = scene.ObjectCount();
    const int side = static_cast<int>(std::ceil(std::sqrt(count)));
    for (int i = 0; i < count; ++i) {
        PlacedInstance instance;
        instance.Position.X = cx + (i % side - side / 2) * spacing;
        instance.Position.Y = cy + (i / side - side / 2) * spacing;
        // Positions are truncated to grid cells and clamped to 0..256 so the terrain lookup stays
        // in range. Trees placed beyond the grid take the edge cell's height.
        const int gx = std::clamp(static_cast<int>(instance.Position.X), 0, 256);
        const int gy = std::clamp(static_cast<int>(instance.Position.Y), 0, 256);
        instance.Position.Z = scene.Terrain.at(gx, gy);
        instance.Scale = {1.5, 1.5, 1.5, 0, 0, 0};
        // The rotation about z steps 37 degrees per instance and wraps at 360; for example,
        // instance 10 gets 370 % 360 = 10.
        instance.Rotation = {0, 0, static_cast<double>(i * 37 % 360), 0, 0, 0};
        instance.LibraryIndex = 1;
        instance.ObjectIndex = objectIndex;
        scene.PlacedInstances.push_back(instance);
    }
}

// Accepts only uncompressed 24-bit type-2 Targa and returns false for anything else or for a file
// too short for its pixels. A false return after the header checks may still have changed width
// and height.
bool Image::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() < 18 || bytes[2] != 2 || bytes[16] != 24) return false;
    width = bytes[12] | bytes[13] << 8;
    height = bytes[14] | bytes[15] << 8;
    // Descriptor bit 0x20 marks a file stored top row first. Other files are flipped so that rgb
    // is always top row first.
    const bool topFirst = (bytes[17] & 0x20) != 0;
    // Pixel data starts after the 18-byte header and the image ID, whose length is byte 0.
    const std::size_t start = 18u + bytes[0];
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    if (bytes.size() < start + rowBytes * static_cast<std::size_t>(height)) return false;
    rgb.assign(rowBytes * static_cast<std::size_t>(height), 0);
    for (int row = 0; row < height; ++row) {
        const int y = topFirst ? row : height - 1 - row;
        const std::uint8_t* src = &bytes[start + rowBytes * static_cast<std::size_t>(row)];
        std::uint8_t* dst = &rgb[rowBytes * static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x) {
            // Targa stores each pixel as blue, green, red; the loop swaps this to red, green,
            // blue.
            dst[3 * x] = src[3 * x + 2];
            dst[3 * x + 1] = src[3 * x + 1];
            dst[3 * x + 2] = src[3 * x];
        }
    }
    return true;
}

RunOutcome WaitingLauncher::Start(const std::string& program,
                                  const std::vector<std::string>& arguments,
                                  const std::string& workingFolder) {
    programs.push_back(program);
    this->arguments = arguments;
    std::vector<std::string> words = arguments;
    // -D goes after the given arguments, so it is the last word the program sees; argv[0] is the
    // program path itself.
    words.push_back("-D");
    const std::string logPath = JoinPath(workingFolder, "run.log");
    const pid_t child = ::fork();
    if (child == 0) {
        const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
        std::vector<char*> argv = {const_cast<char*>(program.c_str())};
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        if (::chdir(workingFolder.c_str()) == 0) ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    // If fork fails, the method returns without waiting, so exitCode keeps -1 and output keeps its
    // old value.
    if (child < 0) return StartFailure("fork failed");
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal gives -1; output is whatever the child wrote to the log.
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    output = ReadFileBytes(logPath);
    return {};
}

// Runs through the shell with both paths in single quotes and stderr merged into the pipe, so
// output holds every message. If popen fails, the result keeps exitCode -1 and empty output.
RunResult RunPovRay(const std::string& iniPath, const std::string& workingFolder) {
    RunResult result;
    const std::string command = "cd '" + workingFolder + "' && povray '" + iniPath + "' -D 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) result.output.append(chunk, got);
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Sets the image size and a POV-Ray-only render, and points the settings at /usr/bin/povray in the
// chosen sandbox mode. It then runs CreateScript with AutoRender, so POV-Ray starts through the
// blocking WaitingLauncher. If nothing was launched, exitCode and output stay at -1 and empty.
DesktopRender RenderThroughDesktopCommand(SceneState& scene, int width, int height, bool sandbox) {
    scene.ImageWidth = static_cast<float>(width);
    scene.ImageHeight = static_cast<float>(height);
    scene.CurrentRenderType = RenderType::POVRayOnly;
    MemorySettingsStore settings;
    settings.Set("Options", "POV-Path", "/usr/bin/povray");
    SetSandboxEnabled(settings, sandbox);
    RenderOptions options;
    options.AutoRender = true;
    WaitingLauncher launcher;
    ScriptedUi ui;
    DesktopRender result;
    result.status = CreateScript(scene, options, settings, launcher, ui).Status;
    result.messages = ui.Messages();
    result.exitCode = launcher.exitCode;
    result.output = launcher.output;
    return result;
}

} // namespace arbolith::testing

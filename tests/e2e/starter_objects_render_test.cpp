// Renders every starter library object with the real povray, as the scene script would place
// it: every level of detail with its material, and every mask version in the objects-mask
// setup. A broken include file or an object that renders nothing fails here. Each object also
// renders alone in a plain scene of the user's own, which declares nothing of the program's.
#include "core/number_text.h"
#include "library/library_file.h"
#include "scripted_ui.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace arbolith {
namespace {

const std::string kData = ARBOLITH_DATA_DIR;
constexpr int kCell = 40;   // pixels per level of detail
constexpr int kColumns = 3; // at most three levels per object

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb; // top row first
    const unsigned char* at(int x, int y) const {
        return &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)) *
                    3];
    }
};

// Reads the uncompressed 24-bit Targa that povray writes with +FT.
bool ReadTarga(const std::string& path, Image& image) {
    const std::string bytes = testing::ReadFileBytes(path);
    if (bytes.size() < 18 || bytes[2] != 2 || bytes[16] != 24) return false;
    const auto u8 = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    image.width = u8(12) | u8(13) << 8;
    image.height = u8(14) | u8(15) << 8;
    const bool topDown = (u8(17) & 0x20) != 0;
    const std::size_t start = 18 + u8(0);
    const auto pixels =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    if (bytes.size() < start + pixels * 3) return false;
    image.rgb.resize(static_cast<std::size_t>(image.width * image.height) * 3);
    for (int y = 0; y < image.height; ++y) {
        const int row = topDown ? y : image.height - 1 - y;
        for (int x = 0; x < image.width; ++x) {
            const std::size_t in = start + (static_cast<std::size_t>(row) * image.width + x) * 3;
            unsigned char* out = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
            out[0] = u8(in + 2);
            out[1] = u8(in + 1);
            out[2] = u8(in);
        }
    }
    return true;
}

// No anti-aliasing, language 3.1 and no messages but errors, as the program's INI files ask for.
const std::vector<std::string> kProgramOptions = {"-A", "+MV3.1", "-GA"};

// Runs povray on scene without a display, with the given options, and returns its exit status;
// its messages go to log.
int RunPovRay(const std::string& scene, const std::string& output, int width, int height,
              const std::string& log, const std::vector<std::string>& options) {
    std::vector<std::string> args = {"povray",
                                     "+I" + scene,
                                     "+O" + output,
                                     "+FT",
                                     "+W" + std::to_string(width),
                                     "+H" + std::to_string(height),
                                     "-D"};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "povray", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

std::string Vec(float x, float y, float z) {
    return "<" + PForm(x) + ", " + PForm(y) + ", " + PForm(z) + ">";
}

// One scene with a row per object and a square cell per component, each object scaled so that
// its bounding box fits its cell. In a mask scene the statements are those of the objects-mask
// pass.
std::string LibraryScene(const std::vector<LibraryObject>& library, bool mask) {
    const auto rows = static_cast<float>(library.size());
    std::string pov = "global_settings { ambient_light rgb <1,1,1> max_trace_level 20 }\n";
    pov += std::string("#declare Arbolith_RedObjects = ") + (mask ? "true;\n" : "false;\n");
    pov += "#declare Arbolith_Season = 1;\n";
    pov += "#declare Arbolith_AllRedMaterial = material { texture { pigment { color rgb <1,0,0> }"
           " finish { diffuse 1.0 ambient 0.0 brilliance 0.0 } } }\n";
    std::set<std::string> included;
    for (const LibraryObject& object : library) {
        for (const LibraryComponent& c : object.Components) {
            for (const std::string& file :
                 {"Materials/" + c.POVMatFile, "Objects/" + c.POVObjFile}) {
                if (file.ends_with("/<Blank>") || !included.insert(file).second) continue;
                pov += "#include \"" + kData + "/" + file + "\"\n";
            }
        }
    }
    // Cell (column i, row j) is the unit square centred on (i + 0.5, -(j + 0.5)).
    pov += "camera { orthographic location " + Vec(kColumns / 2.0f, -rows / 2, -100) + " look_at " +
           Vec(kColumns / 2.0f, -rows / 2, 0) + "\n  right " + Vec(kColumns, 0, 0) + " up " +
           Vec(0, rows, 0) + " }\n";
    if (mask) {
        pov += "background { color rgb <0, 0, 0> }\n";
        pov += "light_source { <0, 0, -1000> color rgb <1,1,1> shadowless }\n";
    } else {
        pov += "background { color rgb <0, 0, 1> }\n";
        pov += "light_source { <-1000, 1000, -1000> color rgb <1,1,1> }\n";
    }
    for (std::size_t j = 0; j < library.size(); ++j) {
        const LibraryObject& object = library[j];
        const float size = 1.25f * std::max({object.BBox.X, object.BBox.Y, object.BBox.Z});
        for (std::size_t i = 0; i < object.Components.size(); ++i) {
            const LibraryComponent& c = object.Components[i];
            pov += "object { ";
            if (mask && IsSet(c.UseOwnMaterials)) {
                pov += c.POVMaskName;
            } else {
                pov += c.POVName;
                if (mask)
                    pov += " material { Arbolith_AllRedMaterial }";
                else if (!IsSet(c.UseOwnMaterials))
                    pov += " material { " + c.POVMatName + " }";
            }
            // Bounding-box centre to the cell centre; program axes x, y, z are POV-Ray's x, z, y.
            pov += " translate " + Vec(-object.BBoxO.X, -object.BBoxO.Z, -object.BBoxO.Y) +
                   " scale " + PForm(1 / size) + " translate " +
                   Vec(static_cast<float>(i) + 0.5f, -static_cast<float>(j) - 0.5f, 0) + " }\n";
        }
    }
    return pov;
}

struct Rendered {
    int status = -1;
    std::string log;
    Image image;
};

// With ARBOLITH_KEEP_RENDERS=<folder> the scene and image are kept there as name.pov/.tga for
// looking at them.
Rendered Render(const std::string& pov, int width, int height, const std::string& name,
                const std::vector<std::string>& options = kProgramOptions) {
    testing::TempFolder temp;
    testing::WriteFileBytes(temp.File("scene.pov"), pov);
    Rendered r;
    r.status = RunPovRay(temp.File("scene.pov"), temp.File("scene.tga"), width, height,
                         temp.File("povray.log"), options);
    r.log = testing::ReadFileBytes(temp.File("povray.log"));
    if (const char* keep = std::getenv("ARBOLITH_KEEP_RENDERS"); keep && *keep) {
        std::filesystem::copy_file(temp.File("scene.pov"), std::string(keep) + "/" + name + ".pov",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(temp.File("scene.tga"), std::string(keep) + "/" + name + ".tga",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    if (r.status == 0) {
        EXPECT_TRUE(ReadTarga(temp.File("scene.tga"), r.image));
    }
    return r;
}

std::string LogTail(const std::string& log) {
    return log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
}

std::vector<LibraryObject> StarterLibrary() {
    std::vector<LibraryObject> library;
    testing::ScriptedUi ui;
    EXPECT_TRUE(ImportPOVLibrary(library, kData + "/library.olf", ui));
    EXPECT_FALSE(library.empty());
    return library;
}

bool IsBackground(const unsigned char* p, bool mask) {
    return mask ? (p[0] == 0 && p[1] == 0 && p[2] == 0) : (p[0] == 0 && p[1] == 0 && p[2] == 255);
}

// Counts, per cell, the pixels that are not background and those that are not pure red.
struct CellCount {
    int covered = 0;
    int notRed = 0;
};

CellCount CountCell(const Image& image, int column, int row, bool mask) {
    CellCount count;
    for (int y = row * kCell; y < (row + 1) * kCell; ++y) {
        for (int x = column * kCell; x < (column + 1) * kCell; ++x) {
            const unsigned char* p = image.at(x, y);
            if (IsBackground(p, mask)) continue;
            ++count.covered;
            if (p[1] != 0 || p[2] != 0) ++count.notRed;
        }
    }
    return count;
}

// Every level of detail renders, shows in its own cell (so it is placed around the bounding
// box the library gives) and, in the mask setup, is pure red on black.
TEST(StarterObjects, EveryLevelAndMaskRendersInItsCell) {
    const auto library = StarterLibrary();
    const int rows = static_cast<int>(library.size());
    for (const bool mask : {false, true}) {
        SCOPED_TRACE(mask ? "mask" : "colour");
        const Rendered r = Render(LibraryScene(library, mask), kCell * kColumns, kCell * rows,
                                  mask ? "objects_mask" : "objects");
        ASSERT_EQ(r.status, 0) << LogTail(r.log);
        for (int j = 0; j < rows; ++j) {
            const LibraryObject& object = library[static_cast<std::size_t>(j)];
            for (int i = 0; i < kColumns; ++i) {
                const CellCount count = CountCell(r.image, i, j, mask);
                const std::string where = object.Name + " level " + std::to_string(i + 1);
                if (i >= object.ComponentCount()) {
                    EXPECT_EQ(count.covered, 0) << where << " spills into an empty cell";
                    continue;
                }
                EXPECT_GT(count.covered, kCell * kCell / 100) << where;
                if (mask) {
                    EXPECT_EQ(count.notRed, 0) << where;
                }
            }
        }
    }
}

// Users copy starter objects into scenes of their own: each object, with every level and mask
// twin, must render in a scene that includes only its own files and declares nothing else.
TEST(StarterObjects, EachRendersInAPlainScene) {
    for (const LibraryObject& object : StarterLibrary()) {
        SCOPED_TRACE(object.Name);
        std::string pov = "#version 3.7;\n"
                          "global_settings { assumed_gamma 1.0 }\n"
                          "camera { location <0, 1, -4> look_at <0, 0.5, 0> }\n"
                          "light_source { <-10, 20, -20> color rgb <1, 1, 1> }\n";
        std::set<std::string> included;
        std::string objects;
        for (const LibraryComponent& c : object.Components) {
            for (const std::string& file :
                 {"Materials/" + c.POVMatFile, "Objects/" + c.POVObjFile}) {
                if (file.ends_with("/<Blank>") || !included.insert(file).second) continue;
                pov += "#include \"" + kData + "/" + file + "\"\n";
            }
            objects += "object { " + c.POVName;
            if (!IsSet(c.UseOwnMaterials)) objects += " material { " + c.POVMatName + " }";
            objects += " }\n";
            if (!c.POVMaskName.empty()) objects += "object { " + c.POVMaskName + " }\n";
        }
        const Rendered r = Render(pov + objects, 32, 24, "plain_" + object.Name, {});
        EXPECT_EQ(r.status, 0) << LogTail(r.log);
    }
}

TEST(StarterObjects, TerrainTexturesAllRender) {
    const char* kinds[] = {"grass", "stone", "water", "snow", "sand", "mud"};
    std::string pov = "global_settings { ambient_light rgb <1,1,1> }\n#include \"" + kData +
                      "/Materials/default_materials_terrain.inc\"\n"
                      "camera { orthographic location <12, 20, 3> look_at <12, 0, 3>\n"
                      "  right <24,0,0> up <0,0,6> }\n"
                      "light_source { <0, 100, -50> color rgb <1,1,1> }\n"
                      "background { color rgb <0, 0, 1> }\n";
    for (int i = 0; i < 24; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "tex%03d_%s%d", i, kinds[i / 4], i % 4 + 1);
        const int x = i % 4 * 6;
        const int z = i / 4;
        pov += "box { <" + std::to_string(x) + ", -1, " + std::to_string(z) + ">, <" +
               std::to_string(x + 6) + ", 0, " + std::to_string(z + 1) + "> texture { " + name +
               " } }\n";
    }
    const Rendered r = Render(pov, 96, 24, "terrain_textures");
    ASSERT_EQ(r.status, 0) << LogTail(r.log);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 96; ++x) {
            ASSERT_FALSE(IsBackground(r.image.at(x, y), false)) << x << "," << y;
        }
    }
}

} // namespace
} // namespace arbolith

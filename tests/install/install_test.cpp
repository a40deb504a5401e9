// `cmake --install` with DESTDIR: every file in its place, and the installed programs run from
// wherever the installation is, with the starter content they carry.

#include "installed_tree.h"
#include "run_program.h"
#include "sandbox_skip.h"
#include "test_files.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace arbolith::testing {
namespace {

// Width and height from a PNG's header chunk.
std::pair<int, int> PngSize(const std::string& path) {
    const std::string bytes = ReadFileBytes(path);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto word = [&](std::size_t at) {
        int value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    return {word(16), word(20)};
}

// A copy of the installed tree under another prefix, as a user who moves it makes.
fs::path MoveInstallation(const InstalledTree& tree, const TempFolder& temp) {
    const fs::path moved = temp.path() / "opt/arbolith";
    fs::create_directories(moved.parent_path());
    fs::copy(tree.usr, moved, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    return moved;
}

TEST(InstallTree, HoldsEveryFileInItsPlace) {
    const InstalledTree& tree = Installed();
    ASSERT_EQ(tree.error, "");
    for (const auto& file : ExpectedInstalledFiles()) {
        EXPECT_TRUE(fs::is_regular_file(tree.usr + "/" + file)) << file;
    }
    for (const char* program : {"/bin/arbolith", "/bin/arbolith-cli"}) {
        EXPECT_EQ(::access((tree.usr + program).c_str(), X_OK), 0) << program;
    }
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string n = std::to_string(size);
        EXPECT_EQ(PngSize(tree.usr + "/share/icons/hicolor/" + n + "x" + n + "/apps/arbolith.png"),
                  std::make_pair(size, size));
    }
}

TEST(InstallTree, StarterContentIsExactlyTheRepositoryData) {
    const InstalledTree& tree = Installed();
    ASSERT_EQ(tree.error, "");
    const fs::path data = ARBOLITH_DATA_DIR;
    const fs::path installed = tree.usr + "/share/arbolith";
    std::size_t dataFiles = 0;
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        if (!entry.is_regular_file()) continue;
        ++dataFiles;
        const fs::path relative = fs::relative(entry.path(), data);
        EXPECT_EQ(ReadFileBytes((installed / relative).string()),
                  ReadFileBytes(entry.path().string()))
            << relative;
    }
    std::size_t installedFiles = 0;
    for (const auto& entry : fs::recursive_directory_iterator(installed)) {
        installedFiles += entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_GT(dataFiles, 10u);
    EXPECT_EQ(installedFiles, dataFiles);
}

// A copy of the installation moved elsewhere: the build tree is not where its programs look,
// the starter content beside the program is (the file added to it arrives in the new program
// folder), and the demo renders as it does from the build tree.
TEST(InstallTree, MovedInstallationSeedsFromItsOwnContentAndRendersTheDemo) {
    if (FindTool("povray").empty()) GTEST_SKIP() << "povray is not installed";
    SKIP_WITHOUT_SANDBOX();
    const InstalledTree& tree = Installed();
    ASSERT_EQ(tree.error, "");
    TempFolder temp;
    const fs::path moved = MoveInstallation(tree, temp);
    WriteFileBytes((moved / "share/arbolith/Scenes/from-the-installation.txt").string(), "here");

    const std::string home = temp.File("home");
    const std::vector<std::string> env = {"ARBOLITH_DATA", "ARBOLITH_HOME",
                                          "XDG_DATA_HOME=" + temp.File("xdg")};
    const ProgramResult render =
        RunProgram({(moved / "bin/arbolith-cli").string(), "--home", home, "render",
                    home + "/Scenes/Demo.sce", "--width", "96", "--height", "72"},
                   env);
    ASSERT_EQ(render.exitCode, 0) << render.err;
    EXPECT_EQ(render.out, home + "/Scenes/Arbolith.tga\n");
    EXPECT_EQ(TargaSize(home + "/Scenes/Arbolith.tga"), std::make_pair(96, 72));
    EXPECT_EQ(ReadFileBytes(home + "/Scenes/from-the-installation.txt"), "here");

    // The usage needs no display (a clean system without one found it did).
    const ProgramResult desktop = RunProgram({(moved / "bin/arbolith").string(), "--help"},
                                             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
    EXPECT_EQ(desktop.exitCode, 0) << desktop.err;
    EXPECT_EQ(desktop.out.rfind("Usage: arbolith ", 0), 0u) << desktop.out;
}

// The readers that load GDAL, assimp and Qt's pictures are modules beside the programs: a moved
// installation opens its own, never the build tree's.
TEST(InstallTree, MovedInstallationOpensItsOwnModules) {
    const InstalledTree& tree = Installed();
    ASSERT_EQ(tree.error, "");
    TempFolder temp;
    const fs::path moved = MoveInstallation(tree, temp);
    const std::string home = temp.File("home");
    const std::vector<std::string> env = {"ARBOLITH_DATA", "ARBOLITH_HOME", "LD_DEBUG=files",
                                          "XDG_DATA_HOME=" + temp.File("xdg")};
    const ProgramResult terrain =
        RunProgram({(moved / "bin/arbolith-cli").string(), "--home", home, "terrain",
                    std::string(ARBOLITH_FIXTURES_DIR) + "/elevation-gdal/plane_utm.tif"},
                   env);
    ASSERT_EQ(terrain.exitCode, 0) << terrain.err;
    const std::string module =
        (moved / ARBOLITH_MODULE_INSTALL_DIR / "arbolith_gdal_reader.so").string();
    EXPECT_NE(terrain.err.find("file=" + module), std::string::npos) << terrain.err;
    EXPECT_EQ(terrain.err.find(ARBOLITH_BUILD_DIR), std::string::npos) << terrain.err;
    // The usage loads none of them.
    const ProgramResult usage = RunProgram({(moved / "bin/arbolith-cli").string(), "--help"}, env);
    EXPECT_EQ(usage.exitCode, 0);
    EXPECT_EQ(usage.err.find("_reader.so"), std::string::npos) << usage.err;
    EXPECT_EQ(usage.err.find("libgdal"), std::string::npos) << usage.err;
    EXPECT_EQ(usage.err.find("libassimp"), std::string::npos) << usage.err;
    EXPECT_EQ(usage.err.find("libQt6Gui"), std::string::npos) << usage.err;
}

} // namespace
} // namespace arbolith::testing

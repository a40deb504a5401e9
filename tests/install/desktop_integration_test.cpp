// The installed desktop entry, AppStream metainfo, file types and manual pages, checked by the
// tools desktops and distributions check them with.

#include "installed_tree.h"
#include "run_program.h"
#include "test_files.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace arbolith::testing {
namespace {

// The name must be a string literal, because it is joined to " is not installed" by
// adjacent-literal concatenation.
#define REQUIRE_TOOL(name)                                                                         \
    if (FindTool(name).empty()) GTEST_SKIP() << name " is not installed"

TEST(DesktopIntegration, DesktopEntryValidates) {
    REQUIRE_TOOL("desktop-file-validate");
    // Installed() returns the one install shared by the tests; an empty error means it succeeded.
    const InstalledTree& tree = Installed();
    ASSERT_EQ(tree.error, "");
    const std::string entry = tree.usr + "/share/applications/arbolith.desktop";
    const ProgramResult result = RunProgram({"desktop-file-validate", entry});
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    // It prints hints and warnings without failing; a clean entry prints nothing.
    EXPECT_EQ(result.out + result.err, "");
    const std::string text = ReadFileBytes(entry);
    // The newlines on both sides require the whole line, not a longer Exec or Categories value
    // that contains it.
    EXPECT_NE(text.find("\nExec=arbolith %f\n"), std::string::npos);
    EXPECT_NE(text.find("\nCategories=Graphics;3DGraphics;\n"), std::string::npos);
}

TEST(DesktopIntegration, MetainfoValidatesWithTheInstalledTree) {
    REQUIRE_TOOL("appstreamcli");
    const InstalledTree& tree = Installed();
    ASSERT_EQ(tree.error, "");
    const std::string metainfo = tree.usr + "/share/metainfo/" ARBOLITH_APP_ID ".metainfo.xml";
    // --no-net keeps validation offline, so checks that need the network are not run.
    const ProgramResult file = RunProgram({"appstreamcli", "validate", "--no-net", metainfo});
    EXPECT_EQ(file.exitCode, 0) << file.out << file.err;
    // The tree check also matches the metainfo with its desktop entry and icon.
    const ProgramResult installed =
        RunProgram({"appstreamcli", "validate-tree", "--no-net", tree.destdir});
    EXPECT_EQ(installed.exitCode, 0) << installed.out << installed.err;
    // The release entry must name the version of this build.
    EXPECT_NE(ReadFileBytes(metainfo).find("<release version=\"" ARBOLITH_VERSION "\""),
              std::string::npos);
    EXPECT_NE(ReadFileBytes(metainfo).find("<project_license>GPL-3.0-or-later</project_license>"),
              std::string::npos);
}

// update-mime-database builds a database from the installed definition in a private data
// folder; GLib (gio) then names the type of each file as the desktop's file manager would.
TEST(DesktopIntegration, FileTypesAreRecognisedByNameAndContent) {
    REQUIRE_TOOL("update-mime-database");
    REQUIRE_TOOL("gio");
    const InstalledTree& tree = Installed();
    ASSERT_EQ(tree.error, "");
    TempFolder temp;
    // A private data folder keeps the system's MIME database untouched.
    const fs::path data = temp.path() / "data";
    fs::create_directories(data / "mime/packages");
    fs::copy_file(tree.usr + "/share/mime/packages/arbolith.xml",
                  data / "mime/packages/arbolith.xml");
    // update-mime-database compiles the copied definition into a database in the mime folder.
    const ProgramResult update = RunProgram({"update-mime-database", (data / "mime").string()});
    ASSERT_EQ(update.exitCode, 0) << update.err;

    const std::string starter = tree.usr + "/share/arbolith";
    const std::string scene = ReadFileBytes(starter + "/Scenes/Demo.sce");
    const std::string library = ReadFileBytes(starter + "/library.olf");
    struct Case {
        std::string name;
        std::string bytes;
        std::string type;
    };
    // Each case writes the bytes under the given file name and expects gio to report that content
    // type.
    const std::vector<Case> cases = {
        {"Demo.sce", scene, "application/x-arbolith-scene"},
        {"library.olf", library, "application/x-arbolith-library"},
        // Without the extension the first line decides, also after a byte-order mark.
        {"scene-without-extension", scene, "application/x-arbolith-scene"},
        {"library-without-extension", library, "application/x-arbolith-library"},
        {"scene-with-bom", "\xEF\xBB\xBF" + scene, "application/x-arbolith-scene"},
        // The magic does not claim other text.
        {"notes", "# Arbolith notes\nnot a scene\n", "text/plain"},
    };
    // XDG_DATA_HOME points gio at the private database, and XDG_DATA_DIRS keeps the system
    // definitions so that plain text still resolves to text/plain.
    const std::vector<std::string> env = {"XDG_DATA_HOME=" + data.string(),
                                          "XDG_DATA_DIRS=/usr/local/share:/usr/share"};
    for (const Case& c : cases) {
        const std::string path = temp.File(c.name);
        WriteFileBytes(path, c.bytes);
        const ProgramResult info =
            RunProgram({"gio", "info", "--attributes=standard::content-type", path}, env);
        ASSERT_EQ(info.exitCode, 0) << info.err;
        // The trailing newline makes the type match as a whole, not as a prefix of a longer type.
        EXPECT_NE(info.out.find("standard::content-type: " + c.type + "\n"), std::string::npos)
            << c.name << ":\n"
            << info.out;
    }
}

TEST(DesktopIntegration, ManualPagesRenderWithoutWarnings) {
    REQUIRE_TOOL("man");
    const InstalledTree& tree = Installed();
    ASSERT_EQ(tree.error, "");
    for (const char* page : {"arbolith", "arbolith-cli"}) {
        const std::string path = tree.usr + "/share/man/man1/" + page + ".1.gz";
        // --warnings makes man report formatter warnings on stderr. The fixed locale and width
        // keep the output stable, and cat as pager keeps man from waiting on a terminal.
        const ProgramResult result =
            RunProgram({"man", "--warnings", "-l", path},
                       {"LC_ALL=C.UTF-8", "MANWIDTH=80", "MANPAGER=cat", "PAGER=cat"});
        EXPECT_EQ(result.exitCode, 0) << page << result.err;
        // Any output on stderr, including a warning, fails the page.
        EXPECT_EQ(result.err, "") << page;
        EXPECT_NE(result.out.find("NAME"), std::string::npos) << page;
        EXPECT_NE(result.out.find("EXIT STATUS"), std::string::npos) << page;
        // Each rendered page must carry this build's version string.
        EXPECT_NE(result.out.find("Arbolith " ARBOLITH_VERSION), std::string::npos)
            << page << " names another version";
    }
}

} // namespace
} // namespace arbolith::testing

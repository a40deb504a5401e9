/*
 * Checks how a render's sandbox learns which files it may see. ScriptFileNames and
 * ScriptFileNamesOfFile pull include, image and font names out of scene script text or a script
 * file. IniInputFile finds the scene an INI file renders, and ExactFileBinds keeps the named files
 * that lie outside the view folders. RenderSandboxView puts these together with the program
 * folders, the output image and the display into one SandboxView. The fixture builds, under a
 * temporary root, a program folder, a library beside it and a user home with private files, plus
 * two symlinks in the Objects folder.
 */
#include "core/scene_defaults.h"
#include "core/working_folders.h"
#include "render/sandbox_files.h"
#include "test_files.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace arbolith {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::WriteFileBytes;
using Names = std::vector<std::string>;

// Only strings after #include, tga, png and ttf count, and only the first string after each. Names
// in comments, #debug, #declare, #fopen and the second string of text are dropped, a repeat keeps
// its first place, and the unclosed string at the end gives nothing.
TEST(ScriptFileNames, TakesIncludeImageAndFontNamesOnly) {
    // Two includes share one line, and the quoted name on the first line sits inside a line
    // comment.
    const std::string script = "// Arbolith scene \"not/a/file.inc\"\r\n"
                               "#include \"/p/Materials/stone.inc\"\r\n"
                               "#include   \"colors.inc\"  #include \"second.inc\"\r\n"
                               "  height_field {\r\n"
                               "    tga \"/p/Terrains/Heightfield.tga\"\r\n"
                               "  image_map { png \"/elsewhere/Texture.PNG\" once }\r\n"
                               "text { ttf \"timrom.ttf\" \"Hello.inc\" 0.1, 0 }\r\n"
                               "#debug \"message.inc\"\r\n"
                               "#declare Name = \"string.inc\";\r\n"
                               "#fopen F \"/home/u/.bashrc\" append\r\n"
                               "#include \"/p/Materials/stone.inc\" // again \"x.inc\"\r\n"
                               "sys \"\" tga \"unfinished";
    EXPECT_EQ(ScriptFileNames(script),
              (Names{"/p/Materials/stone.inc", "colors.inc", "second.inc",
                     "/p/Terrains/Heightfield.tga", "/elsewhere/Texture.PNG", "timrom.ttf"}));
    // An empty script yields no names.
    EXPECT_TRUE(ScriptFileNames("").empty());
}

TEST(ScriptFileNames, AFileReadInPiecesGivesTheSameNames) {
    TempFolder folder;
    // Lines of objects around the one-megabyte pieces, with names on both sides of a boundary.
    std::string script = "#include \"/first.inc\"\n";
    const std::string filler = "object { Tree scale <1,1,1> translate <10.5,2,3> }\n";
    while (script.size() < (1u << 20) - 10) script += filler;
    script += "#include \"/across/the/boundary.inc\"\n";
    while (script.size() < (3u << 20)) script += filler;
    script += "tga \"/last.tga\"";
    const std::string path = folder.File("big.pov");
    WriteFileBytes(path, script);
    const Names expected = {"/first.inc", "/across/the/boundary.inc", "/last.tga"};
    // The text, and the same text read from a file in pieces, must give the same names in the same
    // order.
    EXPECT_EQ(ScriptFileNames(script), expected);
    EXPECT_EQ(ScriptFileNamesOfFile(path), expected);
    // A file that cannot be read gives no names.
    EXPECT_TRUE(ScriptFileNamesOfFile(folder.File("missing.pov")).empty());
}

// The key matches whatever its case, with spaces around the equals sign. A quoted value keeps
// spaces, ; and #, and an unquoted trailing ; starts a comment. A key behind a leading ; is not
// found, and no key gives an empty string.
TEST(IniInputFile, FindsTheKeyWhateverItsCaseSpacesAndQuotes) {
    const std::pair<const char*, const char*> cases[] = {
        {"All_Console=On\r\nInput_File_Name=/h/Scenes/Arbolith.pov\r\nWidth = 4\r\n",
         "/h/Scenes/Arbolith.pov"},
        {"input_file_name = \"/h/a b/x.pov\" ; the scene\n", "/h/a b/x.pov"},
        {"Input_File_Name=\"/h/semi;colon/ha#sh/x.pov\"\r\n", "/h/semi;colon/ha#sh/x.pov"},
        {"; Input_File_Name=/commented.pov\nOutput_File_Name=/h/x.tga\n", ""},
        {"", ""},
    };
    // The INI text is printed with a failure so the failing case shows.
    for (const auto& [ini, input] : cases) EXPECT_EQ(IniInputFile(ini), input) << ini;
}

// A program folder, a home beside it with files a scene must never see, and a library elsewhere.
class SandboxFilesTest : public ::testing::Test {
  protected:
    // ApplyStartupDefaults gives the scene its home, which RenderSandboxView later reads back from
    // scene to find the program folders.
    SandboxFilesTest() {
        const fs::path r = root.path();
        home = (r / "prog").string();
        CreateWorkingFolders(home);
        ApplyStartupDefaults(scene, home);
        fs::create_directories(r / "library/sub");
        // .ssh and .bashrc stand for files a scene must not reach; bark.png there shares its name
        // with the library image.
        fs::create_directories(r / "user/.ssh");
        for (const char* file :
             {"library/tree.inc", "library/linked.inc", "library/bark.PNG", "library/sub/notes.txt",
              "user/.bashrc", "user/.ssh/id_rsa", "user/bark.png", "prog/Objects/inside.inc",
              "prog/Libraries/lib.inc"}) {
            // Each file holds one byte so that it exists; the binding checks that a file is there,
            // not what it holds.
            WriteFileBytes((r / file).string(), "x");
        }
        // A library include linked into the Objects folder, and a link to a secret dressed as one.
        fs::create_symlink(r / "library/linked.inc", r / "prog/Objects/linked.inc");
        fs::create_symlink(r / "user/.bashrc", r / "prog/Objects/bashrc.inc");
        // The folders ExactFileBinds treats as already visible. Libraries is left out, so a file
        // there counts as outside.
        folders = {home + "/Objects", home + "/Materials", home + "/Scenes"};
    }
    // Builds an absolute path under the temporary root.
    std::string At(const std::string& relative) const { return (root.path() / relative).string(); }

    TempFolder root;
    std::string home;
    SceneState scene;
    Names folders;
};

// Relative names resolve against the Scenes folder, and a link inside the view is bound by its
// canonical target. A second name for an already bound file is dropped, and the order follows the
// list.
TEST_F(SandboxFilesTest, BindsOutsideSceneFilesByExactPathAndNothingElse) {
    const Names named = {
        At("library/tree.inc"),        // outside: bound
        At("library/bark.PNG"),        // an image, whatever the case of its extension
        "../Libraries/lib.inc",        // relative to the Scenes folder, outside the view
        At("library/sub/../tree.inc"), // the same file again
        home + "/Objects/inside.inc",  // already in view
        home + "/Objects/linked.inc",  // in view by a link to outside: its real file
        home + "/Objects/bashrc.inc",  // a link to a file no scene reads
        At("user/.bashrc"),            // no scene file extension
        At("user/.ssh/id_rsa"),        // no scene file extension
        At("library/sub/notes.txt"),   // not a scene file
        At("library"),                 // a folder would widen the view
        At("library/missing.inc"),     // not there
        "colors.inc",                  // POV-Ray's own include folder has it
    };
    // Four of the thirteen survive: the two library files as named, lib.inc with its .. removed,
    // and the real file behind linked.inc. bashrc.inc, whose target is .bashrc, and bare
    // colors.inc are not bound.
    EXPECT_EQ(ExactFileBinds(named, home + "/Scenes", folders),
              (Names{At("library/tree.inc"), At("library/bark.PNG"), home + "/Libraries/lib.inc",
                     fs::canonical(At("library/linked.inc")).string()}));
}

TEST_F(SandboxFilesTest, RenderViewHoldsTheProgramFoldersAndTheScriptsOutsideFiles) {
    const std::string scenes = home + "/Scenes";
    // The script names an include inside the view, a library include, a heightfield inside the
    // view and an #fopen target in the user home. Only the library include should be bound.
    WriteFileBytes(scenes + "/Arbolith.pov", "#include \"" + home +
                                                 "/Materials/default_materials_terrain.inc\"\r\n"
                                                 "#include \"" +
                                                 At("library/tree.inc") +
                                                 "\"\r\n"
                                                 "height_field { tga \"" +
                                                 home +
                                                 "/Terrains/Heightfield.tga\" }\r\n"
                                                 "#fopen F \"" +
                                                 At("user/bark.png") + "\" write\r\n");
    WriteFileBytes(home + "/Materials/default_materials_terrain.inc", "");
    WriteFileBytes(home + "/Terrains/Heightfield.tga", "");
    // A second script in Scenes that must not be bound, because the INI names Arbolith.pov.
    WriteFileBytes(scenes + "/Demo.sce", "");
    // The INI sits in Queue, which ends up as a read-only folder of the view.
    const std::string ini = home + "/Queue/Arbolith-R1.ini";
    WriteFileBytes(ini, "Input_File_Name=" + scenes + "/Arbolith.pov\r\nOutput_File_Name=\"" +
                            scenes + "/Arbolith-R1.tga\"\r\n");

    // The third field becomes dieWithParent and the fourth asks for the display; here no display
    // is wanted.
    const SandboxView view =
        RenderSandboxView(scene, SandboxRun{"/usr/bin/povray", ini, true, false});
    // The program folders are read-only in this order. Scenes is not among them, since it is the
    // private and working folder.
    EXPECT_EQ(view.readOnlyFolders,
              (Names{home + "/Objects", home + "/Materials", home + "/Textures", home + "/Terrains",
                     home + "/Queue"}));
    EXPECT_EQ(view.privateFolder, scenes);
    EXPECT_EQ(view.workingFolder, scenes);
    // The quoted Output_File_Name inside Scenes is the only writable file.
    EXPECT_EQ(view.writableFiles, Names{scenes + "/Arbolith-R1.tga"});
    EXPECT_EQ(view.discardedFiles.size(), 6u);
    EXPECT_TRUE(view.dieWithParent);
    EXPECT_EQ(view.readOnlyFiles, (Names{scenes + "/Arbolith.pov", At("library/tree.inc")}))
        << "the script of the Scenes folder by name, not Demo.sce; #fopen names nothing to bind";

    // An INI whose image is not an image of the Scenes folder gets nothing writable.
    for (const std::string& output :
         {scenes + "/Demo.sce", home + "/Objects/tree.tga", scenes + "/../Objects/x.tga"}) {
        // Each case rewrites the INI with nothing but an output line.
        WriteFileBytes(ini, "Output_File_Name=" + output + "\r\n");
        EXPECT_TRUE(RenderSandboxView(scene, SandboxRun{"/usr/bin/povray", ini, true, false})
                        .writableFiles.empty())
            << output;
    }
    WriteFileBytes(ini, "Input_File_Name=" + scenes + "/Arbolith.pov\r\n");
    // The first view asked for no display, so it has no socket.
    EXPECT_TRUE(view.displaySocket.empty());
    // The system part of the view includes /usr with an empty second field.
    const auto usr = std::find(view.system.begin(), view.system.end(), SystemEntry{"/usr", ""});
    EXPECT_NE(usr, view.system.end());

    // POV-Ray and an INI file from elsewhere are bound by their paths.
    const std::string outsideIni = At("library/x.ini");
    // An INI outside the program folders, naming the same scene.
    WriteFileBytes(outsideIni, "Input_File_Name=" + scenes + "/Arbolith.pov\r\n");
    const std::string povray = At("library/povray");
    WriteFileBytes(povray, "");
    const SandboxView other =
        RenderSandboxView(scene, SandboxRun{povray, outsideIni, false, false});
    // Files outside the view come first, program then INI, then the script and its outside
    // include. The first run's /usr/bin/povray was not listed.
    EXPECT_EQ(other.readOnlyFiles,
              (Names{povray, outsideIni, scenes + "/Arbolith.pov", At("library/tree.inc")}));
    // dieWithParent follows the third SandboxRun field, which is false here.
    EXPECT_FALSE(other.dieWithParent);
}

TEST_F(SandboxFilesTest, TheDisplayIsBoundOnlyWhenAskedForAndLocal) {
    const fs::path socketFolder = "/tmp/.X11-unix";
    std::error_code ec;
    // The error code keeps a failure to create the folder from throwing.
    fs::create_directories(socketFolder, ec);
    // A display number nobody uses; its "socket" is a plain file for the test.
    const std::string socket = (socketFolder / "X4711").string();
    WriteFileBytes(socket, "");
    const std::string authority = At("user/xauth");
    WriteFileBytes(authority, "cookie");
    // DISPLAY and XAUTHORITY are saved here and restored at the end; a null result means the
    // variable was unset.
    const char* oldDisplay = std::getenv("DISPLAY");
    const char* oldAuthority = std::getenv("XAUTHORITY");
    const std::string savedDisplay = oldDisplay ? oldDisplay : "";
    const std::string savedAuthority = oldAuthority ? oldAuthority : "";
    ::setenv("XAUTHORITY", authority.c_str(), 1);
    const std::string ini = home + "/Scenes/x.ini";
    WriteFileBytes(ini, "");

    struct Case {
        const char* display;
        bool wanted;
        std::string socket, authority;
    };
    // Only a local display with a socket file, when it is asked for, binds both socket and
    // authority. Not asking, a host name before the colon, or a display number without a socket
    // binds neither.
    const Case cases[] = {{":4711", true, socket, authority},
                          {":4711", false, "", ""},
                          {"otherhost:4711", true, "", ""},
                          {":4712", true, "", ""}}; // no such server
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        ::setenv("DISPLAY", c.display, 1);
        const SandboxView view =
            RenderSandboxView(scene, SandboxRun{"/usr/bin/povray", ini, false, c.wanted});
        EXPECT_EQ(view.displaySocket, c.socket);
        EXPECT_EQ(view.displayAuthority, c.authority);
    }
    // Removes the fake socket, which lies outside the temporary root and would otherwise outlive
    // the test.
    fs::remove(socket);
    // A variable that was unset before is unset again rather than set to an empty string.
    oldDisplay ? ::setenv("DISPLAY", savedDisplay.c_str(), 1) : ::unsetenv("DISPLAY");
    oldAuthority ? ::setenv("XAUTHORITY", savedAuthority.c_str(), 1) : ::unsetenv("XAUTHORITY");
}

} // namespace
} // namespace arbolith

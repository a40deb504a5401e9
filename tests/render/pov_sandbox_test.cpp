/*
 * Tests the pure helpers that set up a Bubblewrap sandbox for POV-Ray. BubblewrapArguments turns a
 * SandboxView into an argument list, SystemFolders scans a fake root for the system entries to
 * expose, and LocalDisplaySocket maps an X display name to a local socket path. The argument test
 * compares whole vectors, so it fixes both content and order: namespace flags, system binds,
 * read-only folders, the private folder's tmpfs, read-only files, optional display binds, then
 * writable and discarded files, the read-only remount, the chdir and the command.
 */
#include "render/pov_sandbox.h"
#include "test_files.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace arbolith {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using Args = std::vector<std::string>;

// The view holds every kind of entry, so one expected vector checks how each kind is written and
// where it sits. Shared lies inside the private Scenes folder, and "a b.ini" contains a space to
// show that a path stays a single argument.
TEST(BubblewrapArguments, BindsSystemFoldersPrivateScenesFilesAndTheWritableImageLast) {
    SandboxView view;
    // An empty second member means bind the path read-only. A non-empty one means recreate the
    // path as a symlink to that target, as the expected system arguments show.
    view.system = {{"/usr", ""}, {"/bin", "usr/bin"}, {"/etc/povray", ""}};
    view.readOnlyFolders = {"/h/Objects", "/h/Textures", "/h/Scenes/Shared"};
    view.readOnlyFiles = {"/elsewhere/tex.png", "/h/Scenes/a b.ini"};
    view.privateFolder = "/h/Scenes";
    view.writableFiles = {"/h/Scenes/Arbolith.tga"};
    view.discardedFiles = {"/h/Scenes/debug.out"};
    view.workingFolder = "/h/Scenes";

    struct Case {
        bool dieWithParent;
        bool display;
        Args expected;
    };
    const Args head = {"--unshare-all", "--new-session"};
    const Args system = {
        "--ro-bind", "/usr", "/usr", "--symlink", "usr/bin", "/bin", "--ro-bind", "/etc/povray",
        "/etc/povray", "--proc", "/proc", "--dev", "/dev", "--tmpfs", "/tmp", "--ro-bind-try",
        "/h/Objects", "/h/Objects", "--ro-bind-try", "/h/Textures", "/h/Textures", "--ro-bind-try",
        "/h/Scenes/Shared", "/h/Scenes/Shared",
        // the private Scenes folder covers what was bound inside it: again
        "--tmpfs", "/h/Scenes", "--ro-bind-try", "/h/Scenes/Shared", "/h/Scenes/Shared",
        "--ro-bind", "/elsewhere/tex.png", "/elsewhere/tex.png", "--ro-bind", "/h/Scenes/a b.ini",
        "/h/Scenes/a b.ini"};
    // Display binds appear only when displaySocket and displayAuthority are set. They land after
    // the read-only files and before the writable image.
    const Args display = {"--ro-bind", "/tmp/.X11-unix/X3", "/tmp/.X11-unix/X3",
                          "--ro-bind", "/run/user/auth",    "/run/user/auth"};
    // Writable files get a read-write --bind and discarded files are covered by /dev/null, both
    // after the private tmpfs. The program's own arguments follow "--" unchanged, with their
    // quotes kept.
    const Args tail = {"--bind",
                       "/h/Scenes/Arbolith.tga",
                       "/h/Scenes/Arbolith.tga",
                       "--dev-bind",
                       "/dev/null",
                       "/h/Scenes/debug.out",
                       "--remount-ro",
                       "/",
                       "--chdir",
                       "/h/Scenes",
                       "--",
                       "/usr/bin/povray",
                       "\"/h/Scenes/a b.ini\"",
                       "-D"};
    // Concatenates the parts in order, so each case states only which optional group it adds and
    // where.
    auto join = [](std::initializer_list<Args> parts) {
        Args all;
        for (const Args& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    // When --die-with-parent is set, it goes straight after the two namespace flags.
    const Case cases[] = {
        {false, false, join({head, system, tail})},
        {true, false, join({head, {"--die-with-parent"}, system, tail})},
        {false, true, join({head, system, display, tail})},
    };
    for (const Case& c : cases) {
        // Prints both flags so a failing case can be told apart.
        SCOPED_TRACE(::testing::Message() << c.dieWithParent << c.display);
        // Each case works on a fresh copy, so one case's flags never leak into the next.
        SandboxView v = view;
        v.dieWithParent = c.dieWithParent;
        if (c.display) {
            v.displaySocket = "/tmp/.X11-unix/X3";
            v.displayAuthority = "/run/user/auth";
        }
        EXPECT_EQ(BubblewrapArguments(v, "/usr/bin/povray", {"\"/h/Scenes/a b.ini\"", "-D"}),
                  c.expected);
    }
}

// A fake root with merged-/usr symlinks, a plain lib32 folder and unrelated files. SystemFolders
// should report only the known system entries, in the order expected: symlinks carry their link
// target, while real folders and files carry an empty one.
TEST(SystemFolders, KeepsFoldersAsBindsAndMergedUsrLinksAsLinks) {
    TempFolder root;
    const fs::path r = root.path();
    fs::create_directories(r / "usr/bin");
    fs::create_directories(r / "usr/lib64");
    fs::create_directories(r / "etc/povray/3.7");
    fs::create_directories(r / "lib32"); // a real folder on a system without merged /usr
    fs::create_symlink("usr/bin", r / "bin");
    fs::create_symlink("usr/lib64", r / "lib64");
    testing::WriteFileBytes((r / "etc/ld.so.cache").string(), "cache");
    // passwd and home/user exist to show that not everything under the root is exposed.
    testing::WriteFileBytes((r / "etc/passwd").string(), "not part of the view");
    fs::create_directories(r / "home/user");

    const std::vector<SystemEntry> expected = {{"/usr", ""},
                                               {"/bin", "usr/bin"},
                                               {"/lib32", ""},
                                               {"/lib64", "usr/lib64"},
                                               {"/etc/ld.so.cache", ""},
                                               {"/etc/povray", ""}};
    EXPECT_EQ(SystemFolders(r.string()), expected);
}

// Only a display name with no host, or with the unix host, gives a socket. The number before any
// screen suffix names the socket, so ":12.1" gives X12. A TCP host, an empty name, a missing
// number or trailing characters give an empty string.
TEST(LocalDisplaySocket, OnlyLocalDisplaysHaveASocket) {
    const std::pair<const char*, const char*> cases[] = {
        {":0", "/tmp/.X11-unix/X0"},
        {":12.1", "/tmp/.X11-unix/X12"},
        {"unix:3", "/tmp/.X11-unix/X3"},
        {"localhost:10.0", ""},
        {"otherhost:0", ""},
        {"", ""},
        {":", ""},
        {":1x", ""},
    };
    for (const auto& [display, socket] : cases) {
        EXPECT_EQ(LocalDisplaySocket(display), socket) << display;
    }
}

} // namespace
} // namespace arbolith

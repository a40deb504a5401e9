#pragma once
// The bubblewrap sandbox POV-Ray runs in. Scene files are a programming language that can open,
// read and write files, and object libraries come from anywhere; so POV-Ray sees only what it
// needs: the system it runs from, read-only; the program's own content folders, read-only; the
// Scenes folder, writable; a private /tmp; no network; and nothing else of the user's files.

#include <string>
#include <vector>

namespace arbolith {

// One entry of the system view: a folder or file bound read-only at its own path, or (with a
// link target) a symbolic link such as /bin -> usr/bin on a merged-/usr system.
struct SystemEntry {
    std::string path;
    std::string linkTarget;
    bool operator==(const SystemEntry&) const = default;
};

struct SandboxView {
    std::vector<SystemEntry> system;
    std::vector<std::string> readOnlyFolders; // bound when present
    std::vector<std::string> readOnlyFiles;   // exact paths, known to exist
    std::vector<std::string> writableFolders; // the Scenes folder
    std::string workingFolder;
    // Where the program waits for POV-Ray (the command line), POV-Ray ends with it.
    bool dieWithParent = false;
    // The local X server's socket and its authority file, so that POV-Ray's own render window
    // opens on the desktop; empty when POV-Ray runs without a display.
    std::string displaySocket;
    std::string displayAuthority;
};

// The bubblewrap arguments that run program with its arguments inside the view. Every POV-Ray
// process the program starts is wrapped by this list.
std::vector<std::string> BubblewrapArguments(const SandboxView& view, const std::string& program,
                                             const std::vector<std::string>& arguments);

// The system folders on this machine that POV-Ray runs from: /usr (with /bin, /lib ... as they
// are, folders or links), the dynamic linker's cache and POV-Ray's own /etc/povray.
std::vector<SystemEntry> SystemFolders(const std::string& root = "/");

// The X server socket named by a DISPLAY value (":0", ":1.0", "unix:0"), or "" for a display
// that is not a local socket (a host name, an empty value).
std::string LocalDisplaySocket(const std::string& display);

} // namespace arbolith

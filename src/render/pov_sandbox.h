#pragma once
// The bubblewrap sandbox POV-Ray runs in. Scene files are a programming language that can open,
// read and write files, and object libraries come from anywhere; so POV-Ray sees only what it
// needs: the system it runs from, read-only; the program's own content folders, read-only; in
// place of the Scenes folder a private, empty folder that holds the render's own files (its
// script and INI read-only, its image writable) and vanishes with it; a private /tmp; no
// network; and nothing else of the user's files. So a script can neither read the other files
// of the Scenes folder nor leave anything there (a povray.ini that later renders would read).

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
    // A private, empty folder mounted over this path (the Scenes folder); what POV-Ray writes
    // there other than its declared outputs is gone when it ends.
    std::string privateFolder;
    std::vector<std::string> writableFiles;  // the declared outputs, which exist beforehand
    std::vector<std::string> discardedFiles; // names in the private folder that lead to /dev/null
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

#pragma once
// What a sandboxed POV-Ray may see of one render: the program's folders, and the files its
// script names from elsewhere (a terrain texture or an include chosen outside the program
// folder), each bound read-only by its exact path and never by opening a whole folder.

#include "core/run_outcome.h"
#include "core/scene_state.h"
#include "render/pov_sandbox.h"

#include <string>
#include <string_view>
#include <vector>

namespace arbolith {

// The file names a POV-Ray script reads by name: those of #include lines and of image, font and
// density files (tga "…", png "…", ttf "…" …), in order of appearance and without repeats. Text
// after "//" is a comment.
std::vector<std::string> ScriptFileNames(std::string_view script);

// The same for a script file, read in pieces so that a script of millions of lines costs no more
// memory than one piece; empty when the file cannot be read.
std::vector<std::string> ScriptFileNamesOfFile(const std::string& path);

// The Input_File_Name of an INI text, or "".
std::string IniInputFile(std::string_view iniText);
// The value of a key (in lower case) of an INI text, without its quotes, or "".
std::string IniValue(std::string_view iniText, std::string_view lowerCaseKey);

// Of the files named (absolute, or relative to the working folder), those the sandbox binds by
// exact path: existing regular files with a POV-Ray script, include, image or font extension
// that lie outside every folder of the view. A file inside a folder but linked to a place
// outside it has its real path bound, so that the link resolves.
std::vector<std::string> ExactFileBinds(const std::vector<std::string>& names,
                                        const std::string& workingFolder,
                                        const std::vector<std::string>& viewFolders);

struct SandboxRun {
    std::string povray;   // the executable
    std::string iniPath;  // the INI file it renders
    bool waits = false;   // the program waits for it to end or may cancel it: it ends with bwrap
    bool display = false; // its render window may open on the user's X display
};

// The view of one POV-Ray run of the scene's program folder: the system read-only; Objects,
// Materials, Textures, Terrains and Queue read-only; over the Scenes folder a private, empty
// working folder; by exact path, read-only, the INI, its script and the files the script reads
// from outside those folders (the Scenes folder's included); writable, the INI's image.
SandboxView RenderSandboxView(const SceneState& scene, const SandboxRun& run);

// Creates the view's writable outputs that do not exist yet (empty), so that they can be bound.
// Fails with the errno report (Module "StartPOVRay") of the first that cannot be created.
RunOutcome CreateSandboxOutputs(const SandboxView& view);

// After a render that failed or was stopped: removes its image when it is empty (made for the
// sandbox and never written) and POV-Ray's state file beside it.
void RemoveRenderLeftovers(const std::string& imagePath);

// POV-Ray deletes its output file when it starts, so a cancelled or failed render would take the
// last finished image with it. Before the start the image is moved aside (an empty file keeps its
// place, for the sandbox to bind); returns where it went, "" when there was none.
std::string SetPreviousImageAside(const std::string& imagePath);
// When the render has ended: a finished one drops the previous image, any other puts it back.
void SettlePreviousImage(const std::string& imagePath, const std::string& asidePath, bool finished);

} // namespace arbolith

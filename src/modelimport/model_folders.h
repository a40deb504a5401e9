#pragma once
// The folders a model import may read from. Import runs outside the render sandbox, so a model
// file (a glTF buffer uri, an OBJ's mtllib, an MTL's texture) must not make it read or copy a
// private file: only the model's own folder and, when the user allows it, one more folder.

#include <string>
#include <vector>

namespace arbolith::modelimport {

class ReadableFolders {
  public:
    // The folder of modelPath, and extraFolder unless it is empty.
    ReadableFolders(const std::string& modelPath, const std::string& extraFolder);
    // No folder at all: a model read from memory may refer to no file.
    ReadableFolders() = default;

    // True when path (links resolved, ".." taken away) lies inside one of the folders.
    bool Allows(const std::string& path) const;

  private:
    std::vector<std::string> folders_; // canonical, each ending in "/"
};

// The path as the user should see it: absolute, without "." and ".." (links kept, as named).
std::string ShownPath(const std::string& path);

// "The model refers to <path> outside the model's folder ...", naming the option that allows it.
std::string OutsideFolderMessage(const std::string& path);

} // namespace arbolith::modelimport

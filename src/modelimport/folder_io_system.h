#pragma once
// The file access the model library gets while reading a model: files inside the readable
// folders only. Every other path it asks for (absolute, or ".." leading out, or a link out) is
// answered as missing and remembered, so that the import can refuse the model by name.

#include "modelimport/model_folders.h"

#include <assimp/DefaultIOSystem.h>

#include <string>

namespace arbolith::modelimport {

class FolderIOSystem : public Assimp::DefaultIOSystem {
  public:
    explicit FolderIOSystem(ReadableFolders folders) : folders_(std::move(folders)) {}

    bool Exists(const char* file) const override;
    Assimp::IOStream* Open(const char* file, const char* mode = "rb") override;

    // The first path refused, or "".
    const std::string& Refused() const { return refused_; }

  private:
    bool Allowed(const char* file) const;

    ReadableFolders folders_;
    mutable std::string refused_;
};

} // namespace arbolith::modelimport

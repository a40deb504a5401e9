#pragma once
// The table of functions the module arbolith_picture_reader.so (QImage's readers) gives
// ModulePictureLoader.

#include "core/picture_loader.h"

#include <string>

namespace arbolith {

constexpr const char* kPictureReaderModule = "arbolith_picture_reader.so";
// Raised whenever the table or a type passed through it changes.
constexpr int kPictureReaderInterface = 1;

struct PictureReaderFunctions {
    bool (*Load)(const std::string& path, PictureRaster& picture, std::string& error);
};

} // namespace arbolith

#pragma once
// The table of functions the module arbolith_model_reader.so gives the model reader.

#include "modelimport/model_reader.h"

namespace arbolith::modelimport {

constexpr const char* kModelReaderModule = "arbolith_model_reader.so";
// Raised whenever the table or a type passed through it changes.
constexpr int kModelReaderInterface = 1;

struct ModelReaderFunctions {
    bool (*Read)(const std::string& path, const ReadLimits& limits, Model& model,
                 std::string& error, std::string* outsidePath);
    bool (*ReadFromMemory)(std::span<const std::byte> bytes, const std::string& extension,
                           const ReadLimits& limits, Model& model, std::string& error);
    std::string (*FilePatterns)();
};

} // namespace arbolith::modelimport

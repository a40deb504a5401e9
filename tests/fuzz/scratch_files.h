#pragma once
// The whole-pipeline targets take paths: their input is written to a file in a folder of this
// process's own, where the scene targets also write their scripts.

#include <cstddef>
#include <cstdint>
#include <string>

namespace arbolith::fuzz {

// A folder made once per process under TMPDIR (or /tmp) and removed at exit.
const std::string& ScratchFolder();

// Writes the bytes to name inside the scratch folder (creating sub-folders) and returns the path.
std::string WriteScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size);

} // namespace arbolith::fuzz

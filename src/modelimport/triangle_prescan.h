#pragma once
// Counting the triangles a model file declares before the model library reads it. Text formats
// expand many times over in reading (a 48 MB OBJ of short face lines took 1.6 GB), so a model
// above the triangle limit is refused from a quick pass over the file instead.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace arbolith::modelimport {

// The triangles the file declares (OBJ faces, PLY faces, binary STL facets) in one pass that
// holds no more than a chunk of the file; nothing for a format that is not counted this way or
// a file that cannot be read (the reader then says why).
std::optional<std::uint64_t> DeclaredTriangles(const std::string& path);
// The same for a file's bytes in memory; extension (".obj", ...) names the format.
std::optional<std::uint64_t> DeclaredTriangles(std::span<const std::byte> bytes,
                                               const std::string& extension);

} // namespace arbolith::modelimport

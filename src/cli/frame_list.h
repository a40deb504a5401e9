#pragma once
// Frame lists such as "1-10,15,20-22" on the command line.

#include <cstddef>
#include <string>
#include <vector>

namespace arbolith::cli {

// Marks the listed frames of an animation of frameCount frames; a usage error for frames
// outside it or a malformed list.
std::vector<bool> SelectFrames(const std::string& list, std::size_t frameCount);

} // namespace arbolith::cli

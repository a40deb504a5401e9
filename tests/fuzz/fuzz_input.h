#pragma once
// The fuzzer's bytes as the readers take them.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace arbolith::fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline std::span<const std::byte> AsBytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const std::byte*>(data), size};
}

} // namespace arbolith::fuzz

/*
 * Builds Terragen terrain files byte by byte for tests. The constructor writes the 16-byte
 * identifier, chained calls append chunks in any order, and Bytes gives the result to write to
 * disk. Each Word chunk is a 4-byte tag, a 16-bit value and a zero pad, so chunks stay 4-byte
 * aligned. Eof pads before its tag when the elevations leave the size off a multiple of 4.
 */
#pragma once
// A tiny writer of Terragen terrain files for building test fixtures in code.

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

namespace arbolith::testing {

class TerWriter {
  public:
    TerWriter() : bytes_("TERRAGENTERRAIN ") {}

    TerWriter& Word(const char* tag, int value) {
        bytes_.append(tag, 4);
        Int16(value);
        Int16(0);
        return *this;
    }
    TerWriter& Scal(float x, float y, float z) {
        bytes_.append("SCAL", 4);
        Float(x);
        Float(y);
        Float(z);
        return *this;
    }
    TerWriter& Raw(const std::string& bytes) {
        bytes_ += bytes;
        return *this;
    }
    // ALTW with HeightScale, BaseHeight and points x points elevations e(x, y), x fastest.
    TerWriter& Altw(int heightScale, int baseHeight, int pointsX, int pointsY,
                    const std::function<int(int, int)>& e) {
        bytes_.append("ALTW", 4);
        Int16(heightScale);
        Int16(baseHeight);
        for (int y = 0; y < pointsY; ++y)
            for (int x = 0; x < pointsX; ++x) Int16(e(x, y));
        return *this;
    }
    TerWriter& Eof() {
        if ((bytes_.size() % 4) != 0) bytes_.append(4 - bytes_.size() % 4, '\0');
        bytes_.append("EOF ", 4);
        return *this;
    }
    const std::string& Bytes() const { return bytes_; }

  private:
    // Writes the low byte first and keeps only the low 16 bits of v, so negative values come out
    // in two's complement.
    void Int16(int v) {
        bytes_.push_back(static_cast<char>(v & 0xFF));
        bytes_.push_back(static_cast<char>((v >> 8) & 0xFF));
    }
    void Float(float f) {
        char b[4];
        // Copies the float's bytes in the machine's own byte order.
        std::memcpy(b, &f, 4);
        bytes_.append(b, 4);
    }
    std::string bytes_;
};

// A plain 257 x 257 file in Terragen's own layout.
inline TerWriter Terragen257(int heightScale, int baseHeight,
                             const std::function<int(int, int)>& e) {
    TerWriter w;
    w.Word("SIZE", 256).Word("XPTS", 257).Word("YPTS", 257).Scal(30, 30, 30);
    w.Raw(std::string("CRAD") + std::string("\0\0\xC7\x45", 4)).Word("CRVM", 0);
    // A 257 x 257 file runs 2 bytes past a multiple of 4 before Eof, which pads them.
    w.Altw(heightScale, baseHeight, 257, 257, e).Eof();
    return w;
}

} // namespace arbolith::testing

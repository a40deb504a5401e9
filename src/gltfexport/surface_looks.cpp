/*
 * Reduces a POV-Ray texture declaration to a flat surface look. DeclarationBody extracts the
 * braced body, and ChosenArms resolves its #if blocks for the season. The first quoted path after
 * image_map and the average of all rgb colours are then taken, and either one sets known.
 */
#include "gltfexport/surface_looks.h"

#include "gltfexport/pov_mesh_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace arbolith::gltf {

namespace {

// The body with one arm of each #if kept.
std::string ChosenArms(const std::string& body, bool autumn) {
    // Pairs each #if with the first #end after it, without nesting. The #if arm is kept only when
    // its line mentions Autumn and autumn is set; otherwise the #else arm is kept, or nothing. An
    // #if without a line end or #end stops the scan, and the rest is kept as it stands.
    std::string out;
    std::size_t at = 0;
    while (at < body.size()) {
        const std::size_t start = body.find("#if", at);
        if (start == std::string::npos) break;
        const std::size_t lineEnd = body.find('\n', start);
        const std::size_t otherwise = body.find("#else", start);
        const std::size_t end = body.find("#end", start);
        if (lineEnd == std::string::npos || end == std::string::npos) break;
        out += body.substr(at, start - at);
        const bool seasonal =
            body.substr(start, lineEnd - start).find("Autumn") != std::string::npos;
        const bool hasElse = otherwise != std::string::npos && otherwise < end;
        if (seasonal && autumn) {
            out += body.substr(lineEnd, (hasElse ? otherwise : end) - lineEnd);
        } else if (hasElse) {
            out += body.substr(otherwise + 5, end - otherwise - 5);
        }
        at = end + 4;
    }
    if (at < body.size()) out += body.substr(at);
    return out;
}

bool ReadNumber(const std::string& text, std::size_t& at, float& value) {
    // Commas are skipped along with blanks, so each vector component is read in turn;
    // std::from_chars does not accept a leading '+'.
    while (at < text.size() &&
           (std::isspace(static_cast<unsigned char>(text[at])) || text[at] == ','))
        ++at;
    const auto result = std::from_chars(text.data() + at, text.data() + text.size(), value);
    if (result.ec != std::errc()) return false;
    at = static_cast<std::size_t>(result.ptr - text.data());
    return true;
}

} // namespace

SurfaceLook LookOf(const std::string& text, const std::string& identifier, bool autumn) {
    SurfaceLook look;
    // An empty identifier, as for a texture written out in place, gives the look unchanged from
    // its default.
    if (identifier.empty()) return look;
    const std::string body = ChosenArms(DeclarationBody(text, identifier), autumn);
    if (body.empty()) return look;
    const std::size_t image = body.find("image_map");
    if (image != std::string::npos) {
        const std::size_t open = body.find('"', image);
        const std::size_t close = open == std::string::npos ? open : body.find('"', open + 1);
        if (close != std::string::npos) {
            look.imagePath = body.substr(open + 1, close - open - 1);
            look.known = true;
        }
    }
    float sum[3] = {0, 0, 0};
    int count = 0;
    // Every "rgb", "rgbf", "rgbt" or "rgbft" followed by '<' adds its first three numbers. For rgb
    // <1,0,0> and rgb <0,0.5,0> the average is (0.5, 0.25, 0), and each channel is clamped to 0 to
    // 1.
    for (std::size_t at = body.find("rgb"); at != std::string::npos;
         at = body.find("rgb", at + 3)) {
        std::size_t p = at + 3;
        while (p < body.size() && std::isalpha(static_cast<unsigned char>(body[p])))
            ++p; // rgbf, rgbt, rgbft
        while (p < body.size() && std::isspace(static_cast<unsigned char>(body[p]))) ++p;
        if (p >= body.size() || body[p] != '<') continue;
        ++p;
        float c[3];
        if (!ReadNumber(body, p, c[0]) || !ReadNumber(body, p, c[1]) || !ReadNumber(body, p, c[2]))
            continue;
        for (int i = 0; i < 3; ++i) sum[i] += c[i];
        ++count;
    }
    if (count > 0) {
        for (int i = 0; i < 3; ++i)
            look.colour[i] = std::min(1.0f, std::max(0.0f, sum[i] / static_cast<float>(count)));
        look.known = true;
    }
    return look;
}

} // namespace arbolith::gltf

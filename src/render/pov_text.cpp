/*
 * Turns numbers, vectors and colours into POV-Ray script text appended to a caller's string, and
 * also builds pass names and reads the local time. Every numeric Put first passes its value
 * through Check, which clears allFinite_ on the first infinity or NaN and never sets it back, so a
 * writer can test AllFinite once after writing everything.
 */
#include "render/pov_text.h"

#include "core/number_text.h"
#include "render/fast_number.h"

#include <cmath>
#include <ctime>

namespace arbolith {

namespace pov {

void ScriptText::Check(double value) {
    if (!std::isfinite(value)) allFinite_ = false;
}

void ScriptText::Put(SSingle n) {
    Check(n.value);
    AppendSingleForm(*out_, n.value, true);
}
void ScriptText::Put(SDouble n) {
    Check(n.value);
    AppendSForm(*out_, n.value);
}
void ScriptText::Put(PSingle n) {
    Check(n.value);
    AppendSingleForm(*out_, n.value, false);
}
void ScriptText::Put(PDouble n) {
    Check(n.value);
    AppendPForm(*out_, n.value);
}

// Writes x, then z, then y, each narrowed to float: program (1, 2, 3) becomes "<1,3,2>" in
// POV-Ray's y-up axes.
void ScriptText::Put(const Vector& v) {
    out_->push_back('<');
    Put(S(static_cast<float>(v.x)));
    out_->push_back(',');
    Put(S(static_cast<float>(v.z)));
    out_->push_back(',');
    Put(S(static_cast<float>(v.y)));
    out_->push_back('>');
}

// Each channel is scaled to 0..1 and then multiplied by factor: red 255 with factor 0.5 gives 0.5.
// extra is appended as it stands after blue.
void ScriptText::Put(const ColourOf& c) {
    const float f = c.factor;
    out_->append("< ");
    Put(S(f * static_cast<float>(RedOf(c.colour)) / 255.0f));
    out_->append(", ");
    Put(S(f * static_cast<float>(GreenOf(c.colour)) / 255.0f));
    out_->append(", ");
    Put(S(f * static_cast<float>(BlueOf(c.colour)) / 255.0f));
    out_->append(c.extra);
    out_->append(" >");
}

} // namespace pov

std::string ColourText(Colour colour, float factor, std::string_view extra) {
    std::string text;
    pov::ScriptText(text).Put(pov::Col(colour, factor, extra));
    return text;
}

std::string VectorText(double x, double y, double z) {
    std::string text;
    pov::ScriptText(text).Put(pov::Vec(x, y, z));
    return text;
}
std::string VectorText(const LockedVector& v) { return VectorText(v.X, v.Y, v.Z); }
std::string VectorText(const LockedVectorD& v) { return VectorText(v.X, v.Y, v.Z); }

std::string PassName(const SceneState& scene, std::int32_t frame) {
    std::string name = scene.POVFile;
    if (scene.CurrentRenderType == RenderType::Background) {
        name += "-R0";
    } else if (scene.CurrentRenderType != RenderType::POVRayOnly) {
        name += "-R" + std::to_string(CodeOf(scene.CurrentRenderType));
    }
    // A frame of -1 means no frame part. Other frames are zero-filled to four digits, and a
    // negative frame keeps its sign as a second dash: frame 7 gives "-0007", -5 gives "--0005" and
    // 12345 gives "-12345".
    if (frame != -1) {
        std::string digits = std::to_string(frame < 0 ? -frame : frame);
        if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
        name += "-";
        if (frame < 0) name += "-";
        name += digits;
    }
    return name;
}

std::tm LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return parts;
}

} // namespace arbolith

#pragma once
// Text of POV-Ray scripts: number forms, colours, vectors and pass names, appended straight into
// the writer's buffer. Every number goes through a finiteness check so that no "inf" or "nan"
// can reach a script unnoticed.

#include "core/records.h"
#include "core/scene_state.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace arbolith {

// "< " S(f*red/255) ", " S(f*green/255) ", " S(f*blue/255) extra " >", single precision.
std::string ColourText(Colour colour, float factor, std::string_view extra = {});
// "<" S(x) "," S(z) "," S(y) ">": program axes turned into POV-Ray's (y up).
std::string VectorText(double x, double y, double z);
std::string VectorText(const LockedVector& v);
std::string VectorText(const LockedVectorD& v);

// POVFile, "-R" and the render type unless 0 ("-R0" for the background), "-" and the
// zero-filled frame for animations.
std::string PassName(const SceneState& scene, std::int32_t frame);

namespace pov {

// Number tags for ScriptText: S/P forms, in single or double precision.
struct SSingle {
    float value;
};
struct SDouble {
    double value;
};
struct PSingle {
    float value;
};
struct PDouble {
    double value;
};
struct Vector {
    double x, y, z;
};
struct ColourOf {
    Colour colour;
    float factor;
    std::string_view extra;
};

inline SSingle S(float v) { return {v}; }
inline SDouble Sd(double v) { return {v}; }
inline PSingle P(float v) { return {v}; }
inline PDouble Pd(double v) { return {v}; }
inline Vector Vec(double x, double y, double z) { return {x, y, z}; }
inline Vector Vec(const LockedVector& v) { return {v.X, v.Y, v.Z}; }
inline Vector Vec(const LockedVectorD& v) { return {v.X, v.Y, v.Z}; }
inline ColourOf Col(Colour c, float f, std::string_view extra = {}) { return {c, f, extra}; }

// Appends script text to a string; Line() ends with CR LF.
class ScriptText {
  public:
    explicit ScriptText(std::string& out) : out_(&out) {}

    template <typename... Parts> void Line(const Parts&... parts) {
        (Put(parts), ...);
        out_->append("\r\n");
    }
    template <typename... Parts> void Append(const Parts&... parts) { (Put(parts), ...); }
    void Blank(int count = 1) {
        for (int i = 0; i < count; ++i) out_->append("\r\n");
    }

    // False once any number written was infinite or not a number.
    bool AllFinite() const { return allFinite_; }
    std::string& Out() { return *out_; }

    void Put(std::string_view text) { out_->append(text); }
    void Put(const char* text) { out_->append(text); }
    void Put(char c) { out_->push_back(c); }
    void Put(SSingle n);
    void Put(SDouble n);
    void Put(PSingle n);
    void Put(PDouble n);
    void Put(const Vector& v);
    void Put(const ColourOf& c);

  private:
    void Check(double value);
    std::string* out_;
    bool allFinite_ = true;
};

} // namespace pov
} // namespace arbolith

/*
 * Writes the POV-Ray include text for a boulder, and builds the file name and declared names that
 * the library entry also uses. WriteBoulderInclude emits one #declare per level. Each blob level
 * starts from a unit sphere and adds the spheres that SphereInLevel keeps for that level.
 * WriteSphereLine writes each of those spheres, with its centre taken from SphereCentre.
 */
#include "boulders/boulder_include.h"

#include "core/number_text.h"
#include "core/text_file.h"

namespace arbolith {
namespace {

void WriteSphereLine(TextFileWriter& out, const BoulderSphere& sphere) {
    const BoulderPoint centre = SphereCentre(sphere);
    // The line is assembled piece by piece in the writer's buffer and finished by out.Line(). Its
    // fields are the centre, then radius, then strength.
    std::string& line = out.Buffer();
    line.append("    sphere { <");
    AppendSForm(line, centre.X);
    line.append(", ");
    AppendSForm(line, centre.Y);
    line.append(", ");
    AppendSForm(line, centre.Z);
    line.append(" >, ");
    AppendSForm(line, sphere.Radius);
    line.append(", ");
    AppendSForm(line, sphere.Strength);
    line.append(" }");
    out.Line();
}

} // namespace

std::string BoulderFileName(const std::string& name) { return "rock_" + name + ".inc"; }

std::string BoulderLevelName(const std::string& name, int level) {
    return "obj_" + name + "_main_L" + std::to_string(level);
}

void WriteBoulderInclude(TextFileWriter& out, const std::string& name,
                         const std::vector<BoulderSphere>& spheres) {
    for (int level = 1; level <= kBoulderLevels; ++level) {
        out.Line("#declare " + BoulderLevelName(name, level) + " =");
        // The last level ignores the spheres altogether and declares a sphere of radius 0.5.
        if (level == kBoulderLevels) {
            out.Line("  sphere { <0,0,0>, 0.5 }");
        } else {
            out.Line("  blob {");
            out.Line("    threshold 0.5");
            // A base sphere of strength 1 against threshold 0.5 gives the rock its body. The
            // random spheres add lumps to it or cut dimples into it.
            out.Line("    sphere { <0,0,0>, 1, 1 }");
            for (const BoulderSphere& sphere : spheres) {
                if (SphereInLevel(sphere, level)) WriteSphereLine(out, sphere);
            }
            out.Line("      }");
        }
        // A blank line separates consecutive declarations.
        out.Line();
    }
}

} // namespace arbolith

#pragma once
// The POV-Ray include of an imported model: one mesh2 per level of detail with its materials,
// and a red twin of each level for the mask passes. Both come from one macro per level, so the
// triangles are written once.

#include "modelimport/model_data.h"

#include <string>
#include <vector>

namespace arbolith::modelimport {

struct IncludeDescription {
    std::string prefix; // POV-Ray identifier prefix, e.g. obj_oak; levels are prefix_L1 ...
    std::string title;  // the first comment line
    // Per model texture: the path POV-Ray reads it from and its image_map keyword ("png",
    // "jpeg" ...); an empty path means the material's base colour is used instead.
    std::vector<std::string> texturePaths;
    std::vector<std::string> textureKinds;
};

// The identifier of level k (1-based) and of its red twin.
std::string LevelName(const std::string& prefix, int level);
std::string MaskName(const std::string& prefix, int level);

// Appends the include text to out through flush, which is called whenever out has grown large
// (and may empty it), so that a model of millions of triangles is not held as text at once.
class TextSink {
  public:
    virtual ~TextSink() = default;
    virtual void Grown(std::string& out) = 0;
};

void WriteModelInclude(const std::vector<Model>& levels, const IncludeDescription& description,
                       std::string& out, TextSink* sink = nullptr);

// The image_map keyword POV-Ray 3.7 reads a picture with, from its file extension; "" when
// POV-Ray cannot read that kind of picture.
std::string ImageMapKind(const std::string& extension);

} // namespace arbolith::modelimport

#pragma once
// The glTF meshes of library objects: each component's mesh2 read once from its include, with
// the library transform and the materials it names; objects without a mesh as their bounding box.

#include "core/error_report.h"
#include "core/scene_state.h"
#include "gltfexport/gltf_document.h"
#include "gltfexport/pov_mesh_reader.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace arbolith::gltf {

class ObjectMeshes {
  public:
    ObjectMeshes(const SceneState& scene, Document& document, double metresPerUnit);

    // Reads what the components (0-based indices) of library object libraryIndex (1-based)
    // need, once per object. A failure names the include that could not be read.
    std::optional<ErrorReport> Prepare(std::int32_t libraryIndex,
                                       const std::vector<std::size_t>& components);
    // Whether the object is written as its bounding box (a component without a mesh2).
    bool IsBox(std::int32_t libraryIndex) const { return boxes_.count(libraryIndex) > 0; }
    // The glTF mesh of a component (the box mesh for a box object), built on first use.
    std::optional<int> MeshOf(std::int32_t libraryIndex, std::size_t component,
                              std::optional<ErrorReport>& failure);
    // Names of the box objects in the order they were met.
    const std::vector<std::string>& BoxObjects() const { return boxNames_; }

  private:
    struct Include {
        std::string text; // without comments
        std::map<std::string, PovMesh> meshes;
    };
    const Include* ReadInclude(const std::string& path, std::optional<ErrorReport>& failure);
    int BuildMesh(std::int32_t libraryIndex, std::size_t component, const PovMesh& mesh,
                  const Include& include, std::optional<ErrorReport>& failure);
    int BoxMesh(std::int32_t libraryIndex);
    int MaterialFor(const Include& include, const std::string& identifier,
                    std::optional<ErrorReport>& failure);
    int GreyMaterial();

    const SceneState& scene_;
    Document& document_;
    double metresPerUnit_;
    std::map<std::string, Include> includes_;
    std::map<std::int32_t, bool> prepared_;
    std::map<std::int32_t, bool> boxes_;
    std::vector<std::string> boxNames_;
    std::map<std::pair<std::int32_t, std::size_t>, int> meshes_;
    std::map<std::pair<const Include*, std::string>, int> materials_;
    int grey_ = -1;
};

} // namespace arbolith::gltf

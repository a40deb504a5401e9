/*
 * Turns library objects into glTF meshes in a shared Document. Prepare decides once per library
 * object whether the object is written as its bounding box: when it has no components, names no
 * file, or its include file lacks the named mesh. MeshOf then builds or reuses a mesh per object
 * and component, through BuildMesh or BoxMesh. Prepare must run first, because MeshOf looks up
 * mesh names that only Prepare has checked. Include files are read once and cached by path.
 * Materials are cached per include and identifier, and a single grey material is shared by all
 * surfaces without a look of their own.
 */
#include "gltfexport/object_meshes.h"

#include "gltfexport/scene_axes.h"
#include "gltfexport/surface_looks.h"

#include <cerrno>
#include <cmath>
#include <fstream>
#include <sstream>

namespace arbolith::gltf {

namespace {

constexpr const char* kModule = "glTF Export";
constexpr const char* kBlank = "<Blank>";

bool ReadWholeFile(const std::string& path, std::string& bytes, int& error) {
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // When the stream fails but sets no errno, ENOENT (open) or EIO (read) is reported
        // instead.
        error = errno != 0 ? errno : ENOENT;
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        error = errno != 0 ? errno : EIO;
        return false;
    }
    bytes = buffer.str();
    return true;
}

std::string LowerExtension(const std::string& path) {
    // For example, "Bark.JPG" gives "jpg". A name without a dot gives an empty string.
    const std::size_t dot = path.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// The library transform in POV-Ray axes: the object's vectors are written with y and z swapped.
struct LibraryTransform {
    Vec3 scale;
    Mat3 rotation;
    Vec3 translate;
};

LibraryTransform TransformOf(const LibraryObject& object) {
    // Scale, rotation angles and translation all swap their Y and Z, putting them in POV-Ray
    // order.
    return {{object.Scale.X, object.Scale.Z, object.Scale.Y},
            PovRotation(object.Rotate.X, object.Rotate.Z, object.Rotate.Y),
            {object.Translate.X, object.Translate.Z, object.Translate.Y}};
}

Vec3 Normalised(const Vec3& v) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero or NaN length gives a fixed unit vector instead of dividing by zero.
    if (!(length > 0)) return {0, 1, 0};
    return {v[0] / length, v[1] / length, v[2] / length};
}

} // namespace

ObjectMeshes::ObjectMeshes(const SceneState& scene, Document& document, double metresPerUnit)
    : scene_(scene), document_(document), metresPerUnit_(metresPerUnit) {}

const ObjectMeshes::Include* ObjectMeshes::ReadInclude(const std::string& path,
                                                       std::optional<ErrorReport>& failure) {
    const auto found = includes_.find(path);
    // A cached include is returned without touching the disk again.
    if (found != includes_.end()) return &found->second;
    std::string bytes;
    int error = 0;
    if (!ReadWholeFile(path, bytes, error)) {
        ErrorReport report = ErrnoReport(error, kModule, path);
        report.description = "Cannot read the include file " + path + ": " + report.description;
        failure = report;
        return nullptr;
    }
    Include include;
    // The mesh declarations and the comment-free text are kept, so later lookups of meshes and
    // surface looks work on parsed text.
    include.meshes = ReadMeshDeclarations(bytes);
    include.text = WithoutComments(bytes);
    return &includes_.emplace(path, std::move(include)).first->second;
}

std::optional<ErrorReport> ObjectMeshes::Prepare(std::int32_t libraryIndex,
                                                 const std::vector<std::size_t>& components) {
    // Only the first call for a library index counts. The component lists of later calls are
    // ignored.
    if (prepared_.count(libraryIndex)) return std::nullopt;
    prepared_[libraryIndex] = true;
    const LibraryObject& object = Element(scene_.Library, libraryIndex);
    bool box = object.Components.empty();
    for (std::size_t c : components) {
        const LibraryComponent& component = object.Components.at(c);
        // An empty file name or the blank marker means there is no mesh, so the object becomes a
        // box.
        if (component.POVObjFile.empty() || component.POVObjFile == kBlank) {
            box = true;
            continue;
        }
        std::optional<ErrorReport> failure;
        const Include* include = ReadInclude(scene_.ObjectsFolder + component.POVObjFile, failure);
        if (!include) {
            // Adds the object's name so the report says which object needed the file.
            failure->description += " (object \"" + object.Name + "\")";
            return failure;
        }
        // A missing mesh name also makes the object a box. This is what keeps the at() lookup in
        // MeshOf from failing.
        if (!include->meshes.count(component.POVName)) box = true;
    }
    if (box) {
        // One component without a mesh turns the whole object into a box, including components
        // that do have meshes.
        boxes_[libraryIndex] = true;
        boxNames_.push_back(object.Name);
    }
    return std::nullopt;
}

std::optional<int> ObjectMeshes::MeshOf(std::int32_t libraryIndex, std::size_t component,
                                        std::optional<ErrorReport>& failure) {
    // All components of a box share one mesh, stored under component 0.
    if (IsBox(libraryIndex)) component = 0;
    const auto key = std::make_pair(libraryIndex, component);
    const auto found = meshes_.find(key);
    if (found != meshes_.end()) return found->second;
    int mesh;
    if (IsBox(libraryIndex)) {
        mesh = BoxMesh(libraryIndex);
    } else {
        const LibraryComponent& part =
            Element(scene_.Library, libraryIndex).Components.at(component);
        const Include* include = ReadInclude(scene_.ObjectsFolder + part.POVObjFile, failure);
        if (!include) return std::nullopt;
        mesh =
            BuildMesh(libraryIndex, component, include->meshes.at(part.POVName), *include, failure);
        // A failure in BuildMesh, such as an unreadable texture, is not cached, and the error goes
        // back to Copies.
        if (failure) return std::nullopt;
    }
    meshes_[key] = mesh;
    return mesh;
}

int ObjectMeshes::GreyMaterial() {
    // Made once, when first needed: mid grey, roughness 0.8, double-sided.
    if (grey_ < 0) {
        const float grey[3] = {0.5f, 0.5f, 0.5f};
        grey_ = document_.AddMaterial("Neutral grey", grey, 0.8, -1, true);
    }
    return grey_;
}

int ObjectMeshes::MaterialFor(const Include& include, const std::string& identifier,
                              std::optional<ErrorReport>& failure) {
    // The include's address is part of the key, so the same identifier in two include files yields
    // two materials.
    const auto key = std::make_pair(&include, identifier);
    const auto found = materials_.find(key);
    if (found != materials_.end()) return found->second;
    const SurfaceLook look =
        LookOf(include.text, identifier, scene_.Season == SeasonOfYear::Autumn);
    int material = GreyMaterial();
    // A look that is not known keeps the grey material.
    if (look.known) {
        int texture = -1;
        const std::string extension = LowerExtension(look.imagePath);
        // Only PNG and JPEG pictures are embedded. Any other image leaves a plain colour material
        // without a texture.
        if (!look.imagePath.empty() &&
            (extension == "png" || extension == "jpg" || extension == "jpeg")) {
            std::string bytes;
            int error = 0;
            if (!ReadWholeFile(look.imagePath, bytes, error)) {
                ErrorReport report = ErrnoReport(error, kModule, look.imagePath);
                report.description =
                    "Cannot read the texture picture " + look.imagePath + ": " + report.description;
                failure = report;
                // The grey index is returned, but failure is set and nothing is cached. Callers
                // check failure.
                return material;
            }
            texture = document_.AddPicture(identifier, bytes,
                                           extension == "png" ? "image/png" : "image/jpeg");
        }
        const float white[3] = {1, 1, 1};
        // glTF multiplies the base colour with the texture, so white leaves the picture untinted.
        material = document_.AddMaterial(identifier, texture >= 0 ? white : look.colour.data(), 0.8,
                                         texture, true);
    }
    materials_[key] = material;
    return material;
}

int ObjectMeshes::BuildMesh(std::int32_t libraryIndex, std::size_t component, const PovMesh& mesh,
                            const Include& include, std::optional<ErrorReport>& failure) {
    const LibraryObject& object = Element(scene_.Library, libraryIndex);
    const LibraryComponent& part = object.Components.at(component);
    const LibraryTransform transform = TransformOf(object);
    const std::size_t vertices = mesh.positions.size() / 3;
    // Normals are divided by the scale below, so a zero scale on any axis drops them instead of
    // dividing by zero.
    const bool withNormals = !mesh.normals.empty() && transform.scale[0] != 0 &&
                             transform.scale[1] != 0 && transform.scale[2] != 0;

    std::vector<float> positions(vertices * 3), normals, uvs;
    if (withNormals) normals.resize(vertices * 3);
    for (std::size_t v = 0; v < vertices; ++v) {
        Vec3 p = {mesh.positions[v * 3], mesh.positions[v * 3 + 1], mesh.positions[v * 3 + 2]};
        // The order is: scale, then rotate, then translate, then convert to glTF axes and metres.
        for (int i = 0; i < 3; ++i) p[i] *= transform.scale[i];
        p = Apply(transform.rotation, p);
        for (int i = 0; i < 3; ++i) p[i] += transform.translate[i];
        const Vec3 g = ToGltfPoint(p, metresPerUnit_);
        for (int i = 0; i < 3; ++i) positions[v * 3 + i] = static_cast<float>(g[i]);
        if (withNormals) {
            Vec3 n = {mesh.normals[v * 3], mesh.normals[v * 3 + 1], mesh.normals[v * 3 + 2]};
            // Dividing by the scale keeps normals perpendicular under uneven scaling. For example,
            // scale (2, 1, 1) turns normal (1, 1, 0) into (0.5, 1, 0) before normalising.
            for (int i = 0; i < 3; ++i) n[i] /= transform.scale[i];
            n = Normalised(ToGltfDirection(Apply(transform.rotation, n)));
            for (int i = 0; i < 3; ++i) normals[v * 3 + i] = static_cast<float>(n[i]);
        }
    }
    if (!mesh.uvs.empty()) {
        uvs.resize(vertices * 2);
        for (std::size_t v = 0; v < vertices; ++v) {
            uvs[v * 2] = mesh.uvs[v * 2];
            // For example, v = 0.25 becomes 0.75.
            uvs[v * 2 + 1] = 1.0f - mesh.uvs[v * 2 + 1]; // glTF counts v from the top
        }
    }

    // Triangles grouped by texture. The z turn mirrors every triangle, so each is wound so that
    // its face agrees with its vertex normals (counter-clockwise seen from the front).
    const std::size_t textureCount = std::max<std::size_t>(1, mesh.textures.size());
    // There is at least one group, so faces with texture 0 have a group even when the mesh lists
    // no textures.
    std::vector<std::vector<std::uint32_t>> groups(textureCount);
    for (std::size_t f = 0; f < mesh.faceTexture.size(); ++f) {
        std::uint32_t a = mesh.indices[f * 3], b = mesh.indices[f * 3 + 1],
                      c = mesh.indices[f * 3 + 2];
        // Without normals there is nothing to compare against, so every triangle is flipped to
        // undo the mirroring.
        bool flip = true;
        if (withNormals) {
            const float* pa = &positions[a * 3];
            const float* pb = &positions[b * 3];
            const float* pc = &positions[c * 3];
            const double e1[3] = {pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]};
            const double e2[3] = {pc[0] - pa[0], pc[1] - pa[1], pc[2] - pa[2]};
            const double face[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                    e1[0] * e2[1] - e1[1] * e2[0]};
            double agreement = 0;
            for (std::uint32_t corner : {a, b, c})
                for (int i = 0; i < 3; ++i) agreement += face[i] * normals[corner * 3 + i];
            // Adds up the face normal's dot product with the three vertex normals. A negative sum
            // means the winding faces away from them, so b and c swap.
            flip = agreement < 0;
        }
        if (flip) std::swap(b, c);
        groups[mesh.faceTexture[f]].insert(groups[mesh.faceTexture[f]].end(), {a, b, c});
    }

    tinygltf::Mesh gltfMesh;
    gltfMesh.name = part.Component.empty() ? part.POVName : part.Component;
    // Only positions get min and max, which glTF requires on POSITION.
    const int position = document_.AddFloats(positions, 3, TINYGLTF_TARGET_ARRAY_BUFFER, true);
    const int normal =
        withNormals ? document_.AddFloats(normals, 3, TINYGLTF_TARGET_ARRAY_BUFFER, false) : -1;
    const int uv =
        uvs.empty() ? -1 : document_.AddFloats(uvs, 2, TINYGLTF_TARGET_ARRAY_BUFFER, false);
    // A material file counts only when the part does not use its own materials and names a file
    // that is not blank.
    const bool sceneMaterial =
        !IsSet(part.UseOwnMaterials) && !part.POVMatFile.empty() && part.POVMatFile != kBlank;
    for (std::size_t t = 0; t < groups.size(); ++t) {
        if (groups[t].empty()) continue;
        tinygltf::Primitive primitive;
        primitive.mode = TINYGLTF_MODE_TRIANGLES;
        primitive.attributes["POSITION"] = position;
        if (normal >= 0) primitive.attributes["NORMAL"] = normal;
        primitive.indices = document_.AddIndices(groups[t]);
        // Materials are chosen in this order: a texture named in the mesh, then the part's
        // material file, then grey.
        if (!mesh.textures.empty()) {
            primitive.material = MaterialFor(include, mesh.textures[t], failure);
        } else if (sceneMaterial) {
            const Include* materials =
                ReadInclude(scene_.MaterialsFolder + part.POVMatFile, failure);
            if (!materials) return -1;
            primitive.material = MaterialFor(*materials, part.POVMatName, failure);
        } else {
            primitive.material = GreyMaterial();
        }
        if (failure) return -1;
        const auto& material =
            document_.model().materials[static_cast<std::size_t>(primitive.material)];
        // Texture coordinates are attached only when the chosen material actually has a texture.
        if (uv >= 0 && material.pbrMetallicRoughness.baseColorTexture.index >= 0)
            primitive.attributes["TEXCOORD_0"] = uv;
        gltfMesh.primitives.push_back(primitive);
    }
    document_.model().meshes.push_back(gltfMesh);
    return static_cast<int>(document_.model().meshes.size() - 1);
}

int ObjectMeshes::BoxMesh(std::int32_t libraryIndex) {
    const LibraryObject& object = Element(scene_.Library, libraryIndex);
    // The library keeps its box in the program's axes (z up); POV-Ray's are x, z, y.
    const Vec3 centre = {object.BBoxO.X, object.BBoxO.Z, object.BBoxO.Y};
    const Vec3 half = {object.BBox.X / 2.0, object.BBox.Z / 2.0, object.BBox.Y / 2.0};
    std::vector<float> positions, normals;
    std::vector<std::uint32_t> indices;
    for (int axis = 0; axis < 3; ++axis) {
        for (int side : {-1, 1}) {
            // u and w are the two other axes, taken in cyclic order after axis.
            const int u = (axis + 1) % 3, w = (axis + 2) % 3;
            const auto base = static_cast<std::uint32_t>(positions.size() / 3);
            // The four corners run round the face in order, so two triangles (0, 1, 2) and (0, 2,
            // 3) cover it.
            const double corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& corner : corners) {
                Vec3 p{};
                p[axis] = centre[axis] + side * half[axis];
                p[u] = centre[u] + corner[0] * half[u];
                p[w] = centre[w] + corner[1] * half[w];
                Vec3 n{0, 0, 0};
                n[axis] = side;
                const Vec3 g = ToGltfPoint(p, metresPerUnit_);
                const Vec3 gn = ToGltfDirection(n);
                for (int i = 0; i < 3; ++i) {
                    positions.push_back(static_cast<float>(g[i]));
                    normals.push_back(static_cast<float>(gn[i]));
                }
            }
            // (u, w, axis) is right-handed in POV-Ray's numbers; the z turn makes it left-handed,
            // so the outward faces run the other way round.
            const bool reverse = side > 0;
            if (reverse) {
                indices.insert(indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
            } else {
                indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
        }
    }
    // AddTriangles writes the positions with bounds and the normals, and leaves the material for
    // the next line.
    tinygltf::Primitive primitive = document_.AddTriangles(positions, normals, indices);
    primitive.material = GreyMaterial();
    tinygltf::Mesh mesh;
    mesh.name = object.Name + " (bounding box)";
    mesh.primitives.push_back(primitive);
    document_.model().meshes.push_back(mesh);
    return static_cast<int>(document_.model().meshes.size() - 1);
}

} // namespace arbolith::gltf

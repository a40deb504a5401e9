/*
 * Reads a 3D model, from a file or from bytes in memory, through assimp into a Model made of one
 * part per material, within the given ReadLimits. ReadFile and ReadBytes check the byte size and
 * any declared triangle count before assimp runs. BuildModel then reads the scene while a
 * FolderIOSystem restricts file access. It counts the triangles that the node tree places before
 * any post-processing multiplies them, then triangulates, generates normals and pre-transforms.
 * Meshes of one material are merged into one part and its identical vertices joined, and textures
 * are resolved only for used materials that have uvs. The public Assimp functions turn the result
 * into a RunOutcome, whose failure carries the message and kErrorBadFormat.
 */
#include "modelimport/assimp_model_reader.h"

#include "core/regular_file.h"
#include "core/text_case.h"
#include "modelimport/folder_io_system.h"
#include "modelimport/triangle_prescan.h"
#include "modelimport/vertex_join.h"

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace arbolith::modelimport {

namespace {

namespace fs = std::filesystem;

void ReadColour(const aiMaterial& source, ModelMaterial& material) {
    aiColor4D colour;
    if (source.Get(AI_MATKEY_BASE_COLOR, colour) == AI_SUCCESS ||
        source.Get(AI_MATKEY_COLOR_DIFFUSE, colour) == AI_SUCCESS) {
        material.colour[0] = std::clamp(colour.r, 0.0f, 1.0f);
        material.colour[1] = std::clamp(colour.g, 0.0f, 1.0f);
        material.colour[2] = std::clamp(colour.b, 0.0f, 1.0f);
    }
}

// Texture paths in model files are often written on another system: try the path as given,
// relative to the model, then the bare file name next to the model. A path given outside the
// readable folders is used only through that bare name; when only the outside file exists it
// lands in refused.
std::string FindTextureFile(const fs::path& modelFolder, const ReadableFolders& folders,
                            std::string written, std::string& refused) {
    // Backslashes become slashes, so a path such as "tex\bark.png" written on Windows splits into
    // a folder and a file name here.
    std::replace(written.begin(), written.end(), '\\', '/');
    const fs::path given(written);
    const fs::path asGiven = given.is_absolute() ? given : modelFolder / given;
    std::error_code ec;
    const bool outside = !folders.Allows(asGiven.string());
    // CheckRegularFile yields no problem when the file is a readable regular file, hence the
    // negation.
    if (!outside && !CheckRegularFile(asGiven.string())) return asGiven.string();
    const fs::path beside = modelFolder / given.filename();
    // Example: "/elsewhere/tex/bark.png" lies outside the readable folders, so only
    // modelFolder/bark.png is tried.
    if (!given.filename().empty() && !CheckRegularFile(beside.string())) return beside.string();
    // Only an outside file that really exists is recorded, and only the first one. A missing
    // outside file is merely reported as not found.
    if (outside && fs::exists(asGiven, ec) && refused.empty()) refused = asGiven.string();
    return {};
}

// Returns the index of the new entry in model.textures, or -1 when the material keeps its plain
// colour. The base colour texture is preferred over the diffuse one.
int ReadTexture(const aiScene& scene, const aiMaterial& source, const fs::path& modelFolder,
                const ReadableFolders& folders, Model& model, std::string& refused) {
    aiString written;
    if (source.GetTexture(aiTextureType_BASE_COLOR, 0, &written) != AI_SUCCESS &&
        source.GetTexture(aiTextureType_DIFFUSE, 0, &written) != AI_SUCCESS) {
        return -1;
    }
    ModelTexture texture;
    if (const aiTexture* embedded = scene.GetEmbeddedTexture(written.C_Str())) {
        // A non-zero height means raw texels. A height of 0 marks a compressed image whose byte
        // count is mWidth, which is the case copied below.
        if (embedded->mHeight != 0) {
            model.warnings.push_back("The uncompressed embedded texture " +
                                     std::string(written.C_Str()) +
                                     " is not supported; its base colour is used instead.");
            return -1;
        }
        texture.embeddedBytes.assign(reinterpret_cast<const char*>(embedded->pcData),
                                     embedded->mWidth);
        texture.extension = LowerAscii(embedded->achFormatHint);
    } else {
        texture.sourcePath = FindTextureFile(modelFolder, folders, written.C_Str(), refused);
        // A refused path ends the search here, and BuildModel then refuses the whole model.
        if (!refused.empty()) return -1;
        if (texture.sourcePath.empty()) {
            model.warnings.push_back("The texture " + std::string(written.C_Str()) +
                                     " was not found; its base colour is used instead.");
            return -1;
        }
        texture.extension = LowerAscii(fs::path(texture.sourcePath).extension().string());
        // The leading dot is dropped, so ".PNG" becomes "png".
        if (!texture.extension.empty()) texture.extension.erase(0, 1);
    }
    model.textures.push_back(std::move(texture));
    return static_cast<int>(model.textures.size()) - 1;
}

// Appends to the part rather than replacing it, so several meshes of one material share it.
// Indices are shifted by base: with 100 vertices already in the part, face (0, 1, 2) is stored as
// 100, 101, 102.
void ReadMesh(const aiMesh& mesh, ModelPart& part) {
    const std::size_t base = part.VertexCount();
    const bool hasUv = mesh.HasTextureCoords(0);
    const bool hasColour = mesh.HasVertexColors(0);
    for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
        const aiVector3D& p = mesh.mVertices[v];
        const aiVector3D n = mesh.HasNormals() ? mesh.mNormals[v] : aiVector3D(0, 1, 0);
        part.positions.insert(part.positions.end(), {p.x, p.y, p.z});
        part.normals.insert(part.normals.end(), {n.x, n.y, n.z});
        // Only the first uv channel is read, and only u and v. Vertex colours below likewise lose
        // their alpha.
        if (hasUv) {
            part.uvs.insert(part.uvs.end(),
                            {mesh.mTextureCoords[0][v].x, mesh.mTextureCoords[0][v].y});
        }
        if (hasColour) {
            const aiColor4D& c = mesh.mColors[0][v];
            part.colours.insert(part.colours.end(), {c.r, c.g, c.b});
        }
    }
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        // Indices are checked here rather than by assimp's whole-scene validation, which costs
        // a second on a model of a million triangles.
        if (face.mNumIndices != 3 || face.mIndices[0] >= mesh.mNumVertices ||
            face.mIndices[1] >= mesh.mNumVertices || face.mIndices[2] >= mesh.mNumVertices) {
            continue;
        }
        for (unsigned k = 0; k < 3; ++k) {
            part.indices.push_back(static_cast<std::uint32_t>(base + face.mIndices[k]));
        }
    }
}

// Parts of one material joined from meshes that differ in uvs or colours keep only what all of
// them have, so that the parallel arrays stay parallel.
void KeepCommonAttributes(ModelPart& part, bool allUv, bool allColour) {
    // Example: one mesh of 100 vertices with uvs and one of 50 without would leave 200 uv floats
    // for 150 vertices, so the uvs are dropped.
    if (!allUv) part.uvs.clear();
    if (!allColour) part.colours.clear();
}

// Triangles the meshes will hold once every node's meshes are placed (as the pre-transform step
// does, one copy per reference), stopping once above limit.
std::uint64_t PlacedTriangles(const aiScene& scene, const aiNode& node, std::uint64_t limit,
                              std::uint64_t sofar = 0, int depth = 0) {
    if (depth > 1000) return limit + 1; // no model nests this deep; a loop or a bomb
    for (unsigned i = 0; i < node.mNumMeshes && sofar <= limit; ++i) {
        // A node may name a mesh index outside the scene's meshes; it is skipped.
        if (node.mMeshes[i] >= scene.mNumMeshes) continue;
        const aiMesh& mesh = *scene.mMeshes[node.mMeshes[i]];
        for (unsigned f = 0; f < mesh.mNumFaces && sofar <= limit; ++f) {
            const unsigned corners = mesh.mFaces[f].mNumIndices;
            // A polygon of n corners becomes n - 2 triangles, so a quad counts 2. Points and lines
            // count none.
            if (corners >= 3) sofar += corners - 2;
        }
    }
    for (unsigned c = 0; c < node.mNumChildren && sofar <= limit; ++c) {
        // A node reached through several parents is counted once per path, as the pre-transform
        // step copies it once per path. The loop conditions stop the walk as soon as the limit is
        // passed.
        if (node.mChildren[c])
            sofar = PlacedTriangles(scene, *node.mChildren[c], limit, sofar, depth + 1);
    }
    return sofar;
}

// Fills in the message and returns false, so that callers can write "return Refuse(...)".
bool Refuse(std::string& error, const std::string& text) {
    error = text;
    return false;
}

// Everything after the importer was set up: reads through read (ReadFile or ReadFileFromMemory),
// refuses a model above the limits and joins its meshes per material.
template <typename ReadScene>
bool BuildModel(Assimp::Importer& importer, FolderIOSystem* io, ReadScene read,
                const ReadableFolders& folders, const fs::path& folder, const ReadLimits& limits,
                Model& model, std::string& error, std::string* outsidePath) {
    importer.SetIOHandler(io); // the importer owns it
    // Points and lines carry no surface for POV-Ray; dropping them early keeps the rest simple.
    importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE,
                                aiPrimitiveType_POINT | aiPrimitiveType_LINE);
    // Read first and count, so that a model above the limit (or one whose nodes place a mesh
    // many times over) is refused before the steps that multiply it.
    const aiScene* scene = read();
    // Reports a path outside the readable folders by name. outsidePath is filled only when the
    // caller asked for it.
    const auto outside = [&](const std::string& refused) {
        if (outsidePath) *outsidePath = ShownPath(refused);
        return Refuse(error, OutsideFolderMessage(refused));
    };
    // This is checked before the scene, because a refused file is often the very reason the read
    // failed, and naming it says more than assimp's error.
    if (!io->Refused().empty()) return outside(io->Refused());
    // A failed read leaves scene null; counting is skipped and the failure is reported below.
    if (scene != nullptr && scene->mRootNode != nullptr) {
        const std::uint64_t placed =
            PlacedTriangles(*scene, *scene->mRootNode, limits.maxTriangles);
        if (placed > limits.maxTriangles) {
            return Refuse(error, "The model places more than " +
                                     std::to_string(limits.maxTriangles) +
                                     " triangles; at most that many can be imported. Reduce it "
                                     "in a modelling program first.");
        }
    }
    // Identical vertices are joined after reading (JoinIdenticalVertices below), far faster
    // than by assimp's own step.
    const unsigned flags = aiProcess_Triangulate | aiProcess_GenSmoothNormals |
                           aiProcess_PreTransformVertices | aiProcess_SortByPType |
                           aiProcess_FindInvalidData;
    // Post-processing runs only on a scene that was read; it returns null when a step fails.
    if (scene != nullptr) scene = importer.ApplyPostProcessing(flags);
    if (scene == nullptr) {
        const std::string reason = importer.GetErrorString();
        // Removing points and lines leaves nothing: say so in the user's terms.
        if (reason.find("No meshes remaining") != std::string::npos) {
            error = "The model holds no triangles.";
            return false;
        }
        // Example: "The file could not be read as a 3D model: <assimp's reason>", or with a full
        // stop alone when assimp gave no reason.
        error = "The file could not be read as a 3D model" +
                (reason.empty() ? std::string(".") : ": " + reason);
        return false;
    }
    // Materials are copied in scene order, so a mesh's material index is also its index in
    // model.materials.
    for (unsigned m = 0; m < scene->mNumMaterials; ++m) {
        ModelMaterial material;
        const aiMaterial& source = *scene->mMaterials[m];
        material.name = source.GetName().C_Str();
        ReadColour(source, material);
        model.materials.push_back(material);
    }
    // Maps each material index to its part index, with -1 while no mesh of that material has been
    // seen.
    std::vector<int> partOfMaterial(scene->mNumMaterials, -1);
    std::vector<bool> allUv, allColour;
    for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
        const aiMesh& mesh = *scene->mMeshes[i];
        // After SortByPType a mesh holds one kind of primitive, so a mesh without triangles has
        // nothing to add.
        if ((mesh.mPrimitiveTypes & aiPrimitiveType_TRIANGLE) == 0 || mesh.mNumFaces == 0) continue;
        if (mesh.mMaterialIndex >= scene->mNumMaterials) continue;
        int& p = partOfMaterial[mesh.mMaterialIndex];
        if (p < 0) {
            p = static_cast<int>(model.parts.size());
            // The first mesh of a material creates its part, and its uv and colour flags start
            // true.
            model.parts.emplace_back().material = static_cast<int>(mesh.mMaterialIndex);
            allUv.push_back(true);
            allColour.push_back(true);
        }
        allUv[p] = allUv[p] && mesh.HasTextureCoords(0);
        allColour[p] = allColour[p] && mesh.HasVertexColors(0);
        ReadMesh(mesh, model.parts[p]);
    }
    // Attributes are trimmed only after all meshes were read, since a later mesh may be the one
    // lacking uvs.
    for (std::size_t p = 0; p < model.parts.size(); ++p) {
        KeepCommonAttributes(model.parts[p], allUv[p], allColour[p]);
        JoinIdenticalVertices(model.parts[p]);
    }
    // Textures are looked for only for materials that some triangles use.
    std::string refused;
    for (const ModelPart& part : model.parts) {
        ModelMaterial& material = model.materials[part.material];
        // Each material has exactly one part, so its texture is looked up at most once, and only
        // when the part has uvs to map it.
        if (material.texture < 0 && part.uvs.size() > 0) {
            material.texture = ReadTexture(*scene, *scene->mMaterials[part.material], folder,
                                           folders, model, refused);
        }
        if (!refused.empty()) return outside(refused);
    }
    // Example: a model whose faces all had out-of-range indices still reads, but yields no
    // triangles.
    if (model.TriangleCount() == 0) {
        error = "The model holds no triangles.";
        return false;
    }
    return true;
}

bool ReadFile(const std::string& path, const ReadLimits& limits, Model& model, std::string& error,
              std::string* outsidePath) {
    // The model is reset first, so a refused file leaves it empty.
    model = Model{};
    if (const FileProblem problem = CheckRegularFile(path, limits.maxFileBytes)) {
        if (problem.number == ENOENT) return Refuse(error, "The model file does not exist.");
        return Refuse(error, "The model file cannot be read: " + problem.description + ".");
    }
    // When the prescan finds a triangle count above the limit, the file is refused before assimp
    // reads it.
    if (const auto declared = DeclaredTriangles(path);
        declared && *declared > limits.maxTriangles) {
        return Refuse(error, TooManyTrianglesMessage(*declared, limits.maxTriangles));
    }
    const ReadableFolders folders(path, limits.allowFolder);
    Assimp::Importer importer;
    // The model's folder is the base for texture paths written relative to it.
    return BuildModel(
        importer, new FolderIOSystem(folders), [&] { return importer.ReadFile(path, 0); }, folders,
        fs::path(path).parent_path(), limits, model, error, outsidePath);
}

bool ReadBytes(std::span<const std::byte> bytes, const std::string& extension,
               const ReadLimits& limits, Model& model, std::string& error) {
    model = Model{};
    if (bytes.size() > limits.maxFileBytes) {
        return Refuse(error, "The model file cannot be read: The file has " +
                                 MegabyteText(bytes.size()) + "; at most " +
                                 MegabyteText(limits.maxFileBytes) + " are read.");
    }
    if (const auto declared = DeclaredTriangles(bytes, extension);
        declared && *declared > limits.maxTriangles) {
        return Refuse(error, TooManyTrianglesMessage(*declared, limits.maxTriangles));
    }
    // A leading dot is removed, so ".obj" becomes "obj"; an empty extension stays empty.
    const std::string hint =
        extension.empty() || extension[0] != '.' ? extension : extension.substr(1);
    const ReadableFolders none;
    Assimp::Importer importer;
    auto* io = new FolderIOSystem(none);
    const bool read = BuildModel(
        importer, io,
        [&] { return importer.ReadFileFromMemory(bytes.data(), bytes.size(), 0, hint.c_str()); },
        none, fs::path(), limits, model, error, nullptr);
    // io is still valid here because the importer, which owns it, is alive. The outside-folder
    // message is replaced by one that fits a model with no folder.
    if (!read && !io->Refused().empty()) {
        error = "The model refers to " + io->Refused() +
                "; a model read from memory may refer "
                "to no other file.";
    }
    return read;
}

// Success gives an empty outcome. A failure carries the message, the bad-format code and the file,
// which is empty for bytes read from memory.
RunOutcome Outcome(bool read, std::string error, const std::string& file) {
    if (read) return {};
    return RunOutcome::Failure(
        ErrorReport{std::move(error), kErrorBadFormat, kModelImportModule, file});
}

} // namespace

RunOutcome AssimpReadModel(const std::string& path, const ReadLimits& limits, Model& model,
                           std::string* outsidePath) {
    std::string error;
    const bool read = ReadFile(path, limits, model, error, outsidePath);
    return Outcome(read, std::move(error), path);
}

RunOutcome AssimpReadModelFromMemory(std::span<const std::byte> bytes, const std::string& extension,
                                     const ReadLimits& limits, Model& model) {
    std::string error;
    const bool read = ReadBytes(bytes, extension, limits, model, error);
    return Outcome(read, std::move(error), "");
}

std::string AssimpFilePatterns() {
    Assimp::Importer importer;
    std::string list;
    importer.GetExtensionList(list); // "*.3ds;*.obj;..."
    return list;
}

} // namespace arbolith::modelimport

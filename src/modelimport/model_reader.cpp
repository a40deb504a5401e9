#include "modelimport/model_reader.h"

#include "core/text_case.h"
#include "modelimport/vertex_join.h"

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cctype>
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
// relative to the model, then the bare file name next to the model.
std::string FindTextureFile(const fs::path& modelFolder, std::string written) {
    std::replace(written.begin(), written.end(), '\\', '/');
    const fs::path given(written);
    std::error_code ec;
    for (const fs::path& candidate :
         {given.is_absolute() ? given : modelFolder / given, modelFolder / given.filename()}) {
        if (fs::is_regular_file(candidate, ec))
            return candidate.string();
    }
    return {};
}

int ReadTexture(const aiScene& scene, const aiMaterial& source, const fs::path& modelFolder,
                Model& model) {
    aiString written;
    if (source.GetTexture(aiTextureType_BASE_COLOR, 0, &written) != AI_SUCCESS &&
        source.GetTexture(aiTextureType_DIFFUSE, 0, &written) != AI_SUCCESS) {
        return -1;
    }
    ModelTexture texture;
    if (const aiTexture* embedded = scene.GetEmbeddedTexture(written.C_Str())) {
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
        texture.sourcePath = FindTextureFile(modelFolder, written.C_Str());
        if (texture.sourcePath.empty()) {
            model.warnings.push_back("The texture " + std::string(written.C_Str()) +
                                     " was not found; its base colour is used instead.");
            return -1;
        }
        texture.extension = LowerAscii(fs::path(texture.sourcePath).extension().string());
        if (!texture.extension.empty())
            texture.extension.erase(0, 1);
    }
    model.textures.push_back(std::move(texture));
    return static_cast<int>(model.textures.size()) - 1;
}

void ReadMesh(const aiMesh& mesh, ModelPart& part) {
    const std::size_t base = part.VertexCount();
    const bool hasUv = mesh.HasTextureCoords(0);
    const bool hasColour = mesh.HasVertexColors(0);
    for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
        const aiVector3D& p = mesh.mVertices[v];
        const aiVector3D n = mesh.HasNormals() ? mesh.mNormals[v] : aiVector3D(0, 1, 0);
        part.positions.insert(part.positions.end(), {p.x, p.y, p.z});
        part.normals.insert(part.normals.end(), {n.x, n.y, n.z});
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
    if (!allUv)
        part.uvs.clear();
    if (!allColour)
        part.colours.clear();
}

} // namespace

bool ReadModel(const std::string& path, Model& model, std::string& error) {
    model = Model{};
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        error = "The model file does not exist.";
        return false;
    }
    Assimp::Importer importer;
    // Points and lines carry no surface for POV-Ray; dropping them early keeps the rest simple.
    importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE,
                                aiPrimitiveType_POINT | aiPrimitiveType_LINE);
    // Identical vertices are joined after reading (JoinIdenticalVertices below), far faster
    // than by assimp's own step.
    const unsigned flags = aiProcess_Triangulate | aiProcess_GenSmoothNormals |
                           aiProcess_PreTransformVertices | aiProcess_SortByPType |
                           aiProcess_FindInvalidData;
    const aiScene* scene = importer.ReadFile(path, flags);
    if (scene == nullptr) {
        const std::string reason = importer.GetErrorString();
        // Removing points and lines leaves nothing: say so in the user's terms.
        if (reason.find("No meshes remaining") != std::string::npos) {
            error = "The model holds no triangles.";
            return false;
        }
        error = "The file could not be read as a 3D model" +
                (reason.empty() ? std::string(".") : ": " + reason);
        return false;
    }
    const fs::path folder = fs::path(path).parent_path();
    for (unsigned m = 0; m < scene->mNumMaterials; ++m) {
        ModelMaterial material;
        const aiMaterial& source = *scene->mMaterials[m];
        material.name = source.GetName().C_Str();
        ReadColour(source, material);
        model.materials.push_back(material);
    }
    std::vector<int> partOfMaterial(scene->mNumMaterials, -1);
    std::vector<bool> allUv, allColour;
    for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
        const aiMesh& mesh = *scene->mMeshes[i];
        if ((mesh.mPrimitiveTypes & aiPrimitiveType_TRIANGLE) == 0 || mesh.mNumFaces == 0)
            continue;
        if (mesh.mMaterialIndex >= scene->mNumMaterials)
            continue;
        int& p = partOfMaterial[mesh.mMaterialIndex];
        if (p < 0) {
            p = static_cast<int>(model.parts.size());
            model.parts.emplace_back().material = static_cast<int>(mesh.mMaterialIndex);
            allUv.push_back(true);
            allColour.push_back(true);
        }
        allUv[p] = allUv[p] && mesh.HasTextureCoords(0);
        allColour[p] = allColour[p] && mesh.HasVertexColors(0);
        ReadMesh(mesh, model.parts[p]);
    }
    for (std::size_t p = 0; p < model.parts.size(); ++p) {
        KeepCommonAttributes(model.parts[p], allUv[p], allColour[p]);
        JoinIdenticalVertices(model.parts[p]);
    }
    // Textures are looked for only for materials that some triangles use.
    for (const ModelPart& part : model.parts) {
        ModelMaterial& material = model.materials[part.material];
        if (material.texture < 0 && part.uvs.size() > 0) {
            material.texture =
                ReadTexture(*scene, *scene->mMaterials[part.material], folder, model);
        }
    }
    if (model.TriangleCount() == 0) {
        error = "The model holds no triangles.";
        return false;
    }
    return true;
}

std::string ModelFilePatterns() {
    Assimp::Importer importer;
    std::string list;
    importer.GetExtensionList(list); // "*.3ds;*.obj;..."
    return list;
}

} // namespace arbolith::modelimport

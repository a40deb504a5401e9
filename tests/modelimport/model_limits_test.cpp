// Model import runs outside the render sandbox: a model reads only files inside its own folder
// (and one more folder when the user allows it), and a model too large for memory is refused
// before it is built.
#include "modelimport/model_import.h"
#include "modelimport/model_reader.h"
#include "peak_memory.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <span>
#include <sys/stat.h>

namespace arbolith::modelimport {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::WriteFileBytes;

// One triangle as 36 bytes of little-endian floats.
std::string TriangleBytes() {
    // Three corners, (0,0,0), (1,0,0) and (0,1,0), as nine floats in the machine's own byte order.
    // Nine four-byte floats make 36 bytes, which matches the byteLength in GltfText.
    const float corners[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    return std::string(reinterpret_cast<const char*>(corners), sizeof corners);
}

// A glTF whose only buffer is the file at uri, shown by nodes nodes.
std::string GltfText(const std::string& uri, int nodes = 1) {
    // Node n shows mesh 0 shifted n units along x, and the scene lists every node. With nodes = 3,
    // for example, the one triangle is placed three times at x = 0, 1 and 2, giving 3 placed
    // triangles from one stored triangle.
    std::string nodeList, children;
    for (int n = 0; n < nodes; ++n) {
        nodeList += std::string(n ? "," : "") + "{\"mesh\":0,\"translation\":[" +
                    std::to_string(n) + ",0,0]}";
        children += std::string(n ? "," : "") + std::to_string(n);
    }
    // One buffer of 36 bytes, seen as a single accessor of 3 VEC3 positions. The buffer's uri is
    // the only reference to another file, which lets the tests aim it outside the model's folder.
    return "{\"asset\":{\"version\":\"2.0\"},\"buffers\":[{\"uri\":\"" + uri +
           "\",\"byteLength\":36}],\"bufferViews\":[{\"buffer\":0,\"byteLength\":36}],"
           "\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":3,\"type\":"
           "\"VEC3\",\"min\":[0,0,0],\"max\":[1,1,0]}],\"meshes\":[{\"primitives\":[{"
           "\"attributes\":{\"POSITION\":0}}]}],\"nodes\":[" +
           nodeList + "],\"scenes\":[{\"nodes\":[" + children + "]}],\"scene\":0}";
}

// An OBJ that names leaf.mtl in its own folder and gives texture coordinates, so a map_Kd line in
// that material file is used.
const char* kTexturedObj = "mtllib leaf.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\n"
                           "vt 0 1\nusemtl Leaf\nf 1/1 2/2 3/3\n";

// The model's folder and, beside it, a private folder whose files it names.
struct Folders {
    // root is declared first because model and secret are initialised from it. objects is a
    // separate, empty folder that receives the import's output.
    TempFolder root;
    std::string model = root.File("model");
    std::string secret = root.File("secret");
    TempFolder objects;
    Folders() {
        fs::create_directories(model);
        fs::create_directories(secret);
        // The secret folder holds a triangle buffer and a picture copied from the fixtures. A case
        // may refer to them only by reaching outside the model folder.
        WriteFileBytes(secret + "/tri.bin", TriangleBytes());
        fs::copy_file(std::string(ARBOLITH_FIXTURES_DIR) + "/elevation-gdal/plane16.png",
                      secret + "/private.png");
    }
    // Imports model/file as one level into objects. An empty allowFolder leaves only the model's
    // own folder readable.
    bool Import(const std::string& file, const std::string& allowFolder, ImportResult& result,
                ErrorReport& report) {
        ImportOptions options;
        options.path = model + "/" + file;
        options.name = "Leak";
        options.group = "misc";
        options.levels = 1;
        options.allowFolder = allowFolder;
        return ImportModel(options, objects.path().string(), result, report);
    }
};

TEST(ModelFolders, FilesOutsideTheModelsFolderAreReadOnlyWhenAllowed) {
    struct Case {
        const char* label;
        const char* refused; // the file outside, relative to the root folder
        void (*write)(const Folders&);
    } cases[] = {
        {"glTF buffer up and out", "secret/tri.bin",
         [](const Folders& f) {
             WriteFileBytes(f.model + "/m.gltf", GltfText("../secret/tri.bin"));
         }},
        // Named by the link: the path the model gave.
        {"glTF buffer through a link", "model/tri.bin",
         [](const Folders& f) {
             // The link lies inside the model folder but points into secret. The refused path the
             // test expects is the link's own path, model/tri.bin, not its target.
             fs::create_symlink(f.secret + "/tri.bin", f.model + "/tri.bin");
             WriteFileBytes(f.model + "/m.gltf", GltfText("tri.bin"));
         }},
        {"OBJ material library up and out", "secret/leaf.mtl",
         [](const Folders& f) {
             WriteFileBytes(f.secret + "/leaf.mtl", "newmtl Leaf\nKd 0.2 0.6 0.1\n");
             WriteFileBytes(f.model + "/m.obj",
                            "mtllib ../secret/leaf.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
         }},
        {"MTL texture by absolute path", "secret/private.png",
         [](const Folders& f) {
             WriteFileBytes(f.model + "/leaf.mtl",
                            "newmtl Leaf\nKd 0.2 0.6 0.1\nmap_Kd " + f.secret + "/private.png\n");
             WriteFileBytes(f.model + "/m.obj", kTexturedObj);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh Folders for every case, so no file written by one case is seen by the next.
        Folders f;
        c.write(f);
        // Each case writes either m.obj or m.gltf, so the file name depends on which one exists.
        const std::string file = fs::exists(f.model + "/m.obj") ? "m.obj" : "m.gltf";
        ImportResult result;
        ErrorReport report;
        EXPECT_FALSE(f.Import(file, "", result, report));
        const std::string outside = f.root.File(c.refused);
        // The refusal names the outside path both in the message and in result.outsidePath, and
        // the import writes nothing.
        EXPECT_NE(report.description.find("The model refers to " + outside +
                                          " outside the model's folder"),
                  std::string::npos)
            << report.description;
        EXPECT_EQ(result.outsidePath, outside);
        EXPECT_TRUE(fs::is_empty(f.objects.path())) << "nothing is written";

        ImportResult allowed;
        // The same model succeeds once secret is the allowed folder. The report is reused and only
        // printed if this import fails.
        EXPECT_TRUE(f.Import(file, f.secret, allowed, report)) << report.Text();
        EXPECT_TRUE(fs::exists(allowed.includePath));
    }
}

// The absolute map_Kd path points into secret, which is not allowed here, yet the import must
// succeed without warnings. Together with the refused absolute-path case above, this means the
// picture is taken by its file name from beside the model.
TEST(ModelFolders, ATexturePathFromAnotherSystemStillFindsThePictureBesideTheModel) {
    Folders f;
    fs::copy_file(f.secret + "/private.png", f.model + "/private.png");
    WriteFileBytes(f.model + "/leaf.mtl",
                   "newmtl Leaf\nKd 0.2 0.6 0.1\nmap_Kd " + f.secret + "/private.png\n");
    WriteFileBytes(f.model + "/m.obj", kTexturedObj);
    ImportResult result;
    ErrorReport report;
    ASSERT_TRUE(f.Import("m.obj", "", result, report)) << report.Text();
    EXPECT_TRUE(result.warnings.empty());
    // The textures folder takes its name from the object name "Leak", lower-cased.
    EXPECT_TRUE(fs::exists(f.objects.File("leak_textures")));
}

// A model of 6 million triangles in 48 MB of OBJ text.
std::string BigObj(const TempFolder& folder) {
    // Three vertices and then 600 blocks of 10000 identical faces: 6,000,000 triangles of 8 bytes
    // each, 48,000,000 bytes of face lines.
    const std::string path = folder.File("big.obj");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fputs("v 0 0 0\nv 1 0 0\nv 0 1 0\n", file);
    const std::string faces = [] {
        std::string block;
        for (int i = 0; i < 10000; ++i) block += "f 1 2 3\n";
        return block;
    }();
    for (int i = 0; i < 600; ++i) std::fwrite(faces.data(), 1, faces.size(), file);
    std::fclose(file);
    return path;
}

TEST(ModelLimits, ModelsAboveTheLimitsAreRefusedBeforeTheyAreBuilt) {
    TempFolder folder;
    WriteFileBytes(folder.File("tri.bin"), TriangleBytes());
    WriteFileBytes(folder.File("copies.gltf"), GltfText("tri.bin", 20));
    WriteFileBytes(folder.File("quads.obj"), "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                                             "f 1 2 3 4\nf 1 2 3 4\n  f 1 2 3 4\nfoo 1 2 3\n");
    WriteFileBytes(folder.File("faces.ply"), "ply\nformat ascii 1.0\nelement vertex 3\n"
                                             "property float x\nelement face 7000000\n"
                                             "end_header\n");
    // A named pipe with an .obj name, which is not a regular file, for the row that refuses it.
    ASSERT_EQ(::mkfifo(folder.File("pipe.obj").c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::size_t maxTriangles;
        std::uintmax_t maxFileBytes;
        std::string message; // part of it
    } cases[] = {
        {BigObj(folder), kMaxTriangles, kMaxModelFileBytes,
         "The model has 6000000 triangles; at most 5000000 can be imported."},
        {folder.File("quads.obj"), 5, kMaxModelFileBytes, "The model has 6 triangles; at most 5"},
        {folder.File("faces.ply"), kMaxTriangles, kMaxModelFileBytes,
         "The model has 7000000 triangles"},
        {folder.File("copies.gltf"), 10, kMaxModelFileBytes,
         "The model places more than 10 triangles"},
        {folder.File("copies.gltf"), kMaxTriangles, 100,
         "cannot be read: The file has 0.0 MB; at most 0.0 MB are read"},
        {folder.File("pipe.obj"), kMaxTriangles, kMaxModelFileBytes,
         "cannot be read: Not a regular file"},
    };
    // Each row is expected to fail. In quads.obj the three "f 1 2 3 4" lines, the indented one
    // included, each count as two triangles, making 6, while the "foo" line does not count.
    // faces.ply only declares 7000000 faces in its header. copies.gltf places its one triangle 20
    // times, which is above 10. With a limit of 100 bytes, both the gltf text and the limit print
    // as 0.0 MB.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ReadLimits limits;
        limits.maxTriangles = c.maxTriangles;
        limits.maxFileBytes = c.maxFileBytes;
        Model model;
        // Peak memory must grow by less than 200 MB during the read. The refusal must therefore
        // come from counting, before the 6 million triangles are built.
        const long before = testing::PeakMegabytes();
        const RunOutcome read = ReadModel(c.path, limits, model);
        EXPECT_LT(testing::PeakMegabytes() - before, 200) << "built before refusing";
        ASSERT_EQ(read.Status, RunStatus::Failed);
        ASSERT_TRUE(read.Error);
        EXPECT_NE(read.Error->description.find(c.message), std::string::npos)
            << read.Error->description;
        EXPECT_EQ(read.Error->module, "ImportModel");
        EXPECT_EQ(read.Error->file, c.path);
    }
    // Within the limits the same files read.
    Model model;
    // With default limits the same files read: the 20 placements of the single stored triangle
    // count as 20 triangles.
    EXPECT_TRUE(ReadModel(folder.File("copies.gltf"), ReadLimits{}, model).Done());
    EXPECT_EQ(model.TriangleCount(), 20u);
    EXPECT_TRUE(ReadModel(folder.File("quads.obj"), ReadLimits{}, model).Done());
}

TEST(ModelLimits, AModelFromMemoryKeepsTheLimitsAndReadsNoOtherFile) {
    // Two quads, which make 4 triangles, so a limit of 3 refuses them.
    const std::string quads = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\nf 1 2 3 4\n";
    // The triangle inline, as a data URI, and the same triangle from a file beside the test.
    const std::string inline_ = GltfText(
        "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA", 3);
    TempFolder folder;
    WriteFileBytes(folder.File("tri.bin"), TriangleBytes());
    // The buffer is named by an absolute file path, which a model read from memory is expected to
    // refuse.
    const std::string fromFile = GltfText(folder.File("tri.bin"));
    struct Case {
        const char* what;
        std::string bytes;
        const char* extension;
        std::size_t maxTriangles;
        std::uintmax_t maxFileBytes;
        std::string message; // part of it; "" reads
    } cases[] = {
        {"quads", quads, ".obj", kMaxTriangles, kMaxModelFileBytes, ""},
        {"quads above the limit", quads, ".obj", 3, kMaxModelFileBytes,
         "The model has 4 triangles; at most 3"},
        {"above the size limit", quads, ".obj", kMaxTriangles, 10, "The file has 0.0 MB"},
        {"inline buffer", inline_, ".gltf", kMaxTriangles, kMaxModelFileBytes, ""},
        {"inline buffer placed too often", inline_, ".gltf", 2, kMaxModelFileBytes,
         "The model places more than 2 triangles"},
        {"buffer in a file", fromFile, ".gltf", kMaxTriangles, kMaxModelFileBytes,
         "may refer to no other file"},
        {"material library", kTexturedObj, ".obj", kMaxTriangles, kMaxModelFileBytes,
         "may refer to no other file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadLimits limits;
        limits.maxTriangles = c.maxTriangles;
        limits.maxFileBytes = c.maxFileBytes;
        Model model;
        const RunOutcome read =
            ReadModelFromMemory(std::as_bytes(std::span(c.bytes)), c.extension, limits, model);
        // An empty string when there is no error, so the success rows can print it without a
        // check.
        const std::string error = read.Error ? read.Error->description : "";
        if (c.message.empty()) {
            EXPECT_TRUE(read.Done()) << error;
            EXPECT_GT(model.TriangleCount(), 0u);
        } else {
            EXPECT_EQ(read.Status, RunStatus::Failed);
            EXPECT_NE(error.find(c.message), std::string::npos) << error;
        }
    }
}

} // namespace
} // namespace arbolith::modelimport

// Reading mesh2 objects back from include files: the forms the starter plants and the model
// importer write, and the damaged ones that must be left out rather than misread.
#include "gltfexport/pov_mesh_reader.h"
#include "gltfexport/surface_looks.h"

#include <gtest/gtest.h>

namespace arbolith::gltf {
namespace {

// The four corners of a unit square with one normal each; every test appends its own face_indices
// and closing brace.
const char* kQuad = R"(
  vertex_vectors { 4, <0,0,0>, <1,0,0>, <1,1,0>, <0,1,0> }
  normal_vectors { 4, <0,0,-1>, <0,0,-1>, <0,0,-1>, <0,0,-1> }
)";

TEST(PovMeshReader, ReadsTheDeclaredFormsOfMesh2) {
    const std::string text = std::string(R"(// starter plant, material from the scene
#declare obj_plain = mesh2 {)") +
                             kQuad + R"(  face_indices { 2, <0,1,2>, <0,2,3> }
}
/* a tree: a macro called with its textures */
#macro obj_tree_mesh(T0, T1)
mesh2 {)" + kQuad + R"(  texture_list { 2, texture { T0 } texture { T1 } }
  face_indices { 2, <0,1,2>, 1, <0,2,3>, 0 }
}
#end
#declare obj_tree = obj_tree_mesh(Bark, Leaves)
#declare obj_tree_mask = obj_tree_mesh(RedMask, RedMask)
#macro obj_model_L1_mesh(Red)
mesh2 {)" + kQuad + R"(  uv_vectors { 4, <0,0>, <1,0>, <1,1>, <0,1> }
  texture_list { 2,
    #if (Red)
      #local I = 0;
      #while (I < 2)
        texture { obj_model_red }
        #local I = I + 1;
      #end
    #else
      texture { obj_model_tex0 }
      texture { obj_model_tex1 }
    #end
  }
  face_indices { 2, <0,1,2>, 1,1,0, <0,2,3>, 0,0,0 }
}
#end
#declare obj_model_L1 = obj_model_L1_mesh(false)
#declare obj_box = box { <0,0,0>, <1,1,1> }
)";
    // Results are keyed by the declared name, so both the direct #declare and the names declared
    // through macro calls are looked up.
    const auto meshes = ReadMeshDeclarations(text);
    EXPECT_EQ(meshes.count("obj_box"), 0u); // not a mesh
    ASSERT_EQ(meshes.count("obj_plain"), 1u);
    const PovMesh& plain = meshes.at("obj_plain");
    // Positions are flat floats: 4 vertices times 3 coordinates give 12.
    EXPECT_EQ(plain.positions.size(), 12u);
    EXPECT_EQ(plain.normals.size(), 12u);
    // The two face vectors <0,1,2> and <0,2,3> are flattened in order.
    EXPECT_EQ(plain.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_TRUE(plain.textures.empty());

    ASSERT_EQ(meshes.count("obj_tree"), 1u);
    // A macro's textures come from the arguments of the #declare that calls it, so one mesh body
    // yields a different texture list per call.
    EXPECT_EQ(meshes.at("obj_tree").textures, (std::vector<std::string>{"Bark", "Leaves"}));
    // The number after each face vector is its texture index, here 1 then 0.
    EXPECT_EQ(meshes.at("obj_tree").faceTexture, (std::vector<std::uint32_t>{1, 0}));
    EXPECT_EQ(meshes.at("obj_tree_mask").textures,
              (std::vector<std::string>{"RedMask", "RedMask"}));

    ASSERT_EQ(meshes.count("obj_model_L1"), 1u);
    const PovMesh& model = meshes.at("obj_model_L1");
    // The declare passes false, so the #else branch is taken and the two plain textures are listed
    // instead of the red one.
    EXPECT_EQ(model.textures, (std::vector<std::string>{"obj_model_tex0", "obj_model_tex1"}));
    EXPECT_EQ(model.faceTexture, (std::vector<std::uint32_t>{1, 0})); // first corner counts
    // Two floats per uv pair: 4 pairs give 8.
    EXPECT_EQ(model.uvs.size(), 8u);
}

TEST(PovMeshReader, LeavesOutMeshesItCannotReadFaithfully) {
    struct Case {
        const char* what;
        std::string body;
    };
    const Case cases[] = {
        {"index past the vertices", "vertex_vectors { 3, <0,0,0>, <1,0,0>, <0,1,0> }\n"
                                    "face_indices { 1, <0,1,3> }"},
        {"fewer vertices than counted", "vertex_vectors { 4, <0,0,0>, <1,0,0>, <0,1,0> }\n"
                                        "face_indices { 1, <0,1,2> }"},
        {"separate normal indices", "vertex_vectors { 3, <0,0,0>, <1,0,0>, <0,1,0> }\n"
                                    "normal_vectors { 1, <0,0,1> }\n"
                                    "face_indices { 1, <0,1,2> }\nnormal_indices { 1, <0,0,0> }"},
        {"no faces", "vertex_vectors { 3, <0,0,0>, <1,0,0>, <0,1,0> }"},
        {"cut off", "vertex_vectors { 3, <0,0,0>, <1,0,0>, <0,1"},
        {"negative count", "vertex_vectors { -3, <0,0,0> }\nface_indices { 1, <0,0,0> }"},
    };
    // Each bad mesh is followed by a good one, so a reader that loses its place in the damage also
    // fails to find obj_good.
    for (const Case& c : cases) {
        const std::string text = "#declare obj_bad = mesh2 {\n" + c.body +
                                 "\n}\n"
                                 "#declare obj_good = mesh2 {" +
                                 kQuad + " face_indices { 1, <0,1,2> } }\n";
        const auto meshes = ReadMeshDeclarations(text);
        EXPECT_EQ(meshes.count("obj_bad"), 0u) << c.what;
        EXPECT_EQ(meshes.count("obj_good"), 1u) << c.what;
    }
}

TEST(SurfaceLooks, PlainColoursColourMapsSeasonsAndPictures) {
    const std::string text = WithoutComments(R"(
#declare Plain = texture { pigment { color rgb <0.2, 0.4, 0.6> } finish { ambient 0.1 } }
#local Leaves = texture {
  pigment { bozo
    #if (Autumn)
    color_map { [0.0 rgb <0.8, 0.4, 0.0>] [1.0 rgb <0.6, 0.2, 0.0>] }
    #else
    color_map { [0.0 rgb <0.1, 0.3, 0.1>] [1.0 rgb <0.3, 0.5, 0.1>] }
    #end
  }
}
#declare Photo = texture { uv_mapping pigment { image_map { png "/models/bark.png" interpolate 2 } } }
#declare Pattern = texture { pigment { checker color Red color Blue } }
)");
    // The third argument chooses the Autumn branch of any #if in the texture.
    const SurfaceLook plain = LookOf(text, "Plain", false);
    EXPECT_TRUE(plain.known);
    EXPECT_FLOAT_EQ(plain.colour[2], 0.6f);
    const SurfaceLook summer = LookOf(text, "Leaves", false);
    // A colour map's colour is the mean of its entries: (0.3 + 0.5) / 2 = 0.4 for green.
    EXPECT_FLOAT_EQ(summer.colour[1], 0.4f);
    const SurfaceLook autumn = LookOf(text, "Leaves", true);
    // The autumn branch gives red as (0.8 + 0.6) / 2 = 0.7.
    EXPECT_FLOAT_EQ(autumn.colour[0], 0.7f);
    // A picture texture reports the image's path as written, not a colour.
    EXPECT_EQ(LookOf(text, "Photo", false).imagePath, "/models/bark.png");
    EXPECT_FALSE(LookOf(text, "Pattern", false).known); // no plain colour: neutral grey
    EXPECT_FALSE(LookOf(text, "Missing", false).known);
}

} // namespace
} // namespace arbolith::gltf

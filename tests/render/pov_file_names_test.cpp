#include "render/pov_file_names.h"

#include <gtest/gtest.h>

namespace arbolith {
namespace {

TEST(PovFileName, NamesFilesOfANonAsciiProgramFolderFromTheScenesFolder) {
    const std::string home = "/home/Zoë/Ünïcødé 山";
    const struct {
        std::string folder, path, expected;
    } cases[] = {
        // Plain ASCII paths are what POV-Ray already reads: unchanged, wherever they are.
        {"/home/ann/Arbolith", "/home/ann/Arbolith/Terrains/Heightfield.tga",
         "/home/ann/Arbolith/Terrains/Heightfield.tga"},
        {home, "/opt/textures/rock.png", "/opt/textures/rock.png"},
        // Inside the program folder: from Scenes, POV-Ray's working folder.
        {home, home + "/Terrains/Heightfield.tga", "../Terrains/Heightfield.tga"},
        {home, home + "/Materials/", "../Materials/"},
        {home, home + "/Scenes/Arbolith.pov", "Arbolith.pov"},
        {home, home + "/Queue/Arbolith-R1.ini", "../Queue/Arbolith-R1.ini"},
        {home + "/", home + "/Objects/oak.inc", "../Objects/oak.inc"},
        // A folder that only starts like the program folder is another folder.
        {home, home + " 2/Terrains/x.tga", home + " 2/Terrains/x.tga"},
        // Outside it nothing can be named from Scenes: left for the caller to refuse.
        {home, "/home/Zoë/Bilder/rock.png", "/home/Zoë/Bilder/rock.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(PovFileName(c.folder, c.path), c.expected) << c.path;
}

} // namespace
} // namespace arbolith

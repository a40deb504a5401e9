#include "core/output_text.h"

#include <gtest/gtest.h>

namespace arbolith {
namespace {

// What each output context does with the texts that broke out of it: a comment replaces, a
// file name in a script or an INI file is refused with the character named, a scene value
// loses its line breaks.
TEST(OutputText, EachContextReplacesOrRefusesWhatItCannotHold) {
    struct Case {
        std::string text;
        std::string comment;
        std::optional<char> stringRefusal;
        std::string iniValue; // when the INI can hold it
        std::string sceneValue;
    };
    const std::string injection = "Terrains/valley.ter */ #fopen INJ \"injected.txt\" write /*";
    const Case cases[] = {
        {"/h/Scenes/Demo.sce", "/h/Scenes/Demo.sce", std::nullopt, "/h/Scenes/Demo.sce",
         "/h/Scenes/Demo.sce"},
        {injection, "Terrains/valley.ter * / #fopen INJ 'injected.txt' write / *", '"', "",
         injection},
        {"/h/star*/Scenes/x.sce", "/h/star* /Scenes/x.sce", std::nullopt,
         "\"/h/star*/Scenes/x.sce\"", "/h/star*/Scenes/x.sce"},
        {"/*/", "/ * /", std::nullopt, "\"/*/\"", "/*/"},
        {"/h/ha#sh;semi/x", "/h/ha#sh;semi/x", std::nullopt, "\"/h/ha#sh;semi/x\"",
         "/h/ha#sh;semi/x"},
        {"/h/it's here/x", "/h/it's here/x", std::nullopt, "\"/h/it's here/x\"", "/h/it's here/x"},
        {"Valley\nImageWidth= 99", "Valley?ImageWidth= 99", '\n', "", "Valley ImageWidth= 99"},
        {"a\r\tb", "a??b", '\r', "", "a  b"},
        {"T\xC3\xA4l", "T??l", '\xC3', "", "T\xC3\xA4l"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PovCommentText(c.text), c.comment);
        EXPECT_EQ(PovStringRefusal(c.text), c.stringRefusal);
        EXPECT_EQ(IniValueRefusal(c.text), c.stringRefusal);
        if (!c.stringRefusal) {
            EXPECT_EQ(IniValueText(c.text), c.iniValue);
            EXPECT_EQ(PovCommandWord(c.text), c.iniValue);
        }
        EXPECT_EQ(SceneValueText(c.text), c.sceneValue);
    }
}

TEST(OutputText, RefusalsNameTheFieldAndTheCharacter) {
    EXPECT_EQ(RefusalMessage("The terrain texture file name", "a POV-Ray script", '"', "/a\"b.png"),
              "The terrain texture file name cannot be written into a POV-Ray script: it holds a "
              "double quote (\"): /a\"b.png");
    EXPECT_EQ(DescribeCharacter('\n'), "a line break");
    EXPECT_EQ(DescribeCharacter('\x01'), "the control character 0x01");
    EXPECT_EQ(DescribeCharacter('\xE9'), "the byte 0xE9 (outside plain ASCII)");
}

} // namespace
} // namespace arbolith

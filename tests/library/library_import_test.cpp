/*
 * Checks ImportPOVLibrary, which reads the "Key = value" lines of an .olf file into library
 * objects. Each Name line starts a new object, and the Components and Component lines build that
 * object's component list. The Import helper writes the text to a temporary file, imports it into
 * the library passed in, and returns the messages shown, and can also return the result. The tests
 * cover ResetAll, keys in any case, numbers with lock letters, component filling, flag values,
 * errors that stop the read, the component limit, missing or unreadable files, and random bytes.
 */
#include "core/scene_state.h"
#include "library/library_file.h"
#include "scripted_ui.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace arbolith {
namespace {

using testing::ScriptedUi;
using testing::TempFolder;
using testing::WriteFileBytes;

// The objects are named Old0, Old1 and so on, so a test can tell whether existing entries were
// replaced, kept or appended to.
std::vector<LibraryObject> NamedObjects(int count) {
    std::vector<LibraryObject> library(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        library[static_cast<std::size_t>(i)].Name = "Old" + std::to_string(i);
    }
    return library;
}

// Imports text as a library file into library and returns the messages shown.
std::vector<std::string> Import(std::vector<LibraryObject>& library, const std::string& text,
                                bool* ok = nullptr) {
    // The temporary folder and the file in it are removed when the helper returns.
    TempFolder temp;
    const std::string path = temp.File("in.olf");
    WriteFileBytes(path, text);
    ScriptedUi ui;
    const bool result = ImportPOVLibrary(library, path, ui);
    if (ok) *ok = result;
    return ui.Messages();
}

TEST(ImportPOVLibrary, ResetAllReplacesTheLibraryOtherwiseObjectsAreAppended) {
    const std::string three = "Name = A\r\nName = B\r\nName = C\r\n";
    auto library = NamedObjects(10);
    // "ResetAll = True" discards the ten old objects, leaving A, B and C. With "no" the ten stay,
    // and the new objects land at indexes 10 to 12, giving 13 in all.
    EXPECT_TRUE(Import(library, "ResetAll = True\r\n" + three).empty());
    ASSERT_EQ(library.size(), 3u);
    EXPECT_EQ(library[0].Name, "A");

    library = NamedObjects(10);
    Import(library, "ResetAll = no\r\n" + three);
    ASSERT_EQ(library.size(), 13u);
    EXPECT_EQ(library[9].Name, "Old9");
    EXPECT_EQ(library[12].Name, "C");
}

TEST(ImportPOVLibrary, ReadsKeysInAnyCaseAndNumbersWithLockLetters) {
    std::vector<LibraryObject> library;
    // Keys match in any case, with blanks around them. The value is everything after the first
    // "=", trimmed, so "Tall = old" keeps its inner "=". Lines without "=" and unknown keys are
    // skipped without a message. A number ending in a capital L sets both the value and the lock,
    // and a lower-case l gives the number without the lock. "abc" reads as 0.
    const auto messages = Import(library, "; comment lines hold no equals sign\r\n"
                                          "  name  =  Oak  \r\n"
                                          "description =Tall = old\r\n"
                                          "GROUP = trees\r\n"
                                          "ScaleX = 1.5L\r\n"
                                          "ScaleY = abc\r\n"
                                          "ScaleZ = 1l\r\n"
                                          "TranslateX =-2.5L\r\n"
                                          "BBoxOZ = .25\r\n"
                                          "Unknown = 7\r\n");
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(library.size(), 1u);
    const LibraryObject& oak = library[0];
    EXPECT_EQ(oak.Name, "Oak");
    EXPECT_EQ(oak.Description, "Tall = old");
    EXPECT_EQ(oak.Group, "trees");
    EXPECT_EQ(oak.Scale.X, 1.5f);
    EXPECT_EQ(oak.Scale.Xlock, kTrue);
    EXPECT_EQ(oak.Scale.Y, 0.0f);
    EXPECT_EQ(oak.Scale.Ylock, kFalse);
    EXPECT_EQ(oak.Scale.Z, 1.0f);
    EXPECT_EQ(oak.Scale.Zlock, kFalse); // only a capital L marks a lock
    EXPECT_EQ(oak.Translate.X, -2.5f);
    EXPECT_EQ(oak.Translate.Xlock, kTrue);
    EXPECT_EQ(oak.BBoxO.Z, 0.25f);
}

TEST(ImportPOVLibrary, ComponentsFillInOrderAndMissingOnesStayEmpty) {
    std::vector<LibraryObject> library;
    // Two components are announced but only one Component line follows, so the second stays equal
    // to a default LibraryComponent. The fields after a Component line fill that component in any
    // order.
    Import(library, "Name = Fir\r\nComponents =2\r\n"
                    "Component = Leaves\r\nUseOwnMaterials = TRUE\r\nPOVName = fir_leaves\r\n"
                    "POVObjFile = fir.inc\r\nPOVMaskName = fir_red\r\nPOVMatName = m\r\n"
                    "POVMatFile = m.inc\r\nPOVMaxPixelSize =  0\r\nPOVMinPixelSize =  200\r\n");
    ASSERT_EQ(library.size(), 1u);
    ASSERT_EQ(library[0].ComponentCount(), 2);
    const LibraryComponent& leaves = library[0].Components[0];
    EXPECT_EQ(leaves.Component, "Leaves");
    EXPECT_EQ(leaves.UseOwnMaterials, kTrue);
    EXPECT_EQ(leaves.POVName, "fir_leaves");
    EXPECT_EQ(leaves.POVObjFile, "fir.inc");
    EXPECT_EQ(leaves.POVMaskName, "fir_red");
    EXPECT_EQ(leaves.POVMatName, "m");
    EXPECT_EQ(leaves.POVMatFile, "m.inc");
    EXPECT_EQ(leaves.POVMinPixelSize, 200.0f);
    EXPECT_EQ(library[0].Components[1], LibraryComponent{});
}

TEST(ImportPOVLibrary, UseOwnMaterialsAcceptsFlagWordsAndNumbers) {
    // Besides the words, 0 means false and any other number means true, including -1 and 2.5.
    for (const auto& [text, expected] : std::vector<std::pair<std::string, Flag>>{
             {"false", kFalse}, {"True", kTrue}, {"0", kFalse}, {"-1", kTrue}, {"2.5", kTrue}}) {
        std::vector<LibraryObject> library;
        Import(library,
               "Name = X\r\nComponents =1\r\nComponent = c\r\nUseOwnMaterials = " + text + "\r\n");
        EXPECT_EQ(library.at(0).Components.at(0).UseOwnMaterials, expected) << text;
    }
}

TEST(ImportPOVLibrary, BadEntriesStopTheImportWithTheErrorReport) {
    const std::string good = "Name = Kept\r\nComponents =1\r\nComponent = c\r\n";
    // Each case ends the import with one error report. The cases are: a Component line beyond the
    // announced count, a Component line before any Components line, a flag that cannot be read, a
    // negative count, counts of 2000000000 or 10001, a second count of 10000 on the same object, a
    // component field before any Component line, and an object field before any Name line.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"beyond the announced count", good + "Component = d\r\nName = Lost\r\n"},
        {"before its Components line", "Name = Kept\r\nComponent = c\r\nName = Lost\r\n"},
        {"flag that is neither word nor number",
         good + "UseOwnMaterials = maybe\r\nName = Lost\r\n"},
        {"huge component count", "Name = Kept\r\nComponents =2000000000\r\nName = Lost\r\n"},
        {"negative component count", "Name = Kept\r\nComponents =-1\r\nName = Lost\r\n"},
        {"count past the limit", "Name = Kept\r\nComponents =10001\r\nName = Lost\r\n"},
        {"counts together past what the lines can fill",
         "Name = Kept\r\nComponents =10000\r\nComponents =10000\r\nName = Lost\r\n"},
        {"field before any Component line",
         "Name = Kept\r\nComponents =1\r\nPOVName = x\r\nName = Lost\r\n"},
        {"object field before any Name line", "Group = trees\r\nName = Lost\r\n"},
    };
    for (const auto& [what, text] : cases) {
        auto library = NamedObjects(1);
        bool ok = true;
        const auto messages = Import(library, text, &ok);
        EXPECT_FALSE(ok) << what;
        ASSERT_EQ(messages.size(), 1u) << what;
        EXPECT_NE(messages[0].find("\rError Number: "), std::string::npos) << what;
        EXPECT_NE(messages[0].find("\rModule: ImportPOVLibrary\rFile: "), std::string::npos)
            << what;
        EXPECT_NE(messages[0].find("in.olf"), std::string::npos) << what;
        // Objects read before the error stay; nothing after it is read.
        EXPECT_EQ(library.back().Name, library.size() == 1 ? "Old0" : "Kept") << what;
        EXPECT_LE(library.size(), 2u) << what;
    }
}

TEST(ImportPOVLibrary, TheLimitItselfIsAccepted) {
    std::vector<LibraryObject> library;
    // Exactly 10000 components, the value of kMaxComponentCount, is accepted without a message,
    // while 10001 above is an error.
    const auto messages = Import(library, "Name = Big\r\nComponents =10000\r\n");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(library.at(0).ComponentCount(), kMaxComponentCount);
}

TEST(ImportPOVLibrary, MissingFileIsIgnoredAndUnreadableFileReported) {
    TempFolder temp;
    auto library = NamedObjects(2);
    ScriptedUi ui;
    // A missing file returns true, shows nothing and leaves the library as it was.
    EXPECT_TRUE(ImportPOVLibrary(library, temp.File("none.olf"), ui));
    EXPECT_TRUE(ui.calls.empty());
    EXPECT_EQ(library.size(), 2u);

    std::filesystem::create_directory(temp.File("folder.olf"));
    // A folder with that name cannot be read. The import returns false, shows one message and
    // leaves the library unchanged.
    EXPECT_FALSE(ImportPOVLibrary(library, temp.File("folder.olf"), ui));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].find("Module: ImportPOVLibrary"), std::string::npos);
    EXPECT_EQ(library.size(), 2u);
}

TEST(ImportPOVLibrary, SurvivesRandomBytesAndHugeLines) {
    std::string noise;
    // A linear congruential generator with a fixed seed makes the same 200000 bytes on every run,
    // and the top byte of each state is used.
    std::uint32_t state = 12345;
    for (int i = 0; i < 200000; ++i) {
        state = state * 1664525u + 1013904223u;
        noise.push_back(static_cast<char>(state >> 24));
    }
    std::vector<LibraryObject> library;
    Import(library, noise); // may report an error; must not crash or hang

    library.clear();
    // A 3-million-character name must come back whole, and a value of 2 million "=" characters
    // must not produce a message.
    const std::string hugeName(3'000'000, 'x');
    const auto messages = Import(
        library, "Name = " + hugeName + "\r\nGroup = " + std::string(2'000'000, '=') + "\r\n");
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(library.size(), 1u);
    EXPECT_EQ(library[0].Name, hugeName);
}

} // namespace
} // namespace arbolith

/*
 * Tests GenerateBoulder end to end in a temporary home folder: it writes rock_<name>.inc into the
 * Objects folder, adds or replaces the matching library entry, reports through the scripted UI
 * and, when asked, renders a preview through a recording launcher. The return value is the rock's
 * 1-based library position, or 0 when the boulder is refused, cancelled or cannot be written. The
 * fixture points every folder into the temporary home and sets /bin/sh as the renderer with
 * sandboxing and render limits off, so the launcher receives the bare command.
 */
#include "boulders/generate_boulder.h"
#include "core/scene_state.h"
#include "core/settings_store.h"
#include "core/text_file.h"
#include "placement/pick_random.h"
#include "render/pov_launcher.h"
#include "render/render_limits.h"
#include "render/render_options.h"
#include "scripted_ui.h"
#include "test_files.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace arbolith {
namespace {

// The message every successful run ends with; its parts are separated by carriage returns.
const std::string kSuccess = "Rock Object: granite generated successfully.\rUse the Object "
                             "Library Editor to alter its Material and its default translation, "
                             "scale and rotation.";

class RecordingLauncher : public ProcessLauncher {
  public:
    // Records each program and its arguments, ignores the third argument, and returns an empty
    // outcome or a start failure depending on succeed.
    RunOutcome Start(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string&) override {
        programs.push_back(program);
        this->arguments.push_back(arguments);
        return succeed ? RunOutcome{} : StartFailure("Exec format error");
    }
    std::vector<std::string> programs;
    std::vector<std::vector<std::string>> arguments;
    bool succeed = true;
};

class GenerateBoulderTest : public ::testing::Test {
  protected:
    GenerateBoulderTest() {
        // Objects and Scenes must exist; Materials is only named, never created.
        std::filesystem::create_directories(home.path() / "Objects");
        std::filesystem::create_directories(home.path() / "Scenes");
        scene.ProgramFolder = home.path().string();
        // Folder strings end in a separator because file names are appended to them directly.
        scene.ObjectsFolder = (home.path() / "Objects").string() + "/";
        scene.MaterialsFolder = (home.path() / "Materials").string() + "/";
        settings.Set("Options", "POV-Path", "/bin/sh");
        SetSandboxEnabled(settings, false); // the plain command; the launcher's tests wrap it
        SetRenderLimits(settings, RenderLimits{}); // no prlimit in front of it either
        params.Name = "granite";
        params.AutoPreview = false;
    }

    // Uses the overload that takes the preview object.
    std::int32_t Generate() { return GenerateBoulder(scene, params, preview, ui); }

    std::string RockFile(const std::string& name = "granite") const {
        return testing::ReadFileBytes(scene.ObjectsFolder + "rock_" + name + ".inc");
    }
    std::vector<std::string> RockLines() const { return SplitLines(RockFile()); }
    // Counts every entry in Objects, so a leftover temporary file would show.
    std::size_t FilesInObjects() const {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e :
             std::filesystem::directory_iterator(home.path() / "Objects")) {
            ++n;
        }
        return n;
    }

    // Lines between "#declare obj_granite_main_L<level> =" and the next empty line.
    std::vector<std::string> Level(int level) const {
        const auto lines = RockLines();
        const std::string head = "#declare obj_granite_main_L" + std::to_string(level) + " =";
        std::vector<std::string> body;
        bool in = false;
        for (const std::string& line : lines) {
            // Collection starts after the header line and stops at the first empty line after it.
            if (line == head)
                in = true;
            else if (in && line.empty())
                break;
            else if (in)
                body.push_back(line);
        }
        return body;
    }

    testing::TempFolder home;
    SceneState scene;
    BoulderParams params;
    testing::ScriptedUi ui;
    RenderOptions renderOptions;
    PreviewOptions previewOptions;
    MemorySettingsStore settings;
    RecordingLauncher launcher;
    // Declared last because it is built from the members above, which declaration order constructs
    // first.
    BoulderPreview preview{renderOptions, previewOptions, settings, launcher};
};

TEST_F(GenerateBoulderTest, NewRockIsWrittenAddedAndReported) {
    // Two existing entries, so the rock is appended third and 3 is returned.
    scene.Library.resize(2);
    params.ScaleX = params.ScaleY = params.ScaleZ = 3;
    EXPECT_EQ(Generate(), 3);
    ASSERT_EQ(scene.LibraryCount(), 3);
    const LibraryObject& rock = scene.Library[2];
    EXPECT_EQ(rock.Name, "granite");
    EXPECT_EQ(rock.Group, "rocks");
    EXPECT_EQ(rock.ComponentCount(), 5);
    for (const LockedVector& v : {rock.Scale, rock.BBox}) {
        EXPECT_FLOAT_EQ(v.X, 0.3f);
        EXPECT_FLOAT_EQ(v.Y, 0.3f);
        EXPECT_FLOAT_EQ(v.Z, 0.3f);
    }
    // The default 25 spheres all stand in level 1.
    const auto level1 = Level(1);
    // Three header lines (blob, threshold, unit sphere), the 25 spheres and the closing brace.
    ASSERT_EQ(level1.size(), 3u + 25u + 1u);
    EXPECT_EQ(level1[2], "    sphere { <0,0,0>, 1, 1 }");
    EXPECT_EQ(Level(5), std::vector<std::string>{"  sphere { <0,0,0>, 0.5 }"});
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{kSuccess});
    EXPECT_EQ(ui.calls.back().icon, MessageIcon::Information);
    // Only the rock file remains in Objects.
    EXPECT_EQ(FilesInObjects(), 1u); // no temporary file left behind
}

TEST_F(GenerateBoulderTest, NoSpheresLeaveOnlyTheUnitSphereInEveryBlob) {
    params.Dents = 0.4; // rounds to none
    // Every level from 1 to 4 is then only the blob frame around the unit sphere.
    ASSERT_EQ(Generate(), 1);
    for (int level = 1; level <= 4; ++level) {
        EXPECT_EQ(Level(level),
                  (std::vector<std::string>{"  blob {", "    threshold 0.5",
                                            "    sphere { <0,0,0>, 1, 1 }", "      }"}))
            << "level " << level;
    }
    EXPECT_EQ(Level(5), std::vector<std::string>{"  sphere { <0,0,0>, 0.5 }"});
}

TEST_F(GenerateBoulderTest, RatioDecidesBetweenDimplesAndLumps) {
    params.Dents = 200;
    for (const int ratio : {0, 20}) {
        params.DimpleLumpRatio = ratio;
        ASSERT_NE(Generate(), 0);
        const auto level1 = Level(1);
        // 200 spheres plus three header lines and the closing brace; sphere lines run from index 3
        // to 202.
        ASSERT_EQ(level1.size(), 204u);
        for (std::size_t i = 3; i < 203; ++i) {
            // The strength is the last number: "..., s, k }".
            const std::string& line = level1[i];
            const char sign = line[line.rfind(", ") + 2];
            // A dimple writes a minus sign after the last separator, a lump a space.
            EXPECT_EQ(sign, ratio == 0 ? '-' : ' ') << line;
        }
        ui.answers.push_back(Answer::Ok); // the second run overwrites the first
    }
}

// Each refused name returns 0 with a single exclamation message; the library and the Objects
// folder stay untouched across all cases.
TEST_F(GenerateBoulderTest, RefusedNamesWriteNothingAndChangeNoEntry) {
    struct Case {
        std::string name;
        std::string messageStart;
    };
    const Case cases[] = {
        {"", "You must enter a Name for this Boulder\r\rNOTE: Choose a suitable name now, "
             "since this name will be used within the POV-Ray *.inc file and cannot be easily "
             "changed later."},
        {"big rock", "The name 'big rock' cannot be used for a Boulder."},
        {"../../etc/x", "The name '../../etc/x' cannot be used"},
        {"r\"}#x", "The name 'r\"}#x' cannot be used"},
        {"9lives", "The name '9lives' cannot be used"},
    };
    scene.Library.resize(1);
    const auto before = scene.Library;
    for (const Case& c : cases) {
        ui.calls.clear();
        params.Name = c.name;
        EXPECT_EQ(Generate(), 0);
        ASSERT_EQ(ui.Messages().size(), 1u) << c.name;
        // rfind from position 0 returning 0 means the message starts with the expected text.
        EXPECT_EQ(ui.Messages()[0].rfind(c.messageStart, 0), 0u) << ui.Messages()[0];
        EXPECT_EQ(ui.calls.back().icon, MessageIcon::Exclamation);
    }
    EXPECT_EQ(scene.Library, before);
    EXPECT_EQ(FilesInObjects(), 0u);
}

TEST_F(GenerateBoulderTest, OverwriteAsksAndKeepsPlaceTranslationAndRotation) {
    LibraryObject other;
    other.Name = "granite";
    other.Group = "trees"; // same name in another group is another object
    scene.Library = {other};
    // The "trees" entry is no match, so the rock is appended as entry 2; another copy of that
    // entry then follows the rock.
    ASSERT_EQ(Generate(), 2);
    scene.Library.push_back(other);
    LibraryObject& first = scene.Library[1];
    first.Translate = {1, 2, 3, kTrue, 0, 0};
    first.Rotate = {0, 0, 45, 0, 0, kTrue};
    const std::string firstFile = RockFile();

    // Cancel keeps file and entry as they were.
    ui.calls.clear();
    // Cancel at the overwrite question returns 0 after exactly one question.
    ui.answers.push_back(Answer::Cancel);
    params.ScaleX = 8;
    EXPECT_EQ(Generate(), 0);
    ASSERT_EQ(ui.calls.size(), 1u);
    EXPECT_EQ(ui.calls[0].kind, "ask");
    EXPECT_EQ(ui.calls[0].text,
              "An object called 'granite' already exists.\rDo you want to overwrite this object?");
    EXPECT_EQ(ui.calls[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(RockFile(), firstFile);
    EXPECT_FLOAT_EQ(scene.Library[1].Scale.X, 0.3f);

    // OK replaces the file and the components in place.
    scene.Library[1].Components.resize(9);
    ui.answers.push_back(Answer::Ok);
    // OK keeps the rock at position 2: scale 8 becomes 0.8, hand-set translation and rotation
    // survive, and both neighbours are unchanged.
    EXPECT_EQ(Generate(), 2);
    ASSERT_EQ(scene.LibraryCount(), 3);
    const LibraryObject& rock = scene.Library[1];
    EXPECT_FLOAT_EQ(rock.Scale.X, 0.8f);
    EXPECT_EQ(rock.ComponentCount(), 5);
    EXPECT_EQ(rock.Translate, (LockedVector{1, 2, 3, kTrue, 0, 0}));
    EXPECT_EQ(rock.Rotate, (LockedVector{0, 0, 45, 0, 0, kTrue}));
    EXPECT_NE(RockFile(), firstFile); // the generator moved on: a new rock
    EXPECT_EQ(scene.Library[0], other);
    EXPECT_EQ(scene.Library[2], other);
}

// PickRandom with the same seed restarts the generator rocks draw from, so the rock after a reseed
// repeats.
TEST_F(GenerateBoulderTest, RocksContinueTheSharedGeneratorFromItsLastReseeding) {
    PickRandom(scene, 1234);
    const float chain = scene.RandomState;
    ASSERT_EQ(Generate(), 1);
    const std::string first = RockFile();
    // Generating reads from the chain without changing scene.RandomState.
    EXPECT_EQ(scene.RandomState, chain); // plain draws leave the chain where it was

    // One OK for each later run, since each asks before overwriting granite.
    ui.answers = {Answer::Ok, Answer::Ok};
    ASSERT_EQ(Generate(), 1);
    EXPECT_NE(RockFile(), first);

    PickRandom(scene, 1234);
    ASSERT_EQ(Generate(), 1);
    // After reseeding with 1234 the first rock comes back byte for byte.
    EXPECT_EQ(RockFile(), first);
}

TEST_F(GenerateBoulderTest, AutoPreviewRendersTheNewRockWithoutABox) {
    scene.Library.resize(1);
    params.AutoPreview = true;
    ASSERT_EQ(Generate(), 2);
    // The preview scene includes the rock file by its full path.
    const std::string script = testing::ReadFileBytes(home.File("Scenes/ObjectPreview.pov"));
    EXPECT_NE(script.find("#include \"" + scene.ObjectsFolder + "rock_granite.inc\""),
              std::string::npos);
    // The preview's 500 pixels show the finest level only.
    EXPECT_NE(script.find("  obj_granite_main_L1\r\n"), std::string::npos);
    EXPECT_EQ(script.find("obj_granite_main_L2"), std::string::npos);
    EXPECT_EQ(script.find("box {"), std::string::npos);
    // Exactly one launch of the configured renderer, given only the INI file path.
    ASSERT_EQ(launcher.programs, std::vector<std::string>{"/bin/sh"});
    EXPECT_EQ(launcher.arguments[0],
              std::vector<std::string>{home.File("Scenes/ObjectPreview.INI")});
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{kSuccess});
}

TEST_F(GenerateBoulderTest, WithoutPreviewSupportNoPreviewIsStarted) {
    params.AutoPreview = true;
    // The overload without a preview object starts nothing and writes no preview script, even with
    // AutoPreview on.
    ASSERT_EQ(GenerateBoulder(scene, params, ui), 1);
    EXPECT_TRUE(launcher.programs.empty());
    EXPECT_FALSE(std::filesystem::exists(home.File("Scenes/ObjectPreview.pov")));
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{kSuccess});
}

TEST_F(GenerateBoulderTest, FailedPreviewIsReportedAndTheRockStays) {
    params.AutoPreview = true;
    launcher.succeed = false;
    // A failed start leaves the rock as entry 1, and the success message follows the error.
    ASSERT_EQ(Generate(), 1);
    EXPECT_EQ(scene.LibraryCount(), 1);
    const auto messages = ui.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("Module: StartPOVRay"), std::string::npos) << messages[0];
    EXPECT_EQ(messages[1], kSuccess);
}

TEST_F(GenerateBoulderTest, UnwritableFileIsReportedAndLeavesTheLibraryAlone) {
    // A folder that does not exist makes the write fail.
    scene.ObjectsFolder = (home.path() / "missing").string() + "/";
    EXPECT_EQ(Generate(), 0);
    EXPECT_TRUE(scene.Library.empty());
    ASSERT_EQ(ui.Messages().size(), 1u);
    const std::string text = ui.Messages()[0];
    // The error text names an error number, the module and the file path.
    EXPECT_NE(text.find("\rError Number: "), std::string::npos) << text;
    EXPECT_NE(
        text.find("\rModule: GenerateBoulder\rFile: " + scene.ObjectsFolder + "rock_granite.inc"),
        std::string::npos)
        << text;
}

TEST_F(GenerateBoulderTest, TooManySpheresAreRefused) {
    // Far beyond the limit; refused before any file is written.
    params.Dents = 1e12;
    EXPECT_EQ(Generate(), 0);
    EXPECT_EQ(ui.Messages(),
              std::vector<std::string>{"The total number of Lumps & Dimples cannot be more than "
                                       "100000."});
    EXPECT_EQ(FilesInObjects(), 0u);
}

} // namespace
} // namespace arbolith

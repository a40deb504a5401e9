// The desktop's render command from a program folder whose name POV-Ray cannot read (accented
// and CJK letters, a blank), with the real POV-Ray, in the sandbox and without it.

#include "core/paths.h"
#include "core/settings_store.h"
#include "e2e_support.h"
#include "render/pov_ini.h"
#include "render/render_commands.h"
#include "render/scene_script.h"
#include "scripted_ui.h"
#include "test_files.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace arbolith {
namespace {

namespace fs = std::filesystem;
using testing::ScriptedUi;
using testing::TempFolder;

TEST(ProgramFolderName, RendersFromAFolderNamedInAnyLetters) {
    if (!fs::exists("/usr/bin/povray")) GTEST_SKIP() << "povray is not installed";
    TempFolder folder;
    for (const bool sandbox : {true, false}) {
        SCOPED_TRACE(sandbox ? "in the sandbox" : "without the sandbox");
        if (sandbox && !CheckSandbox().Ready) continue;
        SceneState scene;
        const std::string home =
            JoinPath(testing::E2eFolder(folder), sandbox ? "Ünïcødé 山" : "Zoë's 風景");
        testing::MakeHillScene(scene, home);
        testing::AddTreeInstances(scene, 85, 75, 9, 3);
        const testing::DesktopRender render =
            testing::RenderThroughDesktopCommand(scene, 32, 24, sandbox);
        ASSERT_EQ(render.status, RunStatus::Done);
        EXPECT_TRUE(render.messages.empty()) << render.messages.front();
        ASSERT_EQ(render.exitCode, 0) << render.output;
        testing::Image image;
        ASSERT_TRUE(image.Load(JoinPath(home, "Scenes/Arbolith.tga")));
        EXPECT_EQ(image.width, 32);
        EXPECT_EQ(image.height, 24);
    }
}

} // namespace
} // namespace arbolith

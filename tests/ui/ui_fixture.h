#pragma once
// The desktop windows over a scene, an in-memory settings store, scripted dialogs and a scripted
// Ui, so that widget tests drive real windows without any click on a real dialog.

#include "core/scene_defaults.h"
#include "core/scene_state.h"
#include "core/settings_store.h"
#include "find_control.h"
#include "scripted_ui.h"
#include "test_files.h"
#include "ui/app_context.h"
#include "ui/file_dialogs.h"
#include "ui/frmMain.h"
#include "ui/guarded_application.h"
#include "ui/scene_document.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace arbolith::testing {

// One application object for the whole test program.
GuardedApplication& TestApplication();

struct DialogCall {
    std::string kind; // "open", "save", "executable", "colour"
    std::string title;
    std::string filter;
    std::string initialPath;
};

class ScriptedFileDialogs : public FileDialogs {
  public:
    std::deque<std::string> answers; // next chosen paths; none left means Cancel
    std::deque<Colour> colours;      // next chosen colours; none left means Cancel
    std::vector<DialogCall> calls;
    // Runs while a file dialog is "open", e.g. to show a real modal dialog in its place.
    std::function<void()> whileOpen;

    std::string OpenFile(const std::string& title, const std::string& filter,
                         const std::string& initialPath) override {
        return Answer({"open", title, filter, initialPath});
    }
    std::string SaveFile(const std::string& title, const std::string& filter,
                         const std::string& initialPath) override {
        return Answer({"save", title, filter, initialPath});
    }
    std::string OpenExecutable(const std::string& title, const std::string& initialPath) override {
        return Answer({"executable", title, "", initialPath});
    }
    bool ChooseColour(Colour& colour) override {
        calls.push_back({"colour", "", "", std::to_string(colour)});
        if (colours.empty()) return false;
        colour = colours.front();
        colours.pop_front();
        return true;
    }

  private:
    std::string Answer(DialogCall call) {
        calls.push_back(std::move(call));
        if (whileOpen) whileOpen();
        if (answers.empty()) return {};
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

class UiFixture : public ::testing::Test {
  protected:
    UiFixture() {
        TestApplication();
        ApplyStartupDefaults(scene, home.path().string());
    }

    // The main window, loaded as at start-up (without the splash window).
    frmMain& Main() {
        if (!main_) {
            main_ = std::make_unique<frmMain>(app);
            main_->Load();
            main_->resize(1200, 800);
            main_->show();
        }
        return *main_;
    }

    TempFolder home;
    SceneState scene;
    MemorySettingsStore settings;
    ScriptedUi ui;
    ScriptedFileDialogs dialogs;
    SceneDocument document;
    AppContext app{scene, settings, ui, dialogs, document};

  private:
    std::unique_ptr<frmMain> main_;
};

} // namespace arbolith::testing

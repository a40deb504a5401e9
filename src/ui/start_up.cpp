/*
 * Turns the command line into start options and carries the desktop program from there to a
 * running main window. RunDesktop parses the words and exits early for help or a bad word. It then
 * picks the program folder and settings store and builds the scene state, UI, file dialogs and
 * document that frmMain is given through one AppContext. The program folder is seeded and the
 * library imported before the main window is constructed and loaded, and a scene named on the
 * command line opens only after StartSceneReady. With a screenshot folder the run is unattended:
 * there is no splash and no recovery offer, and the exit code comes from SaveScreenshots instead
 * of the event loop.
 */
#include "ui/start_up.h"

#include "core/paths.h"
#include "core/scene_defaults.h"
#include "core/scene_state.h"
#include "core/working_folders.h"
#include "library/library_file.h"
#include "library/new_library_files.h"
#include "platform/qt_settings_store.h"
#include "ui/file_dialogs.h"
#include "ui/frmMain.h"
#include "ui/frmObjects.h"
#include "ui/frmSplash.h"
#include "ui/guarded_application.h"
#include "ui/qt_ui.h"
#include "ui/scene_document.h"
#include "ui/screenshots.h"

#include <QApplication>
#include <QStandardPaths>

#include <cstdlib>
#include <iostream>
#include <memory>

namespace arbolith {

// Each word is read once, left to right, and a flag that takes a value consumes the next word as
// well. The first word not starting with '-' is the scene. A second such word, a lone "--home" or
// "--screenshots" with nothing after it, or any unknown flag becomes error, and a later bad word
// replaces an earlier one. For example "--home /x a.sce b.sce" gives home "/x", scene "a.sce" and
// error "b.sce".
StartOptions ParseStartOptions(const std::vector<std::string>& words) {
    StartOptions options;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if ((word == "--home" || word == "--screenshots") && i + 1 < words.size()) {
            (word == "--home" ? options.home : options.screenshotFolder) = words[++i];
        } else if (word.rfind("--home=", 0) == 0) {
            // 7 and 14 are the lengths of "--home=" and "--screenshots=", so "--home=/x" yields
            // "/x".
            options.home = word.substr(7);
        } else if (word.rfind("--screenshots=", 0) == 0) {
            options.screenshotFolder = word.substr(14);
        } else if (word == "--help" || word == "-h") {
            options.help = true;
        } else if (!word.empty() && word[0] != '-' && options.scene.empty()) {
            options.scene = word;
        } else {
            options.error = word;
        }
    }
    return options;
}

namespace {

void PrintUsage(std::ostream& out) {
    out << "Usage: arbolith [--home DIR] [--screenshots DIR] [SCENE.sce]\n\n"
           "  --home DIR         program folder (else $ARBOLITH_HOME, else "
           "~/.local/share/Arbolith);\n"
           "                     its settings are kept in DIR/Arbolith.conf\n"
           "  --screenshots DIR  open every window, save each as a PNG in DIR and quit\n"
           "  SCENE.sce          a scene to open at start\n";
}

// Program folder, working folders and the library; problems are shown but do not stop the
// program, which can still be used to look at and save scenes.
void PrepareProgramFolder(SceneState& scene, Ui& ui, const std::string& home) {
    // The outcome of seeding is only reported; the defaults, working folders and library imports
    // below still run.
    if (const RunOutcome seeded = SeedProgramFolder(home, StarterContentFolder()); !seeded.Done()) {
        ui.Message("The program folder could not be prepared:\r" + seeded.Error->description,
                   MessageIcon::Exclamation);
    }
    ApplyStartupDefaults(scene, home);
    const auto failed = CreateWorkingFolders(home);
    if (!failed.empty()) {
        std::string text = "These working folders could not be created:";
        // "\r" separates the lines of the message, as in the seeding message above.
        for (const auto& folder : failed) text += "\r" + folder;
        ui.Message(text, MessageIcon::Exclamation);
    }
    ImportPOVLibrary(scene.Library, JoinPath(home, "library.olf"), ui);
    ImportNewLibraryFiles(scene, ui);
}

} // namespace

int RunDesktop(int argc, char** argv) {
    // The usage needs no display: it is printed before Qt looks for one (a server, a package
    // test on a system without X).
    if (ParseStartOptions(std::vector<std::string>(argv + 1, argv + argc)).help) {
        PrintUsage(std::cout);
        return 0;
    }
    GuardedApplication application(argc, argv);
    QApplication::setApplicationName("Arbolith");
    QApplication::setOrganizationName("Arbolith");
    // Lets the desktop match the windows to arbolith.desktop and its icon.
    QGuiApplication::setDesktopFileName("arbolith");
    // Parsed a second time, now that the application object exists; an unknown word prints the
    // usage to stderr and exits with 2.
    const StartOptions options = ParseStartOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help || !options.error.empty()) {
        if (!options.error.empty()) std::cerr << "Unknown argument: " << options.error << "\n";
        PrintUsage(options.help ? std::cout : std::cerr);
        return options.help ? 0 : 2;
    }

    const std::string home = ResolveProgramFolder(options.home);
    // A program folder named on the command line keeps its own settings beside it.
    auto settings = options.home.empty() ? std::make_unique<QtSettingsStore>()
                                         : std::make_unique<QtSettingsStore>(QString::fromStdString(
                                               JoinPath(home, "Arbolith.conf")));
    SceneState scene;
    QtUi ui;
    application.SetReportUi(&ui);
    QtFileDialogs dialogs;
    SceneDocument document;
    // main is built from app, so everything placed in it is declared earlier in this function.
    AppContext app{scene, *settings, ui, dialogs, document};
    const bool screenshots = !options.screenshotFolder.empty();
    ui.SetUnattended(screenshots);

    PrepareProgramFolder(scene, ui, home);

    // The window is built only after PrepareProgramFolder, so the library import and startup
    // defaults have already reached the scene by then.
    frmMain main(app);
    ui.SetOwner(&main);
    dialogs.SetOwner(&main);
    main.Load();
    main.showMaximized();
    if (!screenshots) {
        frmSplash splash(ui, &main);
        splash.exec();
    }
    main.Objects()->SetObjectList();
    scene.ObjectsFolder = JoinPath(home, "Objects") + "/";
    scene.MaterialsFolder = JoinPath(home, "Materials") + "/";
    main.LoadTerrain();
    scene.POVFile = "Arbolith";
    main.StartSceneReady();

    // The command-line scene is opened only after StartSceneReady has set up the start scene.
    if (!options.scene.empty()) main.OpenScene(options.scene);
    if (!screenshots) {
        // Autosave writes beside the settings, never over the user's scene file.
        const std::string settingsFolder =
            options.home.empty()
                ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                          .toStdString() +
                      "/Arbolith"
                : home;
        main.SetRecoveryFile(JoinPath(settingsFolder, "recovery.sce"));
        main.OfferRecovery();
    }
    // A true result from SaveScreenshots gives exit code 0 and false gives 1; the event loop is
    // never entered in this mode.
    if (screenshots) return SaveScreenshots(main, ui, options.screenshotFolder) ? 0 : 1;
    return QApplication::exec();
}

} // namespace arbolith

/*
 * Installs this build once per test process into a temporary DESTDIR with the prefix /usr, and
 * lists the paths every installation must hold. Installed runs `cmake --install` on its first call
 * and returns the same tree on every later call. A failure is recorded in error rather than
 * stopping the process, so each caller checks error before using the paths.
 */
#include "installed_tree.h"

#include "run_program.h"
#include "test_files.h"

#include <memory>

namespace arbolith::testing {

const InstalledTree& Installed() {
    // Keeping the folder static keeps it alive for the tests that follow, and its presence marks
    // that the install has already been attempted.
    static std::unique_ptr<TempFolder> folder;
    static InstalledTree tree;
    // The folder is set even when the install fails, so a failed install is reported to every test
    // without being retried.
    if (!folder) {
        folder = std::make_unique<TempFolder>();
        tree.destdir = folder->path().string();
        tree.usr = tree.destdir + "/usr";
        // With DESTDIR set, cmake writes each /usr path under the temporary folder instead.
        const ProgramResult result = RunProgram(
            {ARBOLITH_CMAKE_COMMAND, "--install", ARBOLITH_BUILD_DIR, "--prefix", "/usr"},
            {"DESTDIR=" + tree.destdir});
        if (result.exitCode != 0)
            tree.error = "cmake --install failed:\n" + result.out + result.err;
    }
    return tree;
}

const std::vector<std::string>& ExpectedInstalledFiles() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> list = {
            "bin/arbolith",
            "bin/arbolith-cli",
            "share/applications/arbolith.desktop",
            "share/metainfo/" ARBOLITH_APP_ID ".metainfo.xml",
            "share/mime/packages/arbolith.xml",
            "share/icons/hicolor/scalable/apps/arbolith.svg",
            "share/man/man1/arbolith.1.gz",
            "share/man/man1/arbolith-cli.1.gz",
            "share/bash-completion/completions/arbolith-cli",
            "share/doc/arbolith/copyright",
            "share/arbolith/library.olf",
            "share/arbolith/Scenes/Demo.sce",
            "share/arbolith/Terrains/valley.ter",
            ARBOLITH_MODULE_INSTALL_DIR "/arbolith_gdal_reader.so",
            ARBOLITH_MODULE_INSTALL_DIR "/arbolith_model_reader.so",
            ARBOLITH_MODULE_INSTALL_DIR "/arbolith_picture_reader.so",
        };
        // One PNG icon per listed size, for example "share/icons/hicolor/48x48/apps/arbolith.png".
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
            const std::string n = std::to_string(size);
            list.push_back("share/icons/hicolor/" + n + "x" + n + "/apps/arbolith.png");
        }
        return list;
    }();
    return files;
}

} // namespace arbolith::testing

#include "platform/qt_settings_store.h"
#include "test_files.h"

#include <gtest/gtest.h>

namespace arbolith {
namespace {

TEST(QtSettingsStore, ReadsBackWhatItWroteAcrossInstances) {
    testing::TempFolder temp;
    const QString path = QString::fromStdString(temp.File("Arbolith.conf"));
    {
        QtSettingsStore store(path);
        EXPECT_EQ(store.Get("Options", "POV-Path", "default"), "default");
        store.Set("Options", "POV-Path", "/usr/bin/povray");
        store.Set("RecentFiles", "1", "/home/u/My Scenes/valley=1.sce");
        store.Set("Settings", "MainLeft", "120");
    }
    QtSettingsStore reopened(path);
    EXPECT_EQ(reopened.Get("Options", "POV-Path", ""), "/usr/bin/povray");
    EXPECT_EQ(reopened.Get("RecentFiles", "1", ""), "/home/u/My Scenes/valley=1.sce");
    EXPECT_EQ(reopened.Get("Settings", "MainLeft", ""), "120");
    EXPECT_EQ(reopened.Get("Settings", "MainTop", "1000"), "1000");
}

} // namespace
} // namespace arbolith

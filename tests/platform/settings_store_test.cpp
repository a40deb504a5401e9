#include "platform/qt_settings_store.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <string>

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
        store.Set("RecentFiles", "2", ""); // an empty value is still a value
        // A write that changes nothing leaves the file alone; any other rewrites it (and drops
        // the comment, which the settings never write).
        const std::string file = path.toStdString();
        testing::WriteFileBytes(file, testing::ReadFileBytes(file) + "; untouched\n");
        store.Set("Options", "POV-Path", "/usr/bin/povray");
        store.Set("RecentFiles", "2", "");
        EXPECT_NE(testing::ReadFileBytes(file).find("; untouched"), std::string::npos);
        store.Set("Settings", "MainLeft", "121");
        EXPECT_EQ(testing::ReadFileBytes(file).find("; untouched"), std::string::npos);
        store.Set("Settings", "MainLeft", "120");
    }
    QtSettingsStore reopened(path);
    EXPECT_EQ(reopened.Get("Options", "POV-Path", ""), "/usr/bin/povray");
    EXPECT_EQ(reopened.Get("RecentFiles", "1", ""), "/home/u/My Scenes/valley=1.sce");
    EXPECT_EQ(reopened.Get("Settings", "MainLeft", ""), "120");
    EXPECT_EQ(reopened.Get("Settings", "MainTop", "1000"), "1000");
    EXPECT_EQ(reopened.Get("RecentFiles", "2", "none"), "");
}

} // namespace
} // namespace arbolith

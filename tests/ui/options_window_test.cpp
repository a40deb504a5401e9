/*
 * Checks the Options window: how it loads its fields from a settings store, what SaveOptions
 * writes back, and how bad input is handled. Each kind of field has a range or a format; input
 * outside it either falls back to a default or keeps the value already saved, and the field is
 * rewritten to show what was kept. OK stores all options, the window position, then all options
 * again, before a confirmation. The fixture's settings, ui and dialogs fakes observe the writes,
 * the messages and the file dialog.
 */
#include "ui_fixture.h"

#include "farm/farm_options.h"
#include "render/pov_launcher.h"
#include "render/render_limits.h"
#include "ui/farm_settings.h"
#include "ui/frmSettings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

namespace arbolith::testing {
namespace {

// Counts writes so that the double store of "OK" shows.
class CountingStore : public MemorySettingsStore {
  public:
    // Records every write as section/key=value in call order, then stores it normally, so the test
    // can compare the whole sequence.
    void Set(const std::string& section, const std::string& key,
             const std::string& value) override {
        writes.push_back(section + "/" + key + "=" + value);
        MemorySettingsStore::Set(section, key, value);
    }
    std::vector<std::string> writes;
};

class OptionsWindowTest : public UiFixture {
  protected:
    frmSettings& Options() {
        Main().ShowOptionsWindow();
        return *Main().Settings();
    }
};

TEST_F(OptionsWindowTest, PreviewSizesOutsideTheirRangeFallBackToTheirDefaults) {
    struct Case {
        const char* typed;
        const char* stored;
        const char* shown;
    };
    // Width accepts 100 to 1000; out of range, non-numeric, empty or negative input stores 400 and
    // shows it. A valid fraction such as 250.7 is stored cut to 250, while the field keeps the
    // text typed.
    const Case widths[] = {{"1500", "400", "400"},    {"99.9", "400", "400"},
                           {"250.7", "250", "250.7"}, {"1000", "1000", "1000"},
                           {"100", "100", "100"},     {"letters", "400", "400"},
                           {"", "400", "400"},        {"-500", "400", "400"}};
    frmSettings& options = Options();
    for (const Case& c : widths) {
        SCOPED_TRACE(c.typed);
        Find<QLineEdit>(options, "opWidth")->setText(c.typed);
        Find<QLineEdit>(options, "opHeight")->setText(c.typed);
        options.SaveOptions();
        EXPECT_EQ(settings.Get("Options", "ObjectPreviewWidth", ""), c.stored);
        EXPECT_EQ(Find<QLineEdit>(options, "opWidth")->text().toStdString(), c.shown);
        // Height gets the same typed text; when width falls back to 400, height falls back to 300,
        // otherwise it stores the same value.
        const std::string height = std::string(c.stored) == "400" ? "300" : c.stored;
        EXPECT_EQ(settings.Get("Options", "ObjectPreviewHeight", ""), height);
    }
}

TEST_F(OptionsWindowTest, LoadsStoredOptionsAndOkStoresThemTwiceThenConfirms) {
    CountingStore store;
    store.Set("Options", "POV-Path", "");
    store.Set("Options", "ObjectPreviewWidth", "640");
    store.Set("Options", "DirectX", "0");
    store.Set("Options", "Sandbox", "0");
    // Clears the writes made while seeding, so only those caused by the window are compared.
    store.writes.clear();
    // A second main form on the counting store, so this test sees writes the fixture's own
    // settings would not record.
    AppContext countingApp{scene, store, ui, dialogs, document};
    frmMain main(countingApp);
    main.show();
    main.ShowOptionsWindow();
    frmSettings& options = *main.Settings();
    EXPECT_EQ(Find<QLineEdit>(options, "POVPath")->text().toStdString(), "");
    EXPECT_EQ(Find<QLineEdit>(options, "opWidth")->text().toStdString(), "640");
    EXPECT_EQ(Find<QLineEdit>(options, "opHeight")->text().toStdString(), "300");
    EXPECT_FALSE(Find<QCheckBox>(options, "UseDirectX")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(options, "POVSandbox")->isChecked());
    // The Options sub-window has no close button, so OK is the way out.
    EXPECT_EQ(options.SubWindow()->windowFlags() & Qt::WindowCloseButtonHint, 0);

    Find<QPushButton>(options, "OKButton")->click();
    // Keys never seeded are written with their defaults, such as AutosaveMinutes 2 and
    // FileSizeLimitMB 4096.
    const std::vector<std::string> once = {"Options/POV-Path=",
                                           "Options/ObjectPreviewWidth=640",
                                           "Options/ObjectPreviewHeight=300",
                                           "Options/DirectX=0",
                                           "Options/Sandbox=0",
                                           "Options/AutosaveMinutes=2",
                                           "Options/MemoryLimitMB=" +
                                               std::to_string(DefaultMemoryLimitMB()),
                                           "Options/FileSizeLimitMB=4096",
                                           "Options/OpenFilesLimit=256",
                                           "Options/SlurmRender=0",
                                           "Options/SlurmPartition=",
                                           "Options/SlurmArguments="};
    // The expected sequence is the options, then the window's left and top, then the options once
    // more.
    std::vector<std::string> expected = once;
    expected.push_back("Settings/OptionsLeft=0");
    expected.push_back("Settings/OptionsTop=0");
    expected.insert(expected.end(), once.begin(), once.end());
    EXPECT_EQ(store.writes, expected);
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{"Options saved."});
    EXPECT_EQ(ui.calls.back().icon, MessageIcon::None);
}

TEST_F(OptionsWindowTest, MostCopiesPlacedIsAWholeNumberAboveZero) {
    struct Case {
        const char* typed;
        const char* stored; // "" = never written
        const char* shown;
    } cases[] = {{"2000000", "", "2000000"}, {"50000000", "50000000", "50000000"},
                 {" 300 ", "300", "300"},    {"0", "300", "300"},
                 {"-5", "300", "300"},       {"1.5e6", "300", "300"},
                 {"lots", "300", "300"}};
    frmSettings& options = Options();
    // 2000000 is shown when the key was never saved; typing it back leaves the key unwritten in
    // the first case.
    EXPECT_EQ(Find<QLineEdit>(options, "MostCopies")->text().toStdString(), "2000000")
        << "the default when unsaved";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Find<QLineEdit>(options, "MostCopies")->setText(c.typed);
        options.SaveOptions();
        EXPECT_EQ(settings.Get("Options", "MostPlacedCopies", ""), c.stored);
        EXPECT_EQ(Find<QLineEdit>(options, "MostCopies")->text().toStdString(), c.shown);
    }
}

TEST_F(OptionsWindowTest, SandboxIsOnUntilTurnedOff) {
    frmSettings& options = Options();
    EXPECT_EQ(Find<QCheckBox>(options, "POVSandbox")->text(), "Run POV-Ray in a sandbox");
    EXPECT_TRUE(Find<QCheckBox>(options, "POVSandbox")->isChecked()) << "on when never saved";
    Find<QCheckBox>(options, "POVSandbox")->setChecked(false);
    options.SaveOptions();
    EXPECT_EQ(settings.Get("Options", "Sandbox", ""), "0");
    // SandboxEnabled reads the same key, so turning it off here turns it off for the launcher.
    EXPECT_FALSE(SandboxEnabled(settings));
}

TEST_F(OptionsWindowTest, RenderLimitsAreShownAndStoredAndNonsenseKeepsTheSavedValue) {
    frmSettings& options = Options();
    EXPECT_EQ(Find<QLineEdit>(options, "MemoryLimit")->text().toStdString(),
              std::to_string(DefaultMemoryLimitMB()));
    EXPECT_EQ(Find<QLineEdit>(options, "FileSizeLimit")->text(), "4096");
    EXPECT_EQ(Find<QLineEdit>(options, "OpenFilesLimit")->text(), "256");
    Find<QLineEdit>(options, "MemoryLimit")->setText("2048");
    Find<QLineEdit>(options, "FileSizeLimit")->setText("0");
    Find<QLineEdit>(options, "OpenFilesLimit")->setText("lots");
    options.SaveOptions();
    // Zero is accepted for the file size limit; the unreadable open-files entry keeps its 256 and
    // the field is reset to show it.
    EXPECT_EQ(RenderLimitsOf(settings), (RenderLimits{2048, 0, 256}));
    EXPECT_EQ(Find<QLineEdit>(options, "OpenFilesLimit")->text(), "256");
}

TEST_F(OptionsWindowTest, ClusterRenderingIsOffUntilTurnedOnWithPartitionAndSbatchArguments) {
    frmSettings& options = Options();
    EXPECT_EQ(Find<FarmSettings>(options, "FarmCluster")->title(),
              "Render the queue on a Slurm cluster");
    EXPECT_FALSE(Find<FarmSettings>(options, "FarmCluster")->isChecked()) << "off when never saved";
    Find<FarmSettings>(options, "FarmCluster")->setChecked(true);
    // Spaces around the partition are trimmed when stored; the arguments are split on runs of
    // spaces for sbatch.
    Find<FarmSettings>(options, "FarmCluster")->FarmPartition->setText(" render ");
    Find<FarmSettings>(options, "FarmCluster")->FarmArguments->setText("--time=60  --mem=2G ");
    options.SaveOptions();
    const FarmOptions saved = LoadFarmOptions(settings);
    EXPECT_TRUE(saved.Enabled);
    const SlurmOptions slurm = ToSlurmOptions(saved);
    EXPECT_EQ(slurm.Partition, "render");
    EXPECT_EQ(slurm.ExtraArguments, (std::vector<std::string>{"--time=60", "--mem=2G"}));

    FarmSettings shown(saved); // what the window shows when it opens again
    EXPECT_TRUE(shown.isChecked());
    EXPECT_EQ(shown.FarmPartition->text().toStdString(), "render");
    // Reopening shows the argument text trimmed only at its ends, with the inner double space
    // kept.
    EXPECT_EQ(shown.FarmArguments->text().toStdString(), "--time=60  --mem=2G");
}

TEST_F(OptionsWindowTest, PovRayPathComesFromTheFileDialogUnlessCancelled) {
    frmSettings& options = Options();
    Find<QLineEdit>(options, "POVPath")->setText("/opt/povray");
    // No answer is queued, so the fake dialog cancels and the typed path stays.
    Find<QPushButton>(options, "PovPathButton")->click();
    EXPECT_EQ(Find<QLineEdit>(options, "POVPath")->text().toStdString(), "/opt/povray");
    dialogs.answers.push_back("/usr/local/bin/povray");
    Find<QPushButton>(options, "PovPathButton")->click();
    EXPECT_EQ(Find<QLineEdit>(options, "POVPath")->text().toStdString(), "/usr/local/bin/povray");
    ASSERT_EQ(dialogs.calls.size(), 2u);
    // The first dialog call asks for an executable file.
    EXPECT_EQ(dialogs.calls[0].kind, "executable");
}

} // namespace
} // namespace arbolith::testing

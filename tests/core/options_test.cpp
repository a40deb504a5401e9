/*
 * Checks the typed readers and writers over the "Options" section of a settings store. Each case
 * runs against a fresh in-memory store, so no case sees another's values. Readers turn stored text
 * into a typed value, and the tests pin down how they treat text that was never saved, saved
 * empty, out of range or malformed. Writers are checked by reading their text back, either
 * straight from the store or through the matching reader.
 */
#include "core/options.h"
#include "core/settings_store.h"

#include <gtest/gtest.h>

namespace arbolith {
namespace {

// Unset reads as on, "1" and "1.0" read as on, and "0", "2", "-1" and empty text read as off, so
// the value is compared as a number equal to one rather than taken as any nonzero.
TEST(Options, DirectXChoosesTheHardwarePreviewOnlyWhenItIsOne) {
    // The check box and the Preview command read the same value, so they agree on every text.
    const struct {
        const char* stored; // nullptr: never saved
        bool hardware;
    } cases[] = {{nullptr, true}, {"1", true},   {"1.0", true}, {"0", false},
                 {"2", false},    {"-1", false}, {"", false}};
    for (const auto& c : cases) {
        // A new store per case keeps a value set in one case from leaking into the next.
        MemorySettingsStore store;
        if (c.stored) store.Set("Options", "DirectX", c.stored);
        EXPECT_EQ(HardwarePreview(store), c.hardware) << (c.stored ? c.stored : "(unset)");
    }
    MemorySettingsStore store;
    SetHardwarePreview(store, false);
    // The writer stores false as the text "0", which the reader then takes as off.
    EXPECT_EQ(store.Get("Options", "DirectX", ""), "0");
    EXPECT_FALSE(HardwarePreview(store));
}

TEST(Options, ObjectPreviewSizeDefaultsAndRoundTrip) {
    MemorySettingsStore store;
    // Before anything is saved, the size readers give the defaults 400 by 300 as text.
    EXPECT_EQ(ObjectPreviewWidth(store), "400");
    EXPECT_EQ(ObjectPreviewHeight(store), "300");
    SetObjectPreviewSize(store, 640, 480);
    // The width is checked as raw stored text and the height through its reader, so both sides of
    // the round trip are covered.
    EXPECT_EQ(store.Get("Options", "ObjectPreviewWidth", ""), "640");
    EXPECT_EQ(ObjectPreviewHeight(store), "480");
}

TEST(Options, PovRayPathTellsNeverSavedFromSavedEmpty) {
    MemorySettingsStore store;
    EXPECT_FALSE(SavedPovRayPath(store).has_value());
    // An empty path saved on purpose must still read as saved, so the optional tells "set to
    // empty" apart from "never set".
    SetPovRayPath(store, "");
    ASSERT_TRUE(SavedPovRayPath(store).has_value());
    EXPECT_EQ(*SavedPovRayPath(store), "");
}

TEST(Options, NumbersOutsideTheirRangeReadAsUnset) {
    const struct {
        const char* stored;
        std::optional<int> processes;
        std::optional<std::int64_t> copies;
        std::optional<std::uint64_t> memory;
    } cases[] = {
        {"4", 4, 4, 4},     {"64", 64, 64, 64}, {"65", {}, 65, 65}, {"0", {}, {}, 0},
        {"-3", {}, {}, {}}, {"4x", {}, {}, {}}, {"", {}, {}, {}},   {" 4", {}, {}, {}},
    };
    // The same text goes into all three keys, so each row shows where the ranges differ: processes
    // accept 4 and 64 but not 65 or 0, copies accept 65 but not 0, and the memory limit accepts 0.
    // Negative numbers, trailing letters, empty text and a leading space read as unset for all
    // three.
    for (const auto& c : cases) {
        MemorySettingsStore store;
        store.Set("Options", "RenderProcesses", c.stored);
        store.Set("Options", "MostPlacedCopies", c.stored);
        store.Set("Options", "MemoryLimitMB", c.stored);
        EXPECT_EQ(SavedRenderProcesses(store), c.processes) << c.stored;
        EXPECT_EQ(SavedMostPlacedCopies(store), c.copies) << c.stored;
        EXPECT_EQ(SavedMemoryLimitMB(store), c.memory) << c.stored;
    }
}

TEST(Options, AutosaveMinutesDefaultsToTwoAndNeverGoesBelowZero) {
    const struct {
        const char* stored; // nullptr: never saved
        double minutes;
    } cases[] = {{nullptr, 2}, {"0", 0}, {"0.5", 0.5}, {"10", 10}, {"-3", 0}};
    for (const auto& c : cases) {
        MemorySettingsStore store;
        if (c.stored) store.Set("Options", "AutosaveMinutes", c.stored);
        EXPECT_DOUBLE_EQ(AutosaveMinutes(store), c.minutes) << (c.stored ? c.stored : "(unset)");
    }
    MemorySettingsStore store;
    SetAutosaveMinutes(store, 0.25);
    EXPECT_DOUBLE_EQ(AutosaveMinutes(store), 0.25);
}

} // namespace
} // namespace arbolith

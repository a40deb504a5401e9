#pragma once
// The program-wide options: every key of section "Options" of the settings store, each read and
// written by one typed accessor here, so that no two places read a key differently. Defaults
// that need more than the store (the povray found on PATH, half of the memory, the number of
// cores) are applied by the engine that uses the value.

#include <cstdint>
#include <optional>
#include <string>

namespace arbolith {

class SettingsStore;

inline constexpr const char* kOptionsSection = "Options";

// "POV-Path": the POV-Ray program; nothing when it was never saved (a saved "" stays "").
std::optional<std::string> SavedPovRayPath(const SettingsStore& settings);
void SetPovRayPath(SettingsStore& settings, const std::string& path);

// "ObjectPreviewWidth", "ObjectPreviewHeight": the object preview's size in pixels, as text.
inline constexpr int kDefaultObjectPreviewWidth = 400;
inline constexpr int kDefaultObjectPreviewHeight = 300;
std::string ObjectPreviewWidth(const SettingsStore& settings);
std::string ObjectPreviewHeight(const SettingsStore& settings);
void SetObjectPreviewSize(SettingsStore& settings, int width, int height);

// "DirectX" keeps its stored name: 1 (the default) chooses the hardware (OpenGL) preview, any
// other value the line view.
bool HardwarePreview(const SettingsStore& settings);
void SetHardwarePreview(SettingsStore& settings, bool hardware);

// "Sandbox": POV-Ray runs inside its sandbox unless the value is "0".
bool SandboxEnabled(const SettingsStore& settings);
void SetSandboxEnabled(SettingsStore& settings, bool enabled);

// "MemoryLimitMB", "FileSizeLimitMB", "OpenFilesLimit": a render's limits (0 = none); nothing
// when absent or not a whole number.
inline constexpr const char* kMemoryLimitKey = "MemoryLimitMB";
inline constexpr const char* kFileSizeLimitKey = "FileSizeLimitMB";
inline constexpr const char* kOpenFilesLimitKey = "OpenFilesLimit";
std::optional<std::uint64_t> SavedMemoryLimitMB(const SettingsStore& settings);
std::optional<std::uint64_t> SavedFileSizeLimitMB(const SettingsStore& settings);
std::optional<std::uint64_t> SavedOpenFilesLimit(const SettingsStore& settings);
void SetRenderLimitOptions(SettingsStore& settings, std::uint64_t memoryMB,
                           std::uint64_t fileSizeMB, std::uint64_t openFiles);

// "MostPlacedCopies": the most copies one placement may make; nothing when absent, not a whole
// number or below 1.
std::optional<std::int64_t> SavedMostPlacedCopies(const SettingsStore& settings);
void SetSavedMostPlacedCopies(SettingsStore& settings, std::int64_t copies);

// "RenderProcesses": POV-Ray processes the queue runs at once; nothing unless 1 to 64.
std::optional<int> SavedRenderProcesses(const SettingsStore& settings);
void SetSavedRenderProcesses(SettingsStore& settings, int processes);

// "SlurmRender" ("1" = on), "SlurmPartition", "SlurmArguments": rendering on a Slurm cluster.
bool SlurmRender(const SettingsStore& settings);
std::string SlurmPartition(const SettingsStore& settings);
std::string SlurmArguments(const SettingsStore& settings);
void SetSlurmOptions(SettingsStore& settings, bool render, const std::string& partition,
                     const std::string& arguments);

// "AutosaveMinutes": minutes between autosaves of a modified scene (2 by default, 0 = off); a
// value below 0 reads as 0.
inline constexpr double kDefaultAutosaveMinutes = 2;
double AutosaveMinutes(const SettingsStore& settings);
void SetAutosaveMinutes(SettingsStore& settings, double minutes);

} // namespace arbolith

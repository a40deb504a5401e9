#pragma once
// The fuzz targets: each feeds one input to a reader of outside bytes, read from memory, or
// (terrain_file, targa_image) to the whole pipeline behind it. libFuzzer calls one of them per executable; the replay test calls every
// one on its stored corpus.

#include <cstddef>
#include <cstdint>

namespace arbolith::fuzz {

using FuzzFunction = int (*)(const std::uint8_t* data, std::size_t size);

int FuzzSceneFile(const std::uint8_t* data, std::size_t size);
int FuzzLibraryFile(const std::uint8_t* data, std::size_t size);
int FuzzTerrainFile(const std::uint8_t* data, std::size_t size);
int FuzzTargaImage(const std::uint8_t* data, std::size_t size);
int FuzzTerragenScript(const std::uint8_t* data, std::size_t size);
int FuzzIncludeFile(const std::uint8_t* data, std::size_t size);
int FuzzTerragenTerrain(const std::uint8_t* data, std::size_t size);
int FuzzTargaDecoder(const std::uint8_t* data, std::size_t size);
int FuzzPovOutput(const std::uint8_t* data, std::size_t size);
int FuzzQueueIni(const std::uint8_t* data, std::size_t size);
int FuzzSlurmOutput(const std::uint8_t* data, std::size_t size);
int FuzzSettingsFile(const std::uint8_t* data, std::size_t size);
int FuzzSceneScripts(const std::uint8_t* data, std::size_t size);
int FuzzModelImport(const std::uint8_t* data, std::size_t size);

struct FuzzTarget {
    const char* name; // also the corpus folder's name
    FuzzFunction run;
};

inline constexpr FuzzTarget kFuzzTargets[] = {
    {"scene_file", FuzzSceneFile},
    {"library_file", FuzzLibraryFile},
    {"terrain_file", FuzzTerrainFile},
    {"targa_image", FuzzTargaImage},
    {"terragen_script", FuzzTerragenScript},
    {"include_file", FuzzIncludeFile},
    {"terragen_terrain", FuzzTerragenTerrain},
    {"targa_decoder", FuzzTargaDecoder},
    {"pov_output", FuzzPovOutput},
    {"queue_ini", FuzzQueueIni},
    {"slurm_output", FuzzSlurmOutput},
    {"settings_file", FuzzSettingsFile},
    {"scene_scripts", FuzzSceneScripts},
    {"model_import", FuzzModelImport},
};

} // namespace arbolith::fuzz

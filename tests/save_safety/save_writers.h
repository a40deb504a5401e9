#pragma once
// The program's file writers, each run on an input large enough that a write takes a while, in
// two versions (a and b) with different contents.

#include <string>

namespace arbolith {
class Ui;
}

namespace arbolith::testing {

struct SaveWriter {
    const char* name;
    const char* file; // what the writer writes, relative to the folder it is given
    bool (*write)(const std::string& folder, bool versionB, Ui& ui);
};

// scene_save, library_export, heightfield_export, rock_include, terragen_export, merge.
const SaveWriter* FindSaveWriter(const std::string& name);

} // namespace arbolith::testing

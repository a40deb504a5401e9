#pragma once
// Saves a picture of every window of the program, so that it can be looked at without a screen.

#include <string>

namespace arbolith {

class frmMain;
class QtUi;

// Opens each window in turn and saves it as <folder>/<window name>.png. False when a picture
// could not be written.
bool SaveScreenshots(frmMain& main, QtUi& ui, const std::string& folder);

} // namespace arbolith

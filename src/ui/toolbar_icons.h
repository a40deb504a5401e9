#pragma once
// The program's own pictures: toolbar buttons, the window icon and the splash logo, drawn in code
// so that no image files need to travel with the program.

#include <QIcon>
#include <QImage>

#include <string>

namespace arbolith {

// The picture of a toolbar button by its key ("open", "save", "objects", "3dpreview",
// "landscapesettings", "camera", "render"); an empty icon for any other key.
QIcon ToolbarIcon(const std::string& key);
QIcon ProgramIcon();
// Mountains, a sky and trees under the program's name.
QImage DrawLogo(int width, int height);

} // namespace arbolith

#pragma once
// The Colours mode: the ground is scanned in lines across the view from far to near, each line
// shaded by its distance, nearer lines painted over farther ones.

#include "preview/preview_lines.h"

namespace arbolith {

// The colour of a scan line at distance parameter q (1 far, 0 near): far ground takes on the
// brightness of the sky, near ground goes dark.
Colour ScanLineColour(Colour sky, double q);
// The pen of a scan line at "V-High": 1 pixel far away up to 20 close by.
int ScanLineWidth(double q);

void DrawColourScan(const SceneState& scene, const PreviewView& view, const PreviewSteps& steps,
                    bool widthByDistance, int width, PreviewPicture& picture, Ui& ui);

} // namespace arbolith

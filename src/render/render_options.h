#pragma once
// Plain option records that the render windows fill and the writers read.

#include "core/options.h"
#include "core/records.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

namespace arbolith {

// The check boxes of the Render Settings window; none is saved.
struct RenderOptions {
    bool DrawTerrain = true;
    bool DrawWater = true;
    bool DrawSky = true;
    bool Clouds = true;
    bool FogLayers = true;
    bool Objects = true;
    bool NearObjectsOnly = false;
    bool MosaicDisplay = true;
    bool AntiAliasing = false;
    bool SmallPreview = false;
    bool AutoRender = true;
};

// Which frame a script is for: -1 a still image, else the 1-based animation frame whose camera
// is the FramePoints entry of the camera path (a 1-based flight path).
struct FrameInputs {
    std::int32_t Frame = -1;
    std::int32_t CameraPathIndex = 0;

    bool IsStill() const { return Frame == -1; }
};

// The object preview controls of the library editor, and the preview image size options.
struct PreviewOptions {
    std::string View = "Perspective"; // recognised by its first two characters
    std::int32_t GridValue = 0;       // 0 no grid; scale is GridValue / 10000
    std::string PixelSize = "500";
    bool RedVersion = false;
    bool Axes = false;
    Colour BackColour = Rgb(0, 0, 64);
    std::string PreviewWidth = std::to_string(kDefaultObjectPreviewWidth);
    std::string PreviewHeight = std::to_string(kDefaultObjectPreviewHeight);
};

// The time stamp written into script headers; tests inject a fixed one.
using ScriptClock = std::function<std::tm()>;
std::tm LocalTimeNow();

} // namespace arbolith

#include "cli/render_arguments.h"

namespace arbolith::cli {

const std::set<std::string>& RenderOptionFlags() {
    static const std::set<std::string> flags = {
        "--no-terrain", "--no-water",   "--no-sky",        "--no-clouds",  "--no-fog",
        "--no-objects", "--near-only", "--small-preview", "--antialias", "--no-mosaic"};
    return flags;
}

const char* const kRenderTypeHelp =
    "  --type N        0 POV-Ray scene (default), 1 whole scene, 2 objects mask,\n"
    "                  3 shadows mask, 4 false-shadows mask\n";

const char* const kRenderOptionsHelp =
    "  --no-terrain --no-water --no-sky --no-clouds --no-fog --no-objects\n"
    "                  leave that part out of the scene\n"
    "  --near-only     only the objects near the camera\n"
    "  --small-preview render a small preview image\n"
    "  --antialias     anti-aliasing on\n"
    "  --no-mosaic     no mosaic preview while rendering\n";

RenderOptions RenderOptionsFrom(const Arguments& args, bool autoRender) {
    RenderOptions options;
    options.DrawTerrain = !args.Has("--no-terrain");
    options.DrawWater = !args.Has("--no-water");
    options.DrawSky = !args.Has("--no-sky");
    options.Clouds = !args.Has("--no-clouds");
    options.FogLayers = !args.Has("--no-fog");
    options.Objects = !args.Has("--no-objects");
    options.NearObjectsOnly = args.Has("--near-only");
    options.SmallPreview = args.Has("--small-preview");
    options.AntiAliasing = args.Has("--antialias");
    options.MosaicDisplay = !args.Has("--no-mosaic");
    options.AutoRender = autoRender;
    return options;
}

void ApplyRenderType(SceneState& scene, const Arguments& args) {
    if (auto type = args.IntValue("--type", 0, 4)) {
        scene.CurrentRenderType = static_cast<RenderType>(*type);
    }
}

} // namespace arbolith::cli

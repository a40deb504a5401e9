/*
 * Turns the render-related command-line arguments into render options, a pass type and per-run
 * resource limits. RenderOptionFlags and RenderLimitOptions list the switches and valued options
 * the commands accept, and the help texts describe them. LimitedSettings wraps a SettingsStore:
 * the limits given on the command line are read in place of the saved ones, while every write
 * still goes to the wrapped store. RenderOptionsFrom and ApplyRenderType read the parsed Arguments
 * directly.
 */
#include "cli/render_arguments.h"

#include "core/options.h"

namespace arbolith::cli {

// Built once, on the first call, and shared by every caller after that.
const std::set<std::string>& RenderOptionFlags() {
    static const std::set<std::string> flags = {
        "--no-terrain", "--no-water",  "--no-sky",        "--no-clouds", "--no-fog",
        "--no-objects", "--near-only", "--small-preview", "--antialias", "--no-mosaic"};
    return flags;
}

const char* const kRenderTypeHelp =
    "  --type N        0 POV-Ray scene (default), 1 whole scene, 2 objects mask,\n"
    "                  3 shadows mask, 4 false-shadows mask, 5 background (the \"-R0\"\n"
    "                  pass a composite is merged onto: the scene without its objects)\n";

const char* const kRenderOptionsHelp =
    "  --no-terrain --no-water --no-sky --no-clouds --no-fog --no-objects\n"
    "                  leave that part out of the scene\n"
    "  --near-only     only the objects near the camera\n"
    "  --small-preview render a small preview image\n"
    "  --antialias     anti-aliasing on\n"
    "  --no-mosaic     no mosaic preview while rendering\n";

const char* const kRenderLimitsHelp =
    "  --memory-limit MB     POV-Ray's address space (default: half the machine's memory)\n"
    "  --file-size-limit MB  the largest file a render writes, its messages included\n"
    "                        (default 4096)\n"
    "  --open-files N        files POV-Ray may hold open (default 256); 0 = no limit for any\n"
    "                        of the three, which are saved as MemoryLimitMB, FileSizeLimitMB\n"
    "                        and OpenFilesLimit under [Options] in arbolith-cli.conf\n";

const std::set<std::string>& RenderLimitOptions() {
    static const std::set<std::string> options = {"--memory-limit", "--file-size-limit",
                                                  "--open-files"};
    return options;
}

std::string LimitedSettings::Get(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
    // Only the three limit keys under the options section can be overridden. Any other key, and
    // any limit that IntValue gives no value for within 0 .. 2^40, falls through to the saved
    // setting.
    if (section == kOptionsSection) {
        const char* option = key == kMemoryLimitKey      ? "--memory-limit"
                             : key == kFileSizeLimitKey  ? "--file-size-limit"
                             : key == kOpenFilesLimitKey ? "--open-files"
                                                         : nullptr;
        if (option) {
            // The value is handed back as decimal text, so "--open-files 0" is read as "0",
            // meaning no limit.
            if (auto value = args_.IntValue(option, 0, 1L << 40)) return std::to_string(*value);
        }
    }
    return base_.Get(section, key, defaultValue);
}

// The parts of the scene default to on and are turned off only by their --no-* switch.
// --near-only, --small-preview and --antialias work the other way and turn their feature on.
// AutoRender comes from the caller, not from the arguments.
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
    // A missing --type, or one outside 0 .. 5, leaves the scene's current render type as it was.
    // For example, --type 5 selects the background pass named in kRenderTypeHelp.
    if (auto type = args.IntValue("--type", 0, 5)) {
        scene.CurrentRenderType = KindOfCode<RenderType>(static_cast<std::int16_t>(*type));
    }
}

} // namespace arbolith::cli

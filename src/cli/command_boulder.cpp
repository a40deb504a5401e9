#include "boulders/generate_boulder.h"
#include "cli/commands.h"
#include "core/paths.h"
#include "library/library_file.h"

#include <ostream>

namespace arbolith::cli {

namespace {
int SliderValue(const Arguments& args, const std::string& option, int fallback, int high) {
    auto value = args.IntValue(option, 0, high);
    return value ? static_cast<int>(*value) : fallback;
}
} // namespace

int RunBoulder(CliSession& session) {
    const Arguments& args = session.args;
    BoulderParams params;
    params.Name = args.Positional()[0];
    if (auto size = args.Value("--size")) {
        const auto xyz = NumberList(*size, 3, "--size");
        params.ScaleX = static_cast<float>(xyz[0]);
        params.ScaleY = static_cast<float>(xyz[1]);
        params.ScaleZ = static_cast<float>(xyz[2]);
    }
    if (auto dents = args.IntValue("--dents", 0, kMaxBoulderSpheres)) params.Dents = *dents;
    params.DimpleLumpRatio = SliderValue(args, "--ratio", params.DimpleLumpRatio, 20);
    params.DimpleSize = SliderValue(args, "--dimple-size", params.DimpleSize, 20);
    params.DimpleStrength = SliderValue(args, "--dimple-strength", params.DimpleStrength, 20);
    params.LumpSize = SliderValue(args, "--lump-size", params.LumpSize, 20);
    params.LumpStrength = SliderValue(args, "--lump-strength", params.LumpStrength, 20);
    params.AutoPreview = false;

    const std::int32_t index = GenerateBoulder(session.scene, params, session.ui);
    if (index == 0) return kExitFailure;
    session.out << session.scene.ObjectsFolder << "rock_" << params.Name << ".inc\n";
    if (args.Has("--save")) {
        const std::string master = JoinPath(session.scene.ProgramFolder, "library.olf");
        if (!ExportPOVLibrary(session.scene.Library, master, kWholeLibrary, false, session.ui)) {
            return kExitFailure;
        }
        session.out << master << "\n";
    }
    return kExitSuccess;
}

} // namespace arbolith::cli

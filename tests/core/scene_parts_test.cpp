// Which parts two scenes differ in decides what Undo announces; a field missing from the
// comparison would leave the windows showing it stale after an undo.

#include "core/scene_parts.h"

#include <gtest/gtest.h>

#include <functional>

namespace arbolith {
namespace {

// Each case edits one copy of a default scene and expects exactly the listed parts back, in that
// order.
TEST(ScenePartsTest, EachEditIsFoundInItsPartAndNowhereElse) {
    struct Case {
        const char* name;
        std::function<void(SavedScene&)> edit;
        std::vector<ScenePart> parts;
    };
    const Case cases[] = {
        {"terrain file", [](SavedScene& s) { s.TerrainFile = "a.ter"; }, {ScenePart::Terrain}},
        {"texture", [](SavedScene& s) { s.MaterialMap = 1; }, {ScenePart::Terrain}},
        {"object set", [](SavedScene& s) { s.Objects.emplace_back(); }, {ScenePart::ObjectSets}},
        {"trajectory point",
         [](SavedScene& s) {
             // A trajectory is added first so that a point can be placed in it, and both edits
             // fall in the Trajectories part.
             s.Trajectories.emplace_back();
             s.Trajectories[0].Points.emplace_back();
         },
         {ScenePart::Trajectories}},
        {"flight path",
         [](SavedScene& s) { s.FlightPaths.emplace_back(); },
         {ScenePart::FlightPaths}},
        {"fog layer", [](SavedScene& s) { s.FogLayers.emplace_back(); }, {ScenePart::World}},
        {"merge shadows", [](SavedScene& s) { s.ShadowLightness = 3; }, {ScenePart::World}},
        {"sky lighting",
         [](SavedScene& s) { s.SkyLightingType = SkyLighting::AreaLight; },
         {ScenePart::World}},
        {"camera", [](SavedScene& s) { s.Camera.Z = 9; }, {ScenePart::Camera}},
        {"image height", [](SavedScene& s) { s.ImageHeight = 480; }, {ScenePart::Camera}},
        {"surface map", [](SavedScene& s) { s.SurfaceMap = "m.bmp"; }, {ScenePart::ImageMap}},
        {"two parts",
         [](SavedScene& s) {
             // Edits in two parts must report both parts, expected in the order World then Camera.
             s.Waterlevel = 4;
             s.Target.X = 1;
         },
         {ScenePart::World, ScenePart::Camera}},
        {"the scene's own file name", [](SavedScene& s) { s.WorldFileName = "b.sce"; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SavedScene a;
        // b starts as an exact copy, so any difference comes only from the edit.
        SavedScene b = a;
        c.edit(b);
        EXPECT_EQ(PartsThatDiffer(a, b), c.parts);
        // Swapping the arguments must give the same list, so the result does not depend on which
        // scene is passed first.
        EXPECT_EQ(PartsThatDiffer(b, a), c.parts);
    }
}

TEST(ScenePartsTest, ACopysSizeCountsTheListsTheSceneOwns) {
    // The history sizes itself by this figure: a scene's long lists must show in it.
    SavedScene small;
    SavedScene large;
    large.Trajectories.emplace_back();
    large.Trajectories[0].Points.resize(1000);
    large.Objects.resize(50);
    // Adding 1000 points and 50 objects must raise the figure by at least their element sizes, so
    // the size counts list contents and not only the scene's fixed fields.
    EXPECT_GE(SceneCopyBytes(large),
              SceneCopyBytes(small) + 1000 * sizeof(TrajectoryPoint) + 50 * sizeof(SceneObject));
}

} // namespace
} // namespace arbolith

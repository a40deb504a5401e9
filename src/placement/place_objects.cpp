/*
 * Turns object sets into placed copies of library objects in scene.PlacedInstances. Run returns
 * early when the placement is still current, reads the image map again when one is loaded, and
 * refuses the whole run when CountCopies exceeds the limit. Every set with a positive QualityLevel
 * and a known shape pairs with each library object whose "GROUP - Name" matches its Type, and each
 * pair becomes a Group for Engine::PlaceGroup. Each copy takes a layout candidate, jitter, a
 * ground and water rule, a bounds test, height and slope acceptance and separation, and is retried
 * up to the shape's limit. All draws come from the PickRandom chain, so the order of calls fixes
 * the result.
 */
#include "placement/place_objects.h"

#include "core/error_report.h"
#include "placement/find_flight_path.h"
#include "placement/ignore_case.h"
#include "placement/pick_random.h"
#include "placement/probability_accept.h"
#include "placement/rounding.h"
#include "placement/shapes.h"
#include "terrain/elevation.h"

#include <cerrno>
#include <new>
#include <string>

namespace arbolith {

namespace {

// "GROUP - Name" of a library object against a set's Type, ignoring case, without building it.
bool TypeMatches(const LibraryObject& object, const std::string& type) {
    const std::size_t group = object.Group.size();
    // The length check comes first: Group "TREES" with Name "Oak" needs a Type of exactly 5 + 3 +
    // 3 = 11 characters, such as "trees - oak".
    if (type.size() != group + 3 + object.Name.size()) return false;
    const std::string_view t(type);
    return EqualsIgnoringCase(t.substr(0, group), object.Group) && t.substr(group, 3) == " - " &&
           EqualsIgnoringCase(t.substr(group + 3), object.Name);
}

const ImageMapPointList* MapPointsOf(const SceneState& scene, std::int32_t objectIndex) {
    // objectIndex is 1-based; 0 or below wraps to a huge unsigned value and, like an index past
    // the list, yields null.
    const auto i = static_cast<std::size_t>(objectIndex - 1);
    return i < scene.ImageMapPoints.size() ? &scene.ImageMapPoints[i] : nullptr;
}

std::int64_t CopyCount(const SceneObject& set, const ImageMapPointList* points) {
    // An image map set makes one copy per candidate point, and none while it has no point list.
    if (set.Shape == ObjectShape::ImageMap)
        return points ? static_cast<std::int64_t>(points->Points.size()) : 0;
    const std::int64_t n = RoundedCount(set.Density);
    // A Point set always makes one copy, and any other set whose rounded Density is 0 still makes
    // one.
    return (set.Shape == ObjectShape::Point || n == 0) ? 1 : n;
}

// One group: the copies of one library object made for one set.
struct Group {
    // Refers into scene.Objects; a Group lives only for one PlaceGroup call inside Run's loop.
    const SceneObject& set;
    std::int32_t objectIndex;
    std::int32_t libraryIndex;
    std::int64_t copies;
    ShapeLayout layout;
    SeparationRule separation;
};

class Engine {
  public:
    Engine(SceneState& scene, Ui& ui, SeparationTest& separation)
        : scene_(scene), ui_(ui), separation_(separation) {}

    // False when the user aborted.
    bool PlaceGroup(const Group& group);
    std::int64_t failures() const { return failures_; }

  private:
    // One attempt at copy l; true when the candidate is kept (it is then in instance).
    bool Attempt(const Group& group, std::int64_t l, float& w, PlacedInstance& instance);
    void Jitter(const SceneObject& set, Position3& p, PlacedInstance& instance, float& w);
    bool SetOnGround(const SceneObject& set, Position3& p);

    SceneState& scene_;
    Ui& ui_;
    SeparationTest& separation_;
    // Counts copies given up in every group of the run; it is not reset between groups.
    std::int64_t failures_ = 0;
};

void Engine::Jitter(const SceneObject& set, Position3& p, PlacedInstance& instance, float& w) {
    const double v = set.XYvariance;
    // Each offset is 2v·r − v, so an XYvariance of 2 moves a coordinate by about −2 to +2.
    p.X += 2 * v * PickRandom(scene_, 0) - v;
    p.Y += 2 * v * PickRandom(scene_, 0) - v;
    p.Z += 2 * v * PickRandom(scene_, 0) - v;

    // w reaches the caller through the reference, so the layout's next candidate is drawn from
    // this value.
    w = PickRandom(scene_, 0);
    const double s = set.ScalingAmount;
    // ScalingAmount is a percentage: with s 20 and w 0.75 the factor is 1 + (30 − 20) / 100 = 1.1.
    const double factor = 1 + (2 * s * w - s) / 100;
    // A locked scale axis keeps its value: the window offers the lock for exactly that.
    LockedVectorD& scale = instance.Scale;
    if (!IsSet(scale.Xlock)) scale.X *= factor;
    if (!IsSet(scale.Ylock)) scale.Y *= factor;
    if (!IsSet(scale.Zlock)) scale.Z *= factor;

    LockedVectorD& rotation = instance.Rotation;
    const auto spread = [this](double& angle) {
        // A zero angle spreads over −180 to 180 degrees; any other angle a spreads over −a to a.
        // Attempt resets the angles from the set first, so spreads never accumulate.
        const double a = angle == 0 ? 180 : angle;
        angle = 2 * a * PickRandom(scene_, 0) - a;
    };
    if (!IsSet(rotation.Xlock)) spread(rotation.X);
    if (!IsSet(rotation.Ylock)) spread(rotation.Y);
    if (!IsSet(rotation.Zlock)) spread(rotation.Z);
}

// Water rule and ground: sets z and returns true when the candidate is rejected.
bool Engine::SetOnGround(const SceneObject& set, Position3& p) {
    // Only a set whose Coord1 Z is locked gets the terrain elevation as z; otherwise the
    // candidate's own z is tested and kept.
    const bool locked = IsSet(set.Coord1.Zlock);
    const double water = scene_.Waterlevel;
    switch (set.EffectOfWater) {
    case WaterEffect::AvoidWater:
    case WaterEffect::AvoidLand: {
        if (locked) p.Z = CalcElevationDbl(scene_, p.X, p.Y, true);
        const bool rejected =
            set.EffectOfWater == WaterEffect::AvoidWater ? water >= p.Z : p.Z > water;
        p.Z += set.ZOffset;
        return rejected;
    }
    case WaterEffect::Float:
        // Float asks CalcElevationDbl with its last flag false, unlike the other rules.
        if (locked) p.Z = CalcElevationDbl(scene_, p.X, p.Y, false) + set.ZOffset;
        return false;
    default: // Ignore and Sink (and unknown rules) sit on the ground
        if (locked) p.Z = CalcElevationDbl(scene_, p.X, p.Y, true) + set.ZOffset;
        return false;
    }
}

bool Engine::Attempt(const Group& group, std::int64_t l, float& w, PlacedInstance& instance) {
    const SceneObject& set = group.set;
    instance.Scale = ToDoubleVector(set.Scale);
    instance.Rotation = ToDoubleVector(set.Rotation);

    Position3 p = group.layout.Candidate(scene_, l, w);
    const bool point = set.Shape == ObjectShape::Point;
    const bool flightPath = set.Shape == ObjectShape::FlightPath;
    if (!point && !IsSet(set.Uniform)) Jitter(set, p, instance, w);

    bool rejected = SetOnGround(set, p);
    // Flight path copies skip the bounds test. The negated form also rejects NaN coordinates,
    // since every comparison with NaN is false.
    if (!flightPath && !(p.X >= 0 && p.Y >= 0 && p.X <= scene_.TerrainPointsX - 1 &&
                         p.Y <= scene_.TerrainPointsY - 1))
        rejected = true;
    // Point and flight path copies skip the height and slope acceptance; both tests always run
    // before their results are combined.
    if (!point && !flightPath && !rejected) {
        const float h = static_cast<float>(CalcElevationDbl(scene_, p.X, p.Y, true));
        const float s = CalcSlope(scene_, static_cast<float>(p.X), static_cast<float>(p.Y), true);
        const bool heightOk =
            ProbabilityAccept(scene_, h, set.HeightA, set.HeightB, set.HeightC, set.HeightD);
        const bool slopeOk =
            ProbabilityAccept(scene_, s, set.SlopeA, set.SlopeB, set.SlopeC, set.SlopeD);
        rejected = !(heightOk && slopeOk);
    }
    // Separation comes last, so only candidates that passed everything else are tested; l == 1
    // marks a group's first copy.
    if (!rejected && group.separation.Active())
        rejected = separation_.Rejects(p.X, p.Y, p.Z, l == 1);
    if (rejected) return false;

    instance.Position = {p.X, p.Y, p.Z, kFalse, kFalse, kFalse};
    return true;
}

bool Engine::PlaceGroup(const Group& group) {
    const SceneObject& set = group.set;
    const float seed = set.Seed;
    const std::int64_t n = group.copies;
    const int retryLimit = RetryLimit(set.Shape);
    const bool uniform = IsSet(set.Uniform);

    if (group.separation.Active()) separation_.StartGroup(group.separation, scene_, n);
    auto& placed = scene_.PlacedInstances;
    // n can be 0 (an image map set without points); the loop then makes nothing.
    if (n > 0) placed.reserve(placed.size() + static_cast<std::size_t>(n));

    PlacedInstance instance;
    instance.LibraryIndex = group.libraryIndex;
    instance.ObjectIndex = group.objectIndex;
    instance.FlightPathIndex =
        set.Shape == ObjectShape::FlightPath ? FindFlightPath(scene_, set.FlightPath) : 0;

    ProgressThrottle throttle;
    // A zero Seed does not reseed, so this group continues the chain where the previous group left
    // it.
    float w = PickRandom(scene_, seed);
    for (std::int64_t l = 1; l <= n; ++l) {
        // Every 1000th copy reseeds with Seed × l, multiplied in double and rounded to float once:
        // Seed 3 at l 2000 gives 6000.
        if (l % 1000 == 0)
            w = PickRandom(scene_,
                           static_cast<float>(static_cast<double>(seed) * static_cast<double>(l)));
        // With n 200, copy 1 shows 0% and copy 200 shows 99%; 100% is never shown from here.
        const int percent = static_cast<int>((l - 1) * 100 / n);
        if (throttle.ShouldUpdate(percent)) ui_.ShowProgress(percent, "", true);
        if (ui_.CancelRequested()) return false;

        bool kept = false;
        for (int rejectedAttempts = 0;;) {
            kept = Attempt(group, l, w, instance);
            // A Uniform set gets one attempt. Otherwise attempts stop at retryLimit rejections,
            // and a limit of 0 or less still allows one attempt.
            if (kept || uniform || ++rejectedAttempts >= retryLimit) break;
        }
        if (!kept) {
            ++failures_;
            // The reseed with Seed × w moves the chain only when that product is positive; with
            // Seed 0 the chain just continues.
            w = PickRandom(scene_, seed * w);
            continue;
        }
        // Position, Scale and Rotation were rewritten by Attempt, while the indices stay fixed for
        // the whole group.
        placed.push_back(instance);
        // Kept copies join the separation test, so later copies of the group are checked against
        // them.
        if (group.separation.Active())
            separation_.Add(instance.Position.X, instance.Position.Y, instance.Position.Z);
    }
    return true;
}

// Every copy the sets would make, counted before any is made.
struct CopyTotal {
    std::int64_t copies = 0;
    std::int64_t largest = 0; // of one set
    std::string largestSet;
};

// Uses the same skip rules and matching as Run, so the total is exactly what Run would place:
// Density 500 with two matching library objects counts 1000.
CopyTotal CountCopies(const SceneState& scene) {
    CopyTotal total;
    for (std::int32_t j = 1; j <= scene.ObjectCount(); ++j) {
        const SceneObject& set = Element(scene.Objects, j);
        if (set.QualityLevel <= 0 || !IsKnownShape(set.Shape)) continue;
        const std::int64_t copies = CopyCount(set, MapPointsOf(scene, j));
        std::int64_t ofSet = 0;
        for (std::int32_t k = 1; k <= scene.LibraryCount(); ++k) {
            if (TypeMatches(Element(scene.Library, k), set.Type)) ofSet += copies;
        }
        total.copies += ofSet; // at most 2^31 per set and library object: no overflow
        // The strict comparison keeps the first set when two sets tie.
        if (ofSet > total.largest) {
            total.largest = ofSet;
            total.largestSet = set.Name;
        }
    }
    return total;
}

std::string TooManyCopiesText(const CopyTotal& total, std::int64_t mostCopies) {
    return "The object sets would place " + std::to_string(total.copies) + " copies (\"" +
           total.largestSet + "\" alone " + std::to_string(total.largest) + "); at most " +
           std::to_string(mostCopies) +
           " are placed. Lower the Density of the sets, or raise \"Most copies placed\" in "
           "the Options (MostPlacedCopies in their section [Options]).";
}

PlacementResult Run(SceneState& scene, Ui& ui, const ImageMapPicture* imageMap,
                    SeparationTest& separation, std::int64_t mostCopies) {
    PlacementResult result;
    if (scene.PlacementCurrent) {
        result.AlreadyCurrent = true;
        // Nothing is redrawn; the count comes from the list kept from the last complete run.
        result.Placed = static_cast<std::int64_t>(scene.PlacedInstances.size());
        return result;
    }
    // The list is cleared before the image map and limit checks, so a cancelled or refused run
    // leaves it empty and PlacementCurrent false.
    scene.PlacedInstances.clear();
    if (IsSet(scene.SurfaceMapLoaded) && imageMap &&
        !ProcessImageMap(scene, *imageMap, ui).Done()) {
        // Placing from half-read candidate points would render a wrong scene as complete.
        result.Status = RunStatus::Cancelled;
        return result;
    }
    if (const CopyTotal total = CountCopies(scene); total.copies > mostCopies) {
        ui.HideProgress();
        result.Status = RunStatus::Failed;
        result.Error =
            ErrorReport{TooManyCopiesText(total, mostCopies), kErrorBadValue, "PlaceObjects", ""};
        return result;
    }

    Engine engine(scene, ui, separation);
    for (std::int32_t j = 1; j <= scene.ObjectCount(); ++j) {
        const SceneObject& set = Element(scene.Objects, j);
        // The name is shown even for sets skipped on the next line.
        ui.ShowProgress(0, "Working on object: " + set.Name, true);
        if (set.QualityLevel <= 0 || !IsKnownShape(set.Shape)) continue;
        const ImageMapPointList* points = MapPointsOf(scene, j);
        const std::int64_t copies = CopyCount(set, points);
        for (std::int32_t k = 1; k <= scene.LibraryCount(); ++k) {
            if (!TypeMatches(Element(scene.Library, k), set.Type)) continue;
            const Group group{set,
                              j,
                              k,
                              copies,
                              ShapeLayout(set, copies, points),
                              SeparationRule{set.SeparationMin, set.SeparationMax}};
            if (!engine.PlaceGroup(group)) {
                result.Status = RunStatus::Cancelled;
                result.Placed = static_cast<std::int64_t>(scene.PlacedInstances.size());
                result.Failures = engine.failures();
                return result;
            }
        }
    }

    result.Placed = static_cast<std::int64_t>(scene.PlacedInstances.size());
    result.Failures = engine.failures();
    // Set only after every group has finished.
    scene.PlacementCurrent = true;
    ui.HideProgress();
    return result;
}

} // namespace

PlacementResult PlaceObjects(SceneState& scene, Ui& ui, const ImageMapPicture* imageMap,
                             SeparationTest& separation, std::int64_t mostCopies) {
    try {
        return Run(scene, ui, imageMap, separation, mostCopies);
    } catch (const std::bad_alloc&) {
        // A copy count beyond memory (a huge Density) ends the run with the standard report.
        ui.HideProgress();
        PlacementResult result;
        result.Status = RunStatus::Failed;
        result.Error = ErrnoReport(ENOMEM, "PlaceObjects");
        return result;
    }
}

// A fresh SeparationGrid is made for each call, so no separation state carries from one run to the
// next.
PlacementResult PlaceObjects(SceneState& scene, Ui& ui, const ImageMapPicture* imageMap,
                             std::int64_t mostCopies) {
    SeparationGrid grid;
    return PlaceObjects(scene, ui, imageMap, grid, mostCopies);
}

} // namespace arbolith

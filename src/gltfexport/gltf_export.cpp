/*
 * Exports the placed landscape as a glTF document. ExportGltf first rejects scenes that cannot be
 * exported (Refuse), then takes the metres per unit from the terrain, then finds the camera
 * (FrameCamera); only when all three succeed does an Exporter run. Exporter::Run adds the terrain
 * and water meshes, then Copies walks the placed instances: it works out each copy's transform,
 * culls it, picks its detail levels, asks ObjectMeshes for the meshes and gathers the transforms
 * per mesh. CopyNodes turns those lists into nodes, the camera and sun nodes follow, and
 * WriteGltfFile writes the model. Progress runs up to 90 while copies are gathered and shows 95
 * before writing.
 */
#include "gltfexport/gltf_export.h"

#include "camera/lens_model.h"
#include "gltfexport/copy_transforms.h"
#include "gltfexport/gltf_document.h"
#include "gltfexport/gltf_file.h"
#include "gltfexport/object_meshes.h"
#include "gltfexport/terrain_meshes.h"
#include "render/view_culling.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace arbolith {

namespace {

using namespace gltf;

constexpr const char* kModule = "glTF Export";

// Every refusal carries kErrorBadValue and the module name, so the front end reports all of them
// the same way.
ErrorReport Refusal(const std::string& description, const std::string& path) {
    return ErrorReport{description, kErrorBadValue, kModule, path};
}

// The copies of one mesh: glTF translation, rotation and scale, in the order placed.
struct CopyList {
    // Parallel arrays with three floats of translation, four of rotation and three of scale per
    // copy. Copy i therefore starts at translation[3i], rotation[4i] and scale[3i], which
    // CopyNodes depends on when it slices them.
    std::vector<float> translation, rotation, scale;
    std::vector<std::string> names;
    // ToGltfPoint converts the position and scales it to metres. The doubles are narrowed to float
    // because the lists become float accessors or float-based node fields.
    void Add(const CopyTransform& copy, double metresPerUnit) {
        const Vec3 t = ToGltfPoint(copy.placing.t, metresPerUnit);
        const Quat q = ToGltfRotation(copy.placing.R);
        for (double c : t) translation.push_back(static_cast<float>(c));
        for (double c : q) rotation.push_back(static_cast<float>(c));
        for (double c : copy.scale) scale.push_back(static_cast<float>(c));
    }
};

// Checks all 15 numbers: three of scale, three of translation and nine of rotation. One NaN or
// infinity makes Copies refuse the whole export instead of writing a broken node.
bool Finite(const CopyTransform& copy) {
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(copy.scale[i]) || !std::isfinite(copy.placing.t[i])) return false;
        for (int j = 0; j < 3; ++j)
            if (!std::isfinite(copy.placing.R[i][j])) return false;
    }
    return true;
}

// tinygltf node translation and rotation fields are vectors of doubles, so the fixed-size Vec3 and
// Quat are copied into that form.
std::vector<double> Doubles(const Vec3& v) { return {v[0], v[1], v[2]}; }
std::vector<double> Doubles(const Quat& q) { return {q[0], q[1], q[2], q[3]}; }

// The camera of the still image or of the frame; a refusal when there is none.
std::optional<TrajectoryPoint> FrameCamera(const SceneState& scene, const FrameInputs& frame,
                                           const std::string& path, ErrorReport& failure) {
    TrajectoryPoint view;
    // For a still image the scene's own camera is copied into a TrajectoryPoint, so both cases
    // hand the same type to AddCamera and ViewFrame.
    if (frame.IsStill()) {
        view.PosX = scene.Camera.X;
        view.PosY = scene.Camera.Y;
        view.PosZ = scene.Camera.Z;
        view.DirX = scene.Direction.X;
        view.DirY = scene.Direction.Y;
        view.DirZ = scene.Direction.Z;
        view.Zoom = scene.CameraZoom;
    } else {
        // Path indices run from 1 to FlightPathCount(). An index of 0 means no path was chosen.
        if (frame.CameraPathIndex < 1 || frame.CameraPathIndex > scene.FlightPathCount()) {
            failure = Refusal("No camera path is chosen for the animation frame", path);
            return std::nullopt;
        }
        const FlightPath& camera = Element(scene.FlightPaths, frame.CameraPathIndex);
        // Frames also count from 1. Because this check passes before Exporter runs, Copies can
        // assume Frame is at least 1 for an animation.
        if (frame.Frame < 1 || static_cast<std::size_t>(frame.Frame) > camera.FramePoints.size()) {
            failure = Refusal("The camera path \"" + camera.Name + "\" has no position for frame " +
                                  std::to_string(frame.Frame),
                              path);
            return std::nullopt;
        }
        view = Element(camera.FramePoints, frame.Frame);
    }
    // Written as !(zoom > 0) so that a NaN zoom, for which every comparison is false, is refused
    // too.
    if (!(view.Zoom > 0) || !std::isfinite(view.Zoom)) {
        failure = Refusal("The camera zoom must be above 0", path);
        return std::nullopt;
    }
    // The image size feeds both the field of view and the aspect ratio in AddCamera, so a zero
    // would divide by zero there.
    if (!(scene.ImageWidth > 0) || !(scene.ImageHeight > 0)) {
        failure = Refusal("The image width and height must be above 0", path);
        return std::nullopt;
    }
    return view;
}

void AddCamera(const SceneState& scene, const TrajectoryPoint& view, Document& document,
               double metresPerUnit) {
    tinygltf::Camera camera;
    camera.name = "Camera";
    camera.type = "perspective";
    const auto angles = AnglesFromZoom(view.Zoom, scene.ImageWidth, scene.ImageHeight);
    // AnglesFromZoom gives degrees, and glTF wants radians. For example, 60 degrees becomes about
    // 1.047.
    camera.perspective.yfov = angles->Vertical * 3.14159265358979323846 / 180.0;
    // For example, 1920 by 1080 gives an aspect ratio of about 1.778.
    camera.perspective.aspectRatio = static_cast<double>(scene.ImageWidth) / scene.ImageHeight;
    camera.perspective.znear = 0.1;
    // tinygltf writes zfar even when it means "infinite"; ten times the terrain's extent keeps
    // the whole landscape in view.
    const double extent = std::max(scene.TerrainPointsX, scene.TerrainPointsY) * metresPerUnit;
    // For example, 1024 terrain points at 2 metres per unit give an extent of 2048, so zfar is
    // 20480. For 50 points at 1 metre, ten times the extent is 500, so the floor of 1000 is used.
    camera.perspective.zfar = std::max(1000.0, 10 * extent);
    document.model().cameras.push_back(camera);
    tinygltf::Node node;
    node.name = "Camera";
    node.camera = static_cast<int>(document.model().cameras.size() - 1);
    // PosZ and PosY change places to give ToGltfPoint the same axis order that the copies'
    // placing.t uses.
    node.translation = Doubles(ToGltfPoint({view.PosX, view.PosZ, view.PosY}, metresPerUnit));
    node.rotation = Doubles(ToGltfRotation(CameraRotation(view)));
    // AddNode returns the node's index, which is then listed as a root of the first scene.
    document.model().scenes[0].nodes.push_back(document.AddNode(node));
}

void AddSun(const SceneState& scene, Document& document) {
    tinygltf::Light light;
    light.name = "Sun";
    light.type = "directional";
    // Colour bytes of 0..255 become factors of 0..1. For example, 255, 128, 0 gives 1, about
    // 0.502, and 0.
    light.color = {RedOf(scene.SunColour) / 255.0, GreenOf(scene.SunColour) / 255.0,
                   BlueOf(scene.SunColour) / 255.0};
    light.intensity = 3.0;
    document.model().lights.push_back(light);
    tinygltf::Node node;
    node.name = "Sun";
    // The scripts turn a light at +z up by the altitude and round by the heading; glTF's light
    // shines along its -z, so it is turned half round first.
    const Quat towardsSun = ToGltfRotation(
        Multiply(PovRotation(0, scene.SunHead, 0), PovRotation(-scene.SunAltitude, 0, 0)));
    // The half turn is multiplied on the right, so it acts in the light's own frame before the
    // heading and altitude turns are applied.
    node.rotation = Doubles(QuatMultiply(towardsSun, Quat{0, 1, 0, 0}));
    tinygltf::Value::Object reference;
    // The light just pushed is the last one, so its index is size minus 1.
    reference["light"] = tinygltf::Value(static_cast<int>(document.model().lights.size() - 1));
    node.extensions["KHR_lights_punctual"] = tinygltf::Value(reference);
    document.model().scenes[0].nodes.push_back(document.AddNode(node));
}

// Holds the state of one export: the document, the meshes built into it, the view frame and the
// per-mesh copy lists. meshes_ is given a reference to document_, which works because document_ is
// declared, and so constructed, before it.
class Exporter {
  public:
    Exporter(const SceneState& scene, const GltfExportOptions& options, double metresPerUnit,
             const TrajectoryPoint& view, Ui& ui)
        : scene_(scene), options_(options), metresPerUnit_(metresPerUnit), view_(view), ui_(ui),
          meshes_(scene, document_, metresPerUnit),
          frame_(view, scene.ImageWidth, scene.ImageHeight, scene.ImageDiagonal, 0) {}

    GltfExportResult Run(const std::string& path);

  private:
    bool Copies(GltfExportResult& result);
    // The components a copy shows, into levels_.
    void LevelsOf(const LibraryObject& object, float screenSize);
    void CopyNodes();

    const SceneState& scene_;
    const GltfExportOptions& options_;
    double metresPerUnit_;
    TrajectoryPoint view_;
    Ui& ui_;
    Document document_;
    ObjectMeshes meshes_;
    // Built from the chosen camera and the image size. It gives the view test and the on-screen
    // size used for culling and for choosing the level of detail.
    ViewFrame frame_;
    // Keyed by mesh index, so CopyNodes writes the meshes in increasing index order. A std::map
    // entry keeps its address when other entries are inserted, which lets Copies hold lastList
    // across insertions.
    std::map<int, CopyList> copies_; // by glTF mesh, in mesh order
    // emplace never overwrites, so each mesh keeps the name of the first object that used it.
    std::map<int, std::string> meshObject_;
    // levels_ holds the components shown by the current copy. allLevels_ is a reused list of every
    // component index, which is handed to Prepare when levels are chosen by size.
    std::vector<std::size_t> levels_, allLevels_;
};

void Exporter::LevelsOf(const LibraryObject& object, float screenSize) {
    // There are three cases. An object with no components gets component 0, which becomes its box.
    // A fixed level is clamped to the last component: Level 3 on a two-component object gives
    // index 1. Otherwise every component whose pixel-size test passes is kept, which may be none,
    // and Copies then skips the copy.
    levels_.clear();
    const std::size_t count = object.Components.size();
    if (count == 0) {
        levels_.push_back(0);
    } else if (options_.Level > 0) {
        levels_.push_back(std::min(static_cast<std::size_t>(options_.Level), count) - 1);
    } else {
        for (std::size_t c = 0; c < count; ++c)
            if (PixelSizeOK(object.Components[c], screenSize)) levels_.push_back(c);
    }
}

bool Exporter::Copies(GltfExportResult& result) {
    const bool animated = !options_.Frame.IsStill();
    const auto count = static_cast<std::int64_t>(scene_.PlacedInstances.size());
    const auto libraryCount = static_cast<std::int32_t>(scene_.Library.size());
    ProgressThrottle throttle;
    CopyList* lastList = nullptr;
    int lastMesh = -1;
    for (std::int64_t n = 0; n < count; ++n) {
        // Progress and cancel checks run every 1024 instances but not at instance 0. For example,
        // instance 5120 of 10240 reports 45 percent, since this stage fills 0..90.
        if (n % 1024 == 0 && n > 0) {
            const int percent = static_cast<int>(n * 90 / count);
            if (throttle.ShouldUpdate(percent)) ui_.ShowProgress(percent, "", true);
            if (ui_.CancelRequested()) {
                result.Status = RunStatus::Cancelled;
                return false;
            }
        }
        const PlacedInstance& instance = scene_.PlacedInstances[static_cast<std::size_t>(n)];
        // Copies whose library index is outside 1..Library size are skipped without an error.
        if (instance.LibraryIndex < 1 || instance.LibraryIndex > libraryCount) continue;
        const LibraryObject& object = Element(scene_.Library, instance.LibraryIndex);
        // Flight paths are followed only for an animation frame. In a still image those copies
        // take the still branch and need a valid ObjectIndex.
        const bool onFlightPath = instance.FlightPathIndex > 0 && animated;
        CopyTransform copy;
        if (onFlightPath) {
            if (instance.FlightPathIndex > scene_.FlightPathCount()) continue;
            const FlightPath& path = Element(scene_.FlightPaths, instance.FlightPathIndex);
            const auto frame = static_cast<std::size_t>(options_.Frame.Frame);
            // The frame must exist in both the points and the offsets. The path is left empty here
            // and filled in by Run.
            if (frame > path.FramePoints.size() || frame > path.FrameOffsets.size()) {
                result.Error = Refusal("Flight path \"" + path.Name +
                                           "\" has no position for animation frame " +
                                           std::to_string(options_.Frame.Frame),
                                       "");
                return false;
            }
            copy = FlightTransform(instance, Element(path.FramePoints, options_.Frame.Frame),
                                   Element(path.FrameOffsets, options_.Frame.Frame));
        } else {
            if (instance.ObjectIndex < 1 || instance.ObjectIndex > scene_.ObjectCount()) continue;
            // Copies of objects whose QualityLevel is 0 or below are left out.
            if (Element(scene_.Objects, instance.ObjectIndex).QualityLevel <= 0) continue;
            copy = StillTransform(instance);
        }
        if (!Finite(copy)) {
            result.Error = Refusal("An object's position, rotation or scale is not a number", "");
            return false;
        }
        // Culling and the size on screen work in the scene's own axes, as the scripts do.
        const Vec3& at = copy.placing.t;
        // placing.t holds the scene's second and third axes swapped, as the camera point in
        // AddCamera does, so they change back here for ViewFrame.
        const double px = at[0], py = at[2], pz = at[1];
        const double r = ViewFrame::Radius(object.BBox, instance.Scale);
        // Copies that fly along a path are never culled.
        if (options_.Culled && !onFlightPath && !frame_.InView(px, py, pz, r)) continue;
        // Stays at float max when a fixed level is chosen or when the distance is not above 0. In
        // the second case, size alone does not drop the copy.
        float size = std::numeric_limits<float>::max();
        if (options_.Level == 0) {
            const float s = frame_.Distance(px, py, pz);
            if (s > 0) size = frame_.ScreenSize(r, s);
        }
        LevelsOf(object, size);
        if (levels_.empty()) continue;
        // Prepare runs only once per library object, so when levels are chosen by size it is given
        // every component. Its box decision then covers any level a later copy of that object
        // might show.
        if (options_.Level == 0) {
            allLevels_.resize(object.Components.size());
            for (std::size_t c = 0; c < allLevels_.size(); ++c) allLevels_[c] = c;
        }
        if (auto failure = meshes_.Prepare(instance.LibraryIndex,
                                           options_.Level == 0 ? allLevels_ : levels_)) {
            result.Error = failure;
            return false;
        }
        const bool box = meshes_.IsBox(instance.LibraryIndex);
        // Prepare has already decided whether this object is a box, and MeshOf relies on that
        // decision.
        for (std::size_t level : levels_) {
            std::optional<ErrorReport> failure;
            const auto mesh = meshes_.MeshOf(instance.LibraryIndex, level, failure);
            if (!mesh) {
                result.Error = failure;
                return false;
            }
            // Remembers the last list so that runs of copies of the same mesh skip the map lookup.
            if (*mesh != lastMesh) { // neighbours are mostly copies of the same object
                lastMesh = *mesh;
                lastList = &copies_[*mesh];
                meshObject_.emplace(*mesh, object.Name);
            }
            lastList->Add(copy, metresPerUnit_);
            // MeshOf maps every component of a box object to the same mesh, so further levels
            // would add the same copy again.
            if (box) break; // one box stands for every level
        }
        // Counts placed copies written, not the per-level entries added to the lists.
        ++result.Copies;
    }
    return true;
}

// One node per mesh holding its copies through EXT_mesh_gpu_instancing, or one node per copy
// under a node per mesh.
void Exporter::CopyNodes() {
    // With the extension marked required, a reader that does not support it must reject the file
    // instead of showing meshes without their copies.
    auto& roots = document_.model().scenes[0].nodes;
    const bool extension = options_.Instancing == GltfInstancing::Extension;
    if (extension && !copies_.empty()) document_.UseExtension("EXT_mesh_gpu_instancing", true);
    if (extension) {
        std::size_t bytes = 0;
        for (const auto& entry : copies_) {
            const CopyList& list = entry.second;
            // Reserves the bytes of all the float lists plus 12 per mesh, enough for the padding
            // the three 4-byte-aligned views may need. For example, 100 copies need (300 + 400 +
            // 300) × 4 + 12 = 4012 bytes.
            bytes += (list.translation.size() + list.rotation.size() + list.scale.size()) *
                         sizeof(float) +
                     12;
        }
        document_.Reserve(bytes);
    }
    for (auto& [mesh, list] : copies_) {
        tinygltf::Node node;
        node.name = meshObject_[mesh];
        if (extension) {
            node.mesh = mesh;
            tinygltf::Value::Object attributes;
            attributes["TRANSLATION"] =
                tinygltf::Value(document_.AddFloats(list.translation, 3, 0, false));
            attributes["ROTATION"] =
                tinygltf::Value(document_.AddFloats(list.rotation, 4, 0, false));
            attributes["SCALE"] = tinygltf::Value(document_.AddFloats(list.scale, 3, 0, false));
            tinygltf::Value::Object instancing;
            instancing["attributes"] = tinygltf::Value(std::move(attributes));
            node.extensions["EXT_mesh_gpu_instancing"] = tinygltf::Value(std::move(instancing));
        } else {
            // Without the extension, the parent node has no mesh of its own. Each copy becomes a
            // child node holding the shared mesh and its own transform.
            const std::size_t count = list.scale.size() / 3;
            for (std::size_t i = 0; i < count; ++i) {
                tinygltf::Node copy;
                copy.mesh = mesh;
                copy.translation.assign(list.translation.begin() + static_cast<long>(i * 3),
                                        list.translation.begin() + static_cast<long>(i * 3 + 3));
                copy.rotation.assign(list.rotation.begin() + static_cast<long>(i * 4),
                                     list.rotation.begin() + static_cast<long>(i * 4 + 4));
                copy.scale.assign(list.scale.begin() + static_cast<long>(i * 3),
                                  list.scale.begin() + static_cast<long>(i * 3 + 3));
                node.children.push_back(document_.AddNode(std::move(copy)));
            }
        }
        // The list is emptied once its floats are in the buffer or the child nodes, which frees
        // its memory while later meshes are written.
        list = CopyList{};
        roots.push_back(document_.AddNode(std::move(node)));
    }
}

GltfExportResult Exporter::Run(const std::string& path) {
    GltfExportResult result;
    // The status stays Failed on every early return. Only a written file sets it to Done.
    result.Status = RunStatus::Failed; // until the file is written
    ui_.ShowProgress(0, "Exporting glTF...", true);
    auto& roots = document_.model().scenes[0].nodes;
    if (options_.Terrain) {
        tinygltf::Node terrain;
        terrain.name = "Terrain";
        // AddWaterMesh returns a negative value when there is no water, and then no water node is
        // made.
        terrain.mesh = AddTerrainMesh(scene_, document_, metresPerUnit_);
        roots.push_back(document_.AddNode(terrain));
        const int water = AddWaterMesh(scene_, document_, metresPerUnit_);
        if (water >= 0) {
            tinygltf::Node node;
            node.name = "Water";
            node.mesh = water;
            roots.push_back(document_.AddNode(node));
        }
    }
    // A cancel returns Cancelled with no error. Any other stop carries an error whose file is
    // filled in here, because Copies leaves it empty.
    if (!Copies(result)) {
        if (result.Error) result.Error->file = path;
        return result;
    }
    CopyNodes();
    // The camera and the sun come after the copies, so the roots run in this order: terrain,
    // water, one node per mesh, camera, sun.
    AddCamera(scene_, view_, document_, metresPerUnit_);
    AddSun(scene_, document_);
    ui_.ShowProgress(95, "", false);
    if (auto failure = WriteGltfFile(document_.model(), path)) {
        result.Error = failure;
        return result;
    }
    result.Status = RunStatus::Done;
    // This counts every mesh in the document, including the terrain and the water, not only object
    // meshes.
    result.Meshes = static_cast<std::int32_t>(document_.model().meshes.size());
    result.BoxObjects = meshes_.BoxObjects();
    return result;
}

// Why the scene cannot be exported at all, before anything is built.
std::optional<ErrorReport> Refuse(const SceneState& scene, const GltfExportOptions& options,
                                  const std::string& path) {
    // The checks run in order: the scene is empty, then it has no terrain, then nothing is left
    // once the terrain is excluded, then the level is outside 0..3. Only the first one that
    // applies is reported.
    const bool terrain = !scene.TerrainFile.empty();
    const bool copies = !scene.PlacedInstances.empty();
    if (!terrain && !copies) {
        return Refusal("The scene is empty: it has no terrain and places no objects, so there "
                       "is nothing to export",
                       path);
    }
    if (!terrain) {
        return Refusal("The scene has no terrain: import one first (its scale gives the "
                       "export its size in metres)",
                       path);
    }
    if (!options.Terrain && !copies) {
        return Refusal("Nothing to export: the scene places no objects and the terrain is "
                       "left out",
                       path);
    }
    if (options.Level < 0 || options.Level > 3) {
        return Refusal("The level of detail must be 1, 2, 3 or chosen by size on screen", path);
    }
    return std::nullopt;
}

} // namespace

bool IsTextGltfName(const std::string& path) { return IsTextGltfPath(path); }

// Each step in the else-if chain fills failure when it fails. The empty branch is taken when
// TerrainMetresPerUnit fails, and a failing FrameCamera also falls through. Both reach the shared
// Failed result below.
GltfExportResult ExportGltf(const SceneState& scene, const std::string& path,
                            const GltfExportOptions& options, Ui& ui) {
    GltfExportResult result;
    ErrorReport failure;
    std::optional<double> metresPerUnit;
    std::optional<TrajectoryPoint> view;
    if (auto refusal = Refuse(scene, options, path)) {
        failure = *refusal;
    } else if (!(metresPerUnit = gltf::TerrainMetresPerUnit(scene, failure))) {
    } else if ((view = FrameCamera(scene, options.Frame, path, failure))) {
        Exporter exporter(scene, options, *metresPerUnit, *view, ui);
        result = exporter.Run(path);
        // The progress display is hidden only when an Exporter actually ran. A cancelled run has
        // no error and returns its Cancelled result here.
        ui.HideProgress();
        if (!result.Error) return result;
        failure = *result.Error;
    }
    result.Status = RunStatus::Failed;
    result.Error = failure;
    return result;
}

} // namespace arbolith

/*
 * Moves the 256 x 256 image map between picture files and memory. Loaded pictures pass through
 * ImageMapOfRaster, which crops or scales them and turns every grey pixel into unpainted.
 * ImportImageMap asks the user which fit to use and records the file in the scene, while
 * LoadSurfaceMap rereads the recorded file and falls back to an empty map. Saving writes a 24-bit
 * BMP in which unpainted pixels become black, so the file reads back as unpainted.
 */
#include "placement/image_map_file.h"

#include "core/error_report.h"
#include "core/paths.h"
#include "core/text_file.h"
#include "placement/place_objects.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace arbolith {

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr int kPixelsPerMetre = 2835; // 72 dots per inch

// Little-endian, as BMP fields are: Put32(0x12345678) appends 78 56 34 12.
void Put16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

bool IsGrey(Colour c) { return RedOf(c) == GreenOf(c) && GreenOf(c) == BlueOf(c); }

// The map nobody has painted yet.
void StartEmpty(SceneState& scene, ImageMapPicture& picture) {
    picture = ImageMapPicture{};
    scene.SurfaceMapLoaded = kFalse;
    scene.ImageMapPoints.clear();
}

} // namespace

ImageMapPicture ImageMapOfRaster(const PictureRaster& raster, ImageMapFit fit) {
    ImageMapPicture picture;
    constexpr int kWidth = ImageMapPicture::kWidth;
    constexpr int kHeight = ImageMapPicture::kHeight;
    // Scaling needs a non-empty source; otherwise the loop bounds fall back to the crop sizes.
    const bool scale = fit == ImageMapFit::Scale && raster.Width > 0 && raster.Height > 0;
    const int rows = scale ? kHeight : std::min(raster.Height, kHeight);
    const int columns = scale ? kWidth : std::min(raster.Width, kWidth);
    // When scaling, each target pixel takes the source pixel under its centre, (2 * row + 1) *
    // Height / 512: for a 100-row source, row 0 reads row 0 and row 255 reads row 99. When
    // cropping, target pixels past the source stay unpainted.
    for (int row = 0; row < rows; ++row) {
        // The source pixel under the centre of this one; 64-bit so no size can overflow.
        const int y =
            scale ? static_cast<int>((2LL * row + 1) * raster.Height / (2 * kHeight)) : row;
        for (int column = 0; column < columns; ++column) {
            const int x =
                scale ? static_cast<int>((2LL * column + 1) * raster.Width / (2 * kWidth)) : column;
            const Colour c = raster.at(x, y);
            // In a file grey (black and white included) is the terrain under the paint, as this
            // program has always written it; every other colour is paint.
            picture.set(column, row, IsGrey(c) ? kUnpainted : c);
        }
    }
    return picture;
}

RunOutcome ReadImageMapPicture(PictureLoader& loader, const std::string& path,
                               ImageMapPicture& picture) {
    // On failure the picture is left as it was; on success it is always cropped, never scaled, and
    // nothing is asked.
    LoadedPicture loaded = loader.Load(path);
    if (!loaded.Done()) {
        return RunOutcome::Failure(
            ErrorReport{loaded.Error ? std::move(loaded.Error->description) : std::string(),
                        kErrorBadFormat, "ReadImageMapPicture", path});
    }
    picture = ImageMapOfRaster(loaded.Picture, ImageMapFit::Crop);
    return {};
}

std::string ImageMapImport::Summary() const {
    // Empty when the import did not finish or needed no fitting; otherwise, for example, "Scaled
    // from 512 x 300 to 256 x 256".
    if (!Done() || !Fitted) return {};
    const std::string size = std::to_string(Width) + " x " + std::to_string(Height);
    return *Fitted == ImageMapFit::Scale ? "Scaled from " + size + " to 256 x 256"
                                         : "Cropped from " + size + " to 256 x 256";
}

ImageMapImport ImportImageMap(SceneState& scene, PictureLoader& loader, const std::string& path,
                              ImageMapPicture& picture, Ui& ui) {
    ImageMapImport result;
    LoadedPicture loaded = loader.Load(path);
    if (!loaded.Done()) {
        result.Status = RunStatus::Failed;
        result.Error =
            ErrorReport{loaded.Error ? std::move(loaded.Error->description) : std::string(),
                        kErrorBadFormat, "ImportImageMap", path};
        return result;
    }
    const PictureRaster& raster = loaded.Picture;
    result.Width = raster.Width;
    result.Height = raster.Height;
    // Only a picture of another size asks. Yes, the default, scales; No crops; Cancel returns with
    // picture and scene untouched.
    if (raster.Width != ImageMapPicture::kWidth || raster.Height != ImageMapPicture::kHeight) {
        const std::string size =
            std::to_string(raster.Width) + " x " + std::to_string(raster.Height);
        const Answer answer =
            ui.Ask("The picture is " + size +
                       " pixels; the image map is 256 x 256.\r\r"
                       "Yes: scale the whole picture to 256 x 256.\r"
                       "No: crop it to its top-left 256 x 256 pixels.",
                   Buttons::YesNoCancel, MessageIcon::Question, "Import Image Map", Answer::Yes);
        if (answer == Answer::Cancel) {
            result.Status = RunStatus::Cancelled;
            return result;
        }
        result.Fitted = answer == Answer::No ? ImageMapFit::Crop : ImageMapFit::Scale;
    }
    // Fitted stays empty for an exact-size picture, and a crop of it copies pixel for pixel.
    picture = ImageMapOfRaster(raster, result.Fitted.value_or(ImageMapFit::Crop));
    // The path is stored as given, and placement is invalidated because the painting changed.
    scene.SurfaceMap = path;
    scene.SurfaceMapLoaded = kTrue;
    InvalidatePlacement(scene);
    return result;
}

SurfaceMapLoad LoadSurfaceMap(SceneState& scene, PictureLoader& loader, Ui& ui,
                              ImageMapPicture& picture) {
    // Placement is invalidated on every outcome, before the map is read.
    InvalidatePlacement(scene);
    if (scene.SurfaceMap.empty()) {
        StartEmpty(scene, picture);
        return SurfaceMapLoad::None;
    }
    const std::string path = ResolveInProgramFolder(scene.ProgramFolder, scene.SurfaceMap);
    // On a failed read the error is reported under this module's name, the map is reset to empty
    // and SurfaceMapLoaded is cleared, while scene.SurfaceMap keeps the unreadable path.
    if (const RunOutcome read = ReadImageMapPicture(loader, path, picture); !read.Done()) {
        // The rest of the scene is usable; only its painting is missing.
        ErrorReport report = *read.Error;
        report.module = "LoadSurfaceMap";
        ShowErrorReport(ui, report);
        StartEmpty(scene, picture);
        return SurfaceMapLoad::Unreadable;
    }
    scene.SurfaceMapLoaded = kTrue;
    return SurfaceMapLoad::Loaded;
}

std::string ImageMapBitmapBytes(const ImageMapPicture& picture) {
    constexpr int kRowBytes = ImageMapPicture::kWidth * 3; // already a multiple of four
    static_assert(kRowBytes % 4 == 0, "bitmap rows need no padding");
    constexpr std::uint32_t kPixelBytes = kRowBytes * ImageMapPicture::kHeight;
    // Pixel data starts right after the 14- and 40-byte headers at offset 54, so the file is 54 +
    // 196608 = 196662 bytes.
    constexpr std::uint32_t kOffset = kFileHeaderSize + kInfoHeaderSize;
    std::string out;
    out.reserve(kOffset + kPixelBytes);
    out += "BM";
    Put32(out, kOffset + kPixelBytes);
    Put32(out, 0); // reserved
    Put32(out, kOffset);
    Put32(out, kInfoHeaderSize);
    Put32(out, ImageMapPicture::kWidth);
    Put32(out, ImageMapPicture::kHeight); // positive: bottom row first
    Put16(out, 1);                        // planes
    Put16(out, 24);                       // bits per pixel
    Put32(out, 0);                        // no compression
    Put32(out, kPixelBytes);
    Put32(out, kPixelsPerMetre);
    Put32(out, kPixelsPerMetre);
    Put32(out, 0); // colours used
    Put32(out, 0); // important colours
    // Rows go bottom to top to match the positive height, and each pixel is written blue, green,
    // red.
    for (int row = ImageMapPicture::kHeight - 1; row >= 0; --row) {
        for (int column = 0; column < ImageMapPicture::kWidth; ++column) {
            // Unpainted pixels are written black: grey reads back as unpainted.
            const Colour c =
                picture.at(column, row) == kUnpainted ? Rgb(0, 0, 0) : picture.at(column, row);
            out.push_back(static_cast<char>(BlueOf(c)));
            out.push_back(static_cast<char>(GreenOf(c)));
            out.push_back(static_cast<char>(RedOf(c)));
        }
    }
    return out;
}

std::string PaintingPathBeside(const std::string& scenePath) {
    const std::string name = FileNameOfPath(scenePath, false);
    // folderLength keeps the part of scenePath before its last FileNameOfPath(scenePath, true)
    // characters, and "-map.bmp" is appended to FileNameOfPath(scenePath, false).
    const std::size_t folderLength = scenePath.size() - FileNameOfPath(scenePath, true).size();
    return scenePath.substr(0, folderLength) + name + "-map.bmp";
}

bool SavePaintingBeside(SceneState& scene, const ImageMapPicture& paint,
                        const std::string& scenePath, Ui& ui) {
    const std::string path = PaintingPathBeside(scenePath);
    const int error = ExportImageMap(paint, path);
    // A non-zero result is an errno-style code, shown through strerror; on failure the scene keeps
    // its previous SurfaceMap.
    if (error != 0) {
        ShowErrorReport(ui, ErrorReport{std::strerror(error), error, "SavePaintingBeside", path});
        return false;
    }
    // On success the scene points at the new file and counts as loaded.
    scene.SurfaceMap = path;
    scene.SurfaceMapLoaded = kTrue;
    return true;
}

int ExportImageMap(const ImageMapPicture& picture, const std::string& path) {
    // Returns WriteFileAtomically's result; callers treat 0 as success.
    return WriteFileAtomically(path, ImageMapBitmapBytes(picture));
}

} // namespace arbolith

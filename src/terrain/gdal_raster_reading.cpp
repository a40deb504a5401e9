/*
 * Reads band 1 of a raster GDAL can open and returns it north up, in metres, with the ground size
 * of a pixel. Each entry point builds an OpenRaster, which silences GDAL's error output for its
 * lifetime, checks the file and records whether rows or columns are mirrored. A read then maps the
 * requested north-up window onto the file's own window, reads it as floats with no-data marked
 * NaN, mirrors the values into north-up order and converts heights and steps to metres. Every
 * failure becomes an error report naming the file.
 */
#include "terrain/gdal_raster_reading.h"

#include "core/regular_file.h"
#include "terrain/ground_units.h"

#include <cpl_error.h>
#include <gdal.h>
#include <ogr_srs_api.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>

namespace arbolith {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kNoData = std::numeric_limits<float>::quiet_NaN();

// GDAL reports through a global handler; keep it off the terminal while this object reads.
class QuietErrors {
  public:
    QuietErrors() {
        CPLPushErrorHandler(CPLQuietErrorHandler);
        // Clearing the last error means LastError later reports only what happened during this
        // read.
        CPLErrorReset();
    }
    // Popping in the destructor restores the previous handler on every return path.
    ~QuietErrors() { CPLPopErrorHandler(); }
    // Copying is deleted because a copy's destructor would pop a handler it never pushed.
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;
};

struct DatasetCloser {
    void operator()(void* ds) const { GDALClose(ds); }
};
using Dataset = std::unique_ptr<void, DatasetCloser>;

std::string LastError(const std::string& fallback) {
    const char* message = CPLGetLastErrorMsg();
    // An empty message leaves the caller's fallback text.
    return message && *message ? std::string(message) : fallback;
}

// A raster opened for reading: its first band, size and orientation, with GDAL's messages kept
// quiet while it is open.
struct OpenRaster {
    // Declared before the dataset, so it is built first and destroyed last, and the dataset's
    // close also stays quiet.
    QuietErrors quiet;
    Dataset dataset;
    GDALRasterBandH band = nullptr;
    int width = 0;
    int height = 0;
    // Rows that run south to north (a positive pixel height, as GDAL's Terragen driver gives
    // them) and columns that run east to west are mirrored, so that the raster is read north up.
    bool flipRows = false;
    bool flipColumns = false;

    // False with a description.
    bool Open(const std::string& path, std::string& error) {
        // Drivers are registered on the first Open only; the static initialiser does not run
        // again.
        static const bool registered = (GDALAllRegister(), true);
        (void)registered;
        if (const FileProblem problem = CheckRegularFile(path)) {
            error = problem.description + ": " + path;
            return false;
        }
        dataset.reset(GDALOpen(path.c_str(), GA_ReadOnly));
        if (!dataset) {
            error = LastError("Not a raster GDAL can read");
            return false;
        }
        if (GDALGetRasterCount(dataset.get()) < 1) {
            error = "The file holds no raster band";
            return false;
        }
        band = GDALGetRasterBand(dataset.get(), 1);
        width = GDALGetRasterXSize(dataset.get());
        height = GDALGetRasterYSize(dataset.get());
        if (width < 1 || height < 1) {
            error = "The raster is empty";
            return false;
        }
        // Without georeferencing GDAL reports no transform: the rows count from the top, north.
        double gt[6] = {0, 1, 0, 0, 0, -1};
        // With no geotransform both flips stay false and the raster is read as north up.
        if (GDALGetGeoTransform(dataset.get(), gt) != CE_None) return true;
        // gt[2] and gt[4] are the rotation terms; a non-zero one means the rows do not run
        // east-west.
        if (gt[2] != 0 || gt[4] != 0) {
            error = "The raster is rotated (its geotransform has rotation terms); only rasters "
                    "whose rows run east-west can be read. Warp it north up first (for example "
                    "with gdalwarp)";
            return false;
        }
        // gt[5] > 0 means the row index grows northward; gt[1] < 0 means the column index grows
        // westward.
        flipRows = gt[5] > 0;
        flipColumns = gt[1] < 0;
        return true;
    }

    // The window of the file that holds a window of the north-up raster.
    CropRect SourceWindow(const CropRect& northUp) const {
        CropRect source = northUp;
        // With width 100, a north-up window at X 10 of width 20 lies at file X 70 (100 - 10 - 20).
        if (flipColumns) source.X = width - northUp.X - northUp.W;
        if (flipRows) source.Y = height - northUp.Y - northUp.H;
        return source;
    }

    // Turns values read in the file's order into north-up order.
    void Orient(std::vector<float>& values, int w, int h) const {
        const auto rowLength = static_cast<std::ptrdiff_t>(w);
        if (flipRows) {
            // Swaps whole rows from the ends inward; with an odd height the middle row stays in
            // place.
            for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom) {
                std::swap_ranges(values.begin() + top * rowLength,
                                 values.begin() + (top + 1) * rowLength,
                                 values.begin() + bottom * rowLength);
            }
        }
        if (flipColumns) {
            for (int row = 0; row < h; ++row) {
                std::reverse(values.begin() + row * rowLength,
                             values.begin() + (row + 1) * rowLength);
            }
        }
    }
};

// Reads band values of a window into a buffer of bufW x bufH, marking no-data points as NaN.
bool ReadWindow(GDALRasterBandH band, int x, int y, int w, int h, int bufW, int bufH,
                std::vector<float>& values, std::string& error) {
    values.assign(static_cast<std::size_t>(bufW) * bufH, 0.0f);
    // GDAL resamples the w x h window into the bufW x bufH buffer as Float32. The full read passes
    // equal sizes and the preview passes smaller ones.
    if (GDALRasterIO(band, GF_Read, x, y, w, h, values.data(), bufW, bufH, GDT_Float32, 0, 0) !=
        CE_None) {
        error = LastError("The raster cannot be read");
        return false;
    }
    const int flags = GDALGetMaskFlags(band);
    if (flags & GMF_ALL_VALID) return true;
    if (flags & GMF_NODATA) {
        int has = 0;
        const auto noData = static_cast<float>(GDALGetRasterNoDataValue(band, &has));
        // A no-data flag that comes without a value leaves the data as read.
        if (!has) return true;
        for (float& v : values) {
            // The no-data value was converted to float so that it compares with values read in
            // single precision.
            if (v == noData) v = kNoData;
        }
        return true;
    }
    // An alpha band or an explicit mask says which points hold data.
    std::vector<unsigned char> mask(values.size());
    // The mask is read over the same window and buffer size, so mask[i] lines up with values[i];
    // zero marks a missing point.
    if (GDALRasterIO(GDALGetMaskBand(band), GF_Read, x, y, w, h, mask.data(), bufW, bufH, GDT_Byte,
                     0, 0) != CE_None) {
        error = LastError("The raster's mask cannot be read");
        return false;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (mask[i] == 0) values[i] = kNoData;
    }
    return true;
}

// Heights to metres: the band's own scale and offset, then its unit.
void HeightsToMetres(GDALRasterBandH band, std::vector<float>& values) {
    int hasScale = 0;
    int hasOffset = 0;
    double scale = GDALGetRasterScale(band, &hasScale);
    double offset = GDALGetRasterOffset(band, &hasOffset);
    if (!hasScale) scale = 1;
    if (!hasOffset) offset = 0;
    const char* unit = GDALGetRasterUnitType(band);
    const double metres = VerticalUnitMetres(unit ? unit : "");
    // Nothing to convert, so the pass over every point is skipped.
    if (scale == 1 && offset == 0 && metres == 1) return;
    // Scale and offset apply in the band's unit before conversion to metres: with scale 0.1 and
    // offset 0, a value of 1000 becomes 100 times the metres per unit.
    for (float& v : values) v = static_cast<float>((v * scale + offset) * metres);
}

// The ground step of one pixel in metres, measured at the centre of the window.
GroundStep PixelStep(GDALDatasetH dataset, double centreX, double centreY) {
    double gt[6] = {0, 1, 0, 0, 0, 1};
    if (GDALGetGeoTransform(dataset, gt) != CE_None) return {1, 1};
    // With the rotation terms at zero these are |gt[1]| and |gt[5]|, so mirrored rasters still get
    // positive steps.
    const double sizeX = std::hypot(gt[1], gt[4]);
    const double sizeY = std::hypot(gt[2], gt[5]);
    OGRSpatialReferenceH srs = GDALGetSpatialRef(dataset);
    if (!srs) return {sizeX, sizeY};
    if (OSRIsGeographic(srs)) {
        const double radians = OSRGetAngularUnits(srs, nullptr);
        // The latitude comes from the geotransform's y row at the window centre, turned into
        // radians through the angular unit.
        const double latitude = (gt[3] + centreX * gt[4] + centreY * gt[5]) * radians;
        OGRErr err = OGRERR_NONE;
        double semiMajor = OSRGetSemiMajor(srs, &err);
        // Falls back to the WGS 84 semi-major axis and inverse flattening when the reference
        // system gives none.
        if (err != OGRERR_NONE || semiMajor <= 0) semiMajor = 6378137.0;
        double inverseFlattening = OSRGetInvFlattening(srs, &err);
        if (err != OGRERR_NONE) inverseFlattening = 298.257223563;
        return GeographicStepMetres(sizeX * radians, sizeY * radians,
                                    std::clamp(latitude, -kPi / 2, kPi / 2), semiMajor,
                                    inverseFlattening);
    }
    // A projected system's linear unit turns the pixel size into metres.
    const double metres = OSRGetLinearUnits(srs, nullptr);
    return {sizeX * metres, sizeY * metres};
}

template <class Result> Result Failed(std::string error, const std::string& path) {
    return RunOutcome::Failure<Result>(
        ErrorReport{std::move(error), kErrorBadFormat, kReadElevationModule, path});
}

} // namespace

RasterSizeResult GdalRasterSize(const std::string& path) {
    OpenRaster source;
    std::string error;
    if (!source.Open(path, error)) return Failed<RasterSizeResult>(error, path);
    RasterSizeResult size;
    size.Width = source.width;
    size.Height = source.height;
    return size;
}

RasterReadResult GdalRasterRead(const std::string& path, const std::optional<CropRect>& crop) {
    OpenRaster source;
    std::string error;
    if (!source.Open(path, error)) return Failed<RasterReadResult>(error, path);
    const int width = source.width;
    const int height = source.height;
    // Without a crop the whole raster is the window.
    const CropRect window = crop ? *crop : CropRect{0, 0, width, height};
    if (window.X < 0 || window.Y < 0 || window.W < 1 || window.H < 1 ||
        window.W > width - window.X || window.H > height - window.Y)
        return Failed<RasterReadResult>("The crop does not lie inside the raster", path);
    // The point limit is checked before the buffer is allocated, so an oversized raster is refused
    // without reading.
    error = RasterSizeProblem(window.W, window.H, crop.has_value());
    if (!error.empty()) return Failed<RasterReadResult>(error, path);
    RasterReadResult read;
    ElevationRaster& out = read.Raster;
    out.Width = window.W;
    out.Height = window.H;
    // The window is chosen on the north-up raster. SourceWindow finds it in the file's order, and
    // Orient puts the values read back into north-up order.
    const CropRect file = source.SourceWindow(window);
    if (!ReadWindow(source.band, file.X, file.Y, file.W, file.H, file.W, file.H, out.Heights,
                    error))
        return Failed<RasterReadResult>(error, path);
    source.Orient(out.Heights, out.Width, out.Height);
    HeightsToMetres(source.band, out.Heights);
    const GroundStep step =
        PixelStep(source.dataset.get(), file.X + file.W / 2.0, file.Y + file.H / 2.0);
    out.StepX = step.X;
    out.StepY = step.Y;
    // Written so that NaN steps fail too, and the product catches an infinite step.
    if (!(out.StepX > 0) || !(out.StepY > 0) || !std::isfinite(out.StepX * out.StepY))
        return Failed<RasterReadResult>("The raster's pixel size is not usable", path);
    // Heights and steps are both in metres by now.
    out.MetresPerUnit = 1;
    return read;
}

RasterReadResult GdalRasterPreview(const std::string& path, int maxSide) {
    OpenRaster source;
    std::string error;
    if (!source.Open(path, error)) return Failed<RasterReadResult>(error, path);
    const int width = source.width;
    const int height = source.height;
    // The longer side is brought to maxSide: 5000 x 3000 with maxSide 500 gives 10 and a 500 x 300
    // preview, while smaller rasters keep their size.
    const double shrink = std::max(1.0, static_cast<double>(std::max(width, height)) / maxSide);
    RasterReadResult read;
    ElevationRaster& out = read.Raster;
    out.Width = std::max(1, static_cast<int>(width / shrink));
    out.Height = std::max(1, static_cast<int>(height / shrink));
    if (!ReadWindow(source.band, 0, 0, width, height, out.Width, out.Height, out.Heights, error))
        return Failed<RasterReadResult>(error, path);
    source.Orient(out.Heights, out.Width, out.Height);
    // The preview's steps count source pixels per preview point, not metres.
    out.StepX = static_cast<double>(width) / out.Width;
    out.StepY = static_cast<double>(height) / out.Height;
    return read;
}

} // namespace arbolith

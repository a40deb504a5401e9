/*
 * Writes a Terragen camera script for the still camera. It contains header comments, an initanim
 * line naming an output base in the Scenes folder, the camera and target positions, bank, zoom,
 * sun direction and a render command. The file is opened with an atomic-replace writer and
 * committed after the last line. A failure to open or commit is reported and makes the export
 * return false.
 */
#include "animation/terragen_script.h"

#include "core/error_report.h"
#include "core/number_text.h"
#include "core/paths.h"
#include "core/text_file.h"

namespace arbolith {

namespace {

// Single-precision number text without a leading blank: ".5", "-.25", "128".
std::string T(float value) {
    std::string text = SForm(value);
    // The leading blank SForm can give is removed, so the comma-separated values hold no spaces.
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return text;
}

// Between quotes in a script a quote or a line break would end the name early.
bool IsQuotableText(std::string_view text) {
    for (char c : text) {
        // A NUL character is refused along with quotes and line breaks.
        if (c == '"' || c == '\r' || c == '\n' || c == '\0') return false;
    }
    return true;
}

} // namespace

bool ExportTerragenScript(const SceneState& scene, const std::string& path, Ui& ui) {
    // For example, POVFile "Valley" gives a base ending in Scenes/Valley-T. Only this name is
    // written between quotes; the script's own path is not checked.
    const std::string baseName =
        JoinPath(JoinPath(scene.ProgramFolder, "Scenes"), scene.POVFile + "-T");
    if (!IsQuotableText(baseName)) {
        ShowErrorReport(ui, ErrorReport{"The Scenes folder path holds a quote or a line break "
                                        "and cannot be written into a Terragen script",
                                        kErrorUnsafePath, "ExportTerragenScript", path});
        return false;
    }
    TextFileWriter writer;
    if (!writer.Open(path, TextFileWriter::Mode::AtomicReplace)) {
        ShowErrorReport(ui, ErrnoReport(writer.Error(), "ExportTerragenScript", path));
        return false;
    }
    writer.Line("; Terragen Script File Generator Automatically by Arbolith");
    writer.Line("; " + std::string(56, '-'));
    writer.Line(";");
    writer.Line("; Camera script for Terragen, the landscape renderer by Planetside Software");
    writer.Line("; Arbolith v0.02.00B, landscape scene composer for POV-Ray");
    writer.Line(";");
    writer.Line(";");
    writer.Line();
    writer.Line("initanim \"" + baseName + "\", 1");
    writer.Line("CamPos " + T(scene.Camera.X) + "," + T(scene.Camera.Y) + "," + T(scene.Camera.Z));
    writer.Line("TarPos " + T(scene.Target.X) + "," + T(scene.Target.Y) + "," + T(scene.Target.Z));
    // The bank value written is 360 minus Direction.Z, so 30 becomes 330.
    writer.Line("CamB " + T(360 - scene.Direction.Z));
    writer.Line("Zoom " + T(scene.CameraZoom));
    writer.Line("SunDir " + T(scene.SunHead) + "," + T(scene.SunAltitude));
    writer.Line();
    writer.Line("FRend");
    writer.Line();
    writer.Line("; End Of File");
    // Commit failures are reported in the same way as open failures.
    if (!writer.Commit()) {
        ShowErrorReport(ui, ErrnoReport(writer.Error(), "ExportTerragenScript", path));
        return false;
    }
    return true;
}

} // namespace arbolith

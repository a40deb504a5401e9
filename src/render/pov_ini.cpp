/*
 * Builds the POV-Ray INI files of render passes and of the object preview, and appends the batch
 * lines of queued frames. CreatePOVIniFile and CreatePreviewIniFile fill an IniVariant with sizes
 * and with paths passed through PovFileName. WriteIni then refuses any path that IniValueRefusal
 * rejects before it opens the file, and WriteIniLines writes the fixed option list along with the
 * variant's differences. Each failure is shown through the Ui and returned as false.
 */
#include "render/pov_ini.h"

#include "core/error_report.h"
#include "core/number_text.h"
#include "core/output_text.h"
#include "core/paths.h"
#include "core/text_file.h"
#include "render/pov_file_names.h"
#include "render/pov_launcher.h"
#include "render/pov_text.h"

#include <cmath>
#include <cstdio>

namespace arbolith {

namespace {

// What differs between the INI of a render pass and that of the object preview.
struct IniVariant {
    bool preview = false;
    bool animationFrame = false;
    std::string width, height; // the texts after "Width = " and "Height = "
    // These paths are already in the form POV-Ray reads; RefuseUnsafe checks all four of them.
    std::string inputFile, outputFile, libraryPath;
    // Imported models name their textures from the Objects folder ("tree_textures/texture1.jpg"),
    // so that a library or program folder can move; POV-Ray finds them through this path.
    std::string objectsPath;
};

// The preview uses antialias depth 3 and threshold 0.3. Render passes use the same values for
// single images, but depth 2 and threshold 0.4 for animation frames.
void WriteIniLines(TextFileWriter& w, const IniVariant& v, const RenderOptions& options) {
    const char* antialias = options.AntiAliasing ? "Antialias = On" : "Antialias = Off";
    w.Line("All_Console=On");
    w.Line("All_File=");
    if (v.preview) {
        w.Line("Antialias_Depth = 3");
        w.Line(antialias);
        w.Line("Antialias_Threshold = 0.3");
    } else {
        w.Line(antialias);
        w.Line(v.animationFrame ? "Antialias_Depth = 2" : "Antialias_Depth = 3");
        w.Line(v.animationFrame ? "Antialias_Threshold = 0.4" : "Antialias_Threshold = 0.3");
    }
    for (const char* line :
         {"Bounding=On", "Bounding_Threshold = 5", "Buffer_Output = Off", "Buffer_Size = 0",
          "Clock = 0", "Continue_Trace = Off", "Create_Ini =", "Cyclic_Animation = Off",
          "Debug_Console=On", "Debug_File=", "Display=On", "Display_Gamma = 2.2",
          "Draw_Vistas = Off", "End_Column = 1", "End_Row = 1", "Fatal_Console=On",
          "Fatal_Error_Command=", "Fatal_Error_Return = I", "Fatal_File=", "Field_Render = Off",
          // POV-Ray 3.7 here refuses the Windows-only type "s" as a fatal option error; the
          // Targa line below decides the output type either way.
          // A final frame of -1 makes POV-Ray 3.7 render an "animation" and put a frame number
          // into the image name (Arbolith-R11.tga); 1 keeps the single-image name.
          "Output_to_File=On", "Output_File_Type = T", "Final_Clock = 1", "Final_Frame = 1"}) {
        w.Line(line);
    }
    w.Line("Height = " + v.height);
    w.Line("Histogram_Name=");
    w.Line("Histogram_Grid_Size = 0#");
    w.Line("Histogram_Type=X ; NONE");
    w.Line("Initial_Clock = 0");
    w.Line("Initial_Frame = 1");
    w.Line("Input_File_Name=" + IniValueText(v.inputFile));
    w.Line(v.preview ? "Jitter_Amount = 1" : "Jitter_Amount = 0");
    w.Line("Jitter=Off");
    w.Line("Library_Path=" + IniValueText(v.libraryPath));
    // A second Library_Path is written only when the Objects folder is set, so POV-Ray searches
    // both the Textures and Objects folders.
    if (!v.objectsPath.empty()) w.Line("Library_Path=" + IniValueText(v.objectsPath));
    w.Line("Light_Buffer=On");
    w.Line("Odd_Field = Off");
    w.Line("Output_Alpha = Off");
    w.Line("Output_File_Name=" + IniValueText(v.outputFile));
    w.Line("Output_File_Type=T");
    if (v.preview) w.Line("Output_to_File=On");
    w.Line("Palette = 3");
    w.Line("Pause_When_Done = Off");
    w.Line("Post_Frame_Command=");
    w.Line("Post_Frame_Return = I");
    w.Line("Post_Scene_Command= ");
    w.Line("Post_Scene_Return = I");
    w.Line(v.preview ? "Preview_End_Size = 4" : "Preview_End_Size = 1");
    // Mosaic display starts the preview at 16 pixel blocks; otherwise it starts at 1.
    w.Line(options.MosaicDisplay ? "Preview_Start_Size = 16" : "Preview_Start_Size = 1");
    for (const char* line :
         {"Pre_Frame_Command=", "Pre_Frame_Return = I", "Pre_Scene_command=",
          // No "Radiosity = Off": POV-Ray 3.7 has no such INI option and stops on it.
          "Pre_Scene_Return = I", "Quality = 9", "Remove_Bounds=On", "Render_Console=On",
          "Render_File=", "Sampling_Method = 1", "Split_Unions = Off", "Start_Column = 0",
          "Start_Row = 0", "Statistic_Console=On", "Statistic_File=", "Subset_End_Frame = -1",
          "Subset_Start_Frame = -1", "Test_Abort_Count = 300", "Test_Abort = On",
          "User_Abort_Command=", "User_Abort_Return = I", "Verbose=On", "Version = 3.1",
          "Video_Mode = 0", "Vista_Buffer=On", "Warning_Console=On", "Warning_File="}) {
        w.Line(line);
    }
    w.Line("Width = " + v.width);
    w.Line("Bits_Per_Color = 8");
}

// Returns the first refused path in the listed order, labelled with the INI key it would fill.
std::optional<ErrorReport> RefuseUnsafe(const IniVariant& v, const std::string& reportFile) {
    const std::pair<const char*, const std::string*> paths[] = {
        {"The script path (Input_File_Name)", &v.inputFile},
        {"The image path (Output_File_Name)", &v.outputFile},
        {"The Textures folder (Library_Path)", &v.libraryPath},
        {"The Objects folder (Library_Path)", &v.objectsPath}};
    for (const auto& [field, path] : paths) {
        if (const auto refused = IniValueRefusal(*path)) {
            return ErrorReport{RefusalMessage(field, "a POV-Ray INI file", *refused, *path),
                               kErrorUnsafePath, "CreatePOVIniFile", reportFile};
        }
    }
    return std::nullopt;
}

bool WriteIni(const std::string& path, const IniVariant& v, const RenderOptions& options,
              const std::string& reportFile, Ui& ui) {
    // The check runs before the file is opened, so a refused path leaves no INI file behind.
    if (auto failure = RefuseUnsafe(v, reportFile)) {
        ShowErrorReport(ui, *failure);
        return false;
    }
    TextFileWriter writer;
    if (writer.Open(path)) {
        WriteIniLines(writer, v, options);
        // The file only counts as written after Commit succeeds; a failure of either Open or
        // Commit is reported from writer.Error().
        if (writer.Commit()) return true;
    }
    ShowErrorReport(ui, ErrnoReport(writer.Error(), "CreatePOVIniFile", reportFile));
    return false;
}

// Two lines per frame for the Windows batch file that renders the queue one job after another.
bool AppendBatchLines(const SceneState& scene, std::int32_t frame, const std::string& iniPath,
                      const SettingsStore& settings, Ui& ui) {
    const std::string povPath = PovRayPath(settings);
    // Without a known POV-Ray path no batch lines are written, and this is not treated as an
    // error.
    if (povPath.empty()) return true;
    // The lines end in "\r\n" because the batch file is run by Windows.
    std::string text = "ECHO Rendering frame: " + PForm(double(frame)) + "\r\n";
    text += "START /W /R " + ShortPathName(povPath) + " /EXIT /RENDER " + ShortPathName(iniPath) +
            "\r\n";
    const std::string batch = BatchFilePath(scene);
    // Append mode keeps the earlier frames' lines, and binary mode keeps "\r\n" unchanged. error
    // keeps the first errno, so a write failure takes precedence over a close failure.
    std::FILE* file = std::fopen(batch.c_str(), "ab");
    int error = 0;
    if (!file) {
        error = errno;
    } else {
        if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) error = errno;
        if (std::fclose(file) != 0 && error == 0) error = errno;
    }
    if (error == 0) return true;
    ShowErrorReport(ui, ErrnoReport(error, "CreatePOVIniFile", batch));
    return false;
}

// The Objects folder as POV-Ray is given it, without the closing separator; "" when unset.
std::string ObjectsLibraryPath(const SceneState& scene) {
    std::string folder = scene.ObjectsFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder.empty() ? folder : PovFileName(scene.ProgramFolder, folder);
}

} // namespace

std::string IniFilePath(const SceneState& scene, bool toQueue, std::int32_t frame) {
    const std::string folder = JoinPath(scene.ProgramFolder, toQueue ? "Queue" : "Scenes");
    return JoinPath(folder, PassName(scene, frame) + ".ini");
}

std::string BatchFilePath(const SceneState& scene) {
    return JoinPath(JoinPath(scene.ProgramFolder, "Queue"), "Batch File To Process Queue.BAT");
}

bool CreatePOVIniFile(const SceneState& scene, bool toQueue, std::int32_t frame, bool addToBatch,
                      const RenderOptions& options, const SettingsStore& settings, Ui& ui) {
    const std::string path = IniFilePath(scene, toQueue, frame);
    const std::string scenes = JoinPath(scene.ProgramFolder, "Scenes");
    const std::string pass = PassName(scene, frame);
    IniVariant v;
    // A frame of -1 marks a single image; any other value makes this an animation frame's INI.
    v.animationFrame = frame != -1;
    if (options.SmallPreview) {
        // The small preview is 300 pixels wide, with the height scaled to keep the aspect ratio
        // and truncated: 1024 by 768 gives 300 * 768 / 1024 = 225. A width of 0 gives a height of
        // 0.
        const double height =
            scene.ImageWidth != 0 ? std::trunc(300.0 * scene.ImageHeight / scene.ImageWidth) : 0;
        v.height = SForm(static_cast<float>(height));
        v.width = "300";
    } else {
        v.height = PForm(scene.ImageHeight);
        v.width = PForm(scene.ImageWidth);
    }
    v.inputFile = PovFileName(scene.ProgramFolder, JoinPath(scenes, pass + ".pov"));
    v.outputFile = PovFileName(scene.ProgramFolder, JoinPath(scenes, pass + ".tga"));
    v.libraryPath = PovFileName(scene.ProgramFolder, JoinPath(scene.ProgramFolder, "Textures"));
    v.objectsPath = ObjectsLibraryPath(scene);
    // The report names the INI path without its last four characters, that is, without ".ini".
    if (!WriteIni(path, v, options, path.substr(0, path.size() - 4), ui)) return false;
    // The batch line names the INI by its short path, so the INI must exist first.
    if (addToBatch) return AppendBatchLines(scene, frame, path, settings, ui);
    return true;
}

bool CreatePreviewIniFile(const SceneState& scene, const RenderOptions& options,
                          const PreviewOptions& preview, Ui& ui) {
    const std::string scenes = JoinPath(scene.ProgramFolder, "Scenes");
    const std::string base = JoinPath(scenes, "ObjectPreview");
    IniVariant v;
    v.preview = true;
    v.width = preview.PreviewWidth;
    v.height = preview.PreviewHeight;
    v.inputFile = PovFileName(scene.ProgramFolder, base + ".pov");
    v.outputFile = PovFileName(scene.ProgramFolder, base + ".tga");
    v.libraryPath = PovFileName(scene.ProgramFolder, JoinPath(scene.ProgramFolder, "Textures"));
    v.objectsPath = ObjectsLibraryPath(scene);
    // The sizes come from the options as text; anything but a whole number would break the INI.
    for (const std::string* size : {&v.width, &v.height}) {
        const bool digitsOnly = !size->empty() && size->size() <= 6 &&
                                size->find_first_not_of("0123456789") == std::string::npos;
        if (!digitsOnly || LeadingDouble(*size) < 1) {
            ShowErrorReport(ui, ErrorReport{"The object preview size must be a whole number of "
                                            "pixels: " +
                                                *size,
                                            kErrorBadValue, "CreatePOVIniFile", base});
            return false;
        }
    }
    return WriteIni(base + ".INI", v, options, base, ui);
}

} // namespace arbolith

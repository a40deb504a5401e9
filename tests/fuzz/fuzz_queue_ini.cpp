// A queued render's INI file as the queue runners, the sandbox and the farm read it, and the
// script file names the sandbox looks for in a script.

#include "core/text_file.h"
#include "farm/render_bands.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"
#include "render/sandbox_files.h"

#include <charconv>

namespace arbolith::fuzz {

int FuzzQueueIni(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = AsText(data, size);
    IniInputFile(text);
    IniValue(text, "output_file_name");
    IniValue(text, "input_file_name");
    ScriptFileNames(text);

    // The farm's reading: the lines of a pass INI cut into bands of its height.
    std::vector<std::string> lines = SplitLines(text);
    IniValue(lines, "Input_File_Name");
    IniValue(lines, "Output_File_Name");
    const std::string heightText = IniValue(lines, "Height");
    std::int32_t height = 0;
    std::from_chars(heightText.data(), heightText.data() + heightText.size(), height);
    if (height < 1 || height > 4096) return 0;
    for (const RowBand& band : SplitRows(height, 1 + static_cast<std::int32_t>(size % 7))) {
        std::vector<std::string> banded = lines;
        BandIniLines(banded, band, height, "band.tga");
    }
    return 0;
}

} // namespace arbolith::fuzz

/*
 * Reads object library text into the library vector. ImportPOVLibrary loads the file and hands its
 * text to ImportPOVLibraryText, which feeds each line to one LibraryReader. The reader tracks the
 * current object (the library's last element), how many Component lines it has seen, and a
 * component budget for the whole file. A Name line starts an object, Components sizes its list,
 * each Component line moves to the next slot, and the fields after it fill that slot. The first
 * rejected line stops the import, reporting its line number.
 */
#include "library/library_file.h"

#include "core/error_report.h"
#include "core/number_text.h"
#include "core/text_case.h"
#include "core/text_file.h"

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string_view>

namespace arbolith {
namespace {

constexpr const char* kModule = "ImportPOVLibrary";

// Only spaces and tabs are removed.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// "True"/"False" in any case, or a number where 0 is false.
std::optional<Flag> ParseFlag(std::string_view value) {
    // Any case of TRUE or FALSE matches. Otherwise a number decides: "2" gives true, "0" false.
    // Other text gives nothing, which ApplyComponentField reports as a type mismatch.
    const std::string upper = UpperAscii(value);
    if (upper == "TRUE") return kTrue;
    if (upper == "FALSE") return kFalse;
    if (auto number = ParseNumber(value)) return ToFlag(*number != 0);
    return std::nullopt;
}

// The fifteen vector keys of an object, each naming one value and its lock flag.
struct VectorKey {
    std::string_view key;
    LockedVector LibraryObject::*vector;
    int axis; // 0 X, 1 Y, 2 Z
};

// The keys are upper case because Apply upper-cases each key before comparing.
constexpr VectorKey kVectorKeys[] = {
    {"TRANSLATEX", &LibraryObject::Translate, 0}, {"TRANSLATEY", &LibraryObject::Translate, 1},
    {"TRANSLATEZ", &LibraryObject::Translate, 2}, {"ROTATEX", &LibraryObject::Rotate, 0},
    {"ROTATEY", &LibraryObject::Rotate, 1},       {"ROTATEZ", &LibraryObject::Rotate, 2},
    {"SCALEX", &LibraryObject::Scale, 0},         {"SCALEY", &LibraryObject::Scale, 1},
    {"SCALEZ", &LibraryObject::Scale, 2},         {"BBOXX", &LibraryObject::BBox, 0},
    {"BBOXY", &LibraryObject::BBox, 1},           {"BBOXZ", &LibraryObject::BBox, 2},
    {"BBOXOX", &LibraryObject::BBoxO, 0},         {"BBOXOY", &LibraryObject::BBoxO, 1},
    {"BBOXOZ", &LibraryObject::BBoxO, 2},
};

void SetAxis(LockedVector& v, int axis, float value, bool lock) {
    // axis indexes both arrays and comes only from kVectorKeys, so it is 0 to 2.
    float* values[] = {&v.X, &v.Y, &v.Z};
    Flag* locks[] = {&v.Xlock, &v.Ylock, &v.Zlock};
    *values[axis] = value;
    if (lock) *locks[axis] = kTrue; // a lock is only ever set by the reader, never cleared
}

// Applies the lines of one library file; the first problem ends it with a description.
class LibraryReader {
  public:
    // Every announced component is made at once, so a few short lines could otherwise ask for
    // millions: all counts of one file together stay within the limit plus its line count,
    // which is as many as its Component lines can fill.
    LibraryReader(std::vector<LibraryObject>& library, std::size_t lineCount)
        : library_(library), componentBudget_(kMaxComponentCount + lineCount) {}

    // Returns an error description, or nothing when the line was applied.
    std::optional<std::string> Apply(std::string_view line) {
        // A line without '=' is skipped without error. Only the first '=' splits, so a value may
        // itself contain '='.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) return std::nullopt;
        // One key buffer for the whole file; compared as a view, whose length rules out most
        // keys before any byte is compared.
        keyText_.assign(Trim(line.substr(0, equals)));
        UpperAsciiInPlace(keyText_);
        const std::string_view key = keyText_;
        const std::string_view value = Trim(line.substr(equals + 1));

        // Any other value leaves the library as it is. After clearing, haveObject_ must drop,
        // because library_.back() no longer names an object of this file.
        if (key == "RESETALL") {
            if (UpperAscii(value) == "TRUE") {
                library_.clear();
                haveObject_ = false;
            }
            return std::nullopt;
        }
        // Every Name line appends a new object, even one with a repeated name, and resets the
        // component counter.
        if (key == "NAME") {
            library_.push_back(LibraryObject{});
            library_.back().Name = std::string(value);
            haveObject_ = true;
            counter_ = 0;
            return std::nullopt;
        }
        for (const VectorKey& vk : kVectorKeys) {
            if (key == vk.key) {
                if (!haveObject_) return NoObject(key);
                // The lock is set when the value holds a capital L anywhere, as in "1.5 L"; a
                // lower-case l does not lock.
                SetAxis(library_.back().*vk.vector, vk.axis, LeadingSingle(value),
                        value.find('L') != std::string_view::npos);
                return std::nullopt;
            }
        }
        if (key == "DESCRIPTION" || key == "GROUP") {
            if (!haveObject_) return NoObject(key);
            (key == "GROUP" ? library_.back().Group : library_.back().Description) = value;
            return std::nullopt;
        }
        if (key == "COMPONENTS") return SetComponentCount(value);
        if (key == "COMPONENT") {
            if (!haveObject_) return NoObject(key);
            // An object without a Components line has 0 components, so its first Component line is
            // rejected here.
            if (counter_ >= library_.back().ComponentCount()) {
                return "Component line beyond the " +
                       std::to_string(library_.back().ComponentCount()) +
                       " components announced for object '" + library_.back().Name + "'";
            }
            // Incremented before CurrentComponent reads it, so the count of Component lines seen
            // selects the slot being filled.
            ++counter_;
            CurrentComponent().Component = value;
            return std::nullopt;
        }
        return ApplyComponentField(key, value);
    }

  private:
    static std::string NoObject(std::string_view key) {
        return "Library entry " + std::string(key) + " before the Name line of its object";
    }

    LibraryComponent& CurrentComponent() { return Element(library_.back().Components, counter_); }

    std::optional<std::string> SetComponentCount(std::string_view value) {
        if (!haveObject_) return NoObject("COMPONENTS");
        // For example, "2.5" gives 2 and "3.5" gives 4. The negated range test below also rejects
        // NaN.
        const double count = std::nearbyint(LeadingDouble(value)); // halves to even
        if (!(count >= 0 && count <= kMaxComponentCount)) {
            return "Component count out of range (0 to " + std::to_string(kMaxComponentCount) +
                   "): " + std::string(value.substr(0, 40));
        }
        // For example, a 100-line file starts with a budget of 10100. After "Components = 10000"
        // only 100 remain, so a later "Components = 200" fails here.
        if (count > static_cast<double>(componentBudget_)) {
            return "More components announced than the file can fill: " +
                   std::string(value.substr(0, 40));
        }
        componentBudget_ -= static_cast<std::size_t>(count);
        // Replaces any earlier components. A second Components line for the same object empties
        // the list, restarts the counter and consumes budget again.
        library_.back().Components.assign(static_cast<std::size_t>(count), LibraryComponent{});
        counter_ = 0;
        return std::nullopt;
    }

    std::optional<std::string> ApplyComponentField(std::string_view key, std::string_view value) {
        // Exactly one of these pointers ends up set for a known field; both stay null for
        // USEOWNMATERIALS.
        std::string LibraryComponent::*text = nullptr;
        float LibraryComponent::*number = nullptr;
        if (key == "POVNAME")
            text = &LibraryComponent::POVName;
        else if (key == "POVOBJFILE")
            text = &LibraryComponent::POVObjFile;
        else if (key == "POVMASKNAME")
            text = &LibraryComponent::POVMaskName;
        else if (key == "POVMATNAME")
            text = &LibraryComponent::POVMatName;
        else if (key == "POVMATFILE")
            text = &LibraryComponent::POVMatFile;
        else if (key == "POVMAXPIXELSIZE")
            number = &LibraryComponent::POVMaxPixelSize;
        else if (key == "POVMINPIXELSIZE")
            number = &LibraryComponent::POVMinPixelSize;
        else if (key != "USEOWNMATERIALS")
            return std::nullopt; // unknown keys are ignored

        if (!haveObject_) return NoObject(key);
        // Fields need a slot; counter_ 0 means no Component line has been seen for this object
        // yet.
        if (counter_ == 0) {
            return "Component field " + std::string(key) + " before its Component line";
        }
        LibraryComponent& component = CurrentComponent();
        if (text) {
            component.*text = value;
        } else if (number) {
            component.*number = LeadingSingle(value);
        } else {
            const auto flag = ParseFlag(value);
            if (!flag) {
                return "Type mismatch: UseOwnMaterials = " + std::string(value.substr(0, 40));
            }
            component.UseOwnMaterials = *flag;
        }
        return std::nullopt;
    }

    std::vector<LibraryObject>& library_;
    bool haveObject_ = false; // keys apply only to an object this file has named
    // The number of Component lines applied to the current object; it is reset by Name and
    // Components.
    std::int32_t counter_ = 0;
    // Decreased by each accepted count; it is never refilled within a file.
    std::size_t componentBudget_;
    std::string keyText_;
};

} // namespace

bool ImportPOVLibrary(std::vector<LibraryObject>& library, const std::string& path, Ui& ui) {
    std::error_code ec;
    // A missing file, or an error from the existence check, leaves the library unchanged and
    // counts as success.
    if (!std::filesystem::exists(path, ec)) return true;

    std::string text;
    int error = 0;
    if (!ReadWholeFile(path, text, error)) {
        ShowErrorReport(ui, ErrnoReport(error, kModule, path));
        return false;
    }
    return ImportPOVLibraryText(library, text, path, ui);
}

bool ImportPOVLibraryText(std::vector<LibraryObject>& library, std::string_view text,
                          const std::string& source, Ui& ui) {
    // The line count sets the reader's component budget, so a short file cannot announce huge
    // counts.
    const std::vector<std::string_view> lines = SplitLineViews(text);
    LibraryReader reader(library, lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (auto problem = reader.Apply(lines[i])) {
            // Line numbers in the report start at 1; objects applied before the failing line
            // remain in the library.
            ShowErrorReport(ui, ErrorReport{*problem + " (line " + std::to_string(i + 1) + ")",
                                            kErrorBadFormat, kModule, source});
            return false;
        }
    }
    return true;
}

} // namespace arbolith

#pragma once
// Small helpers for tests that read and write files.

#include <filesystem>
#include <string>
#include <utility>

namespace arbolith::testing {

// A fresh temporary folder, removed with the object.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

// Width and height of a Targa file, from its header; 0 x 0 when it has none.
std::pair<int, int> TargaSize(const std::string& path);

// Samples whose licence or size keeps them out of tests/fixtures are read from the shared samples
// folder beside the checkout. SharedSample gives the path of one ("terragen-ter/x.ter"), or an
// empty string when it is absent; MissingSample is the skip note naming the folder looked in.
std::string SharedSample(const std::string& relative);
std::string MissingSample(const std::string& relative);

// Compares text with a golden file under tests/fixtures; ARBOLITH_REGENERATE=1 rewrites it.
// Returns an empty string when equal, else a readable first-difference report.
std::string CompareWithGolden(const std::string& actual, const std::string& goldenName);

} // namespace arbolith::testing

// Feeds every stored input of every fuzz target once, under the normal build (and the sanitizer
// build), so that an input that once crashed or hung a reader keeps being tried.

#include "fuzz_targets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

namespace arbolith::fuzz {
namespace {

class CorpusReplay : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(CorpusReplay, EveryStoredInputIsReadWithoutFault) {
    const std::filesystem::path folder =
        std::filesystem::path(ARBOLITH_FUZZ_CORPUS_DIR) / GetParam().name;
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << "no seed inputs in " << folder;
    for (const auto& file : files) {
        // Named before the run, so that a crash shows which input caused it.
        std::cerr << "replay " << file.filename().string() << '\n';
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(GetParam().run(bytes.data(), bytes.size()), 0) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, CorpusReplay, ::testing::ValuesIn(kFuzzTargets),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace arbolith::fuzz

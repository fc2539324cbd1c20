// Every fuzz corpus file, crashes once found and fixed included, fed to its
// target's entry function as in the fuzzer: nothing may crash or break a
// target's rule, under the sanitizers of the test build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/fuzz/targets/FuzzTargets.h"
#include "tests/support/TestSupport.h"

namespace {

class FuzzCorpusReplay : public ::testing::TestWithParam<jvfuzz::Target> {};

TEST_P(FuzzCorpusReplay, EveryCorpusFileRuns)
{
    const jvfuzz::Target& target = GetParam();
    auto folder = testsupport::sourceDir() / "tests/fuzz/corpus" / std::string(target.name);
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << "a target without a seed corpus: " << folder;
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(target.run(bytes.data(), bytes.size()), 0);
    }
}

TEST_P(FuzzCorpusReplay, EmptyInputRuns)
{
    EXPECT_EQ(GetParam().run(nullptr, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpusReplay, ::testing::ValuesIn(jvfuzz::targets().begin(), jvfuzz::targets().end()),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

/*
 * Runs the stored fuzz inputs through their targets as ordinary tests, whole and cut to shorter
 * prefixes, with no fuzzing engine involved. One table pairs each corpus name with its function
 * and drives both the parametrized replay and a second test that compares the table with the
 * folders and entry points on disk. An input passes when the target returns 0 and the process
 * survives.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/targets/FuzzHTMLParser.h"
#include "fuzz/targets/FuzzJson.h"
#include "fuzz/targets/FuzzMailAddress.h"
#include "fuzz/targets/FuzzPaymentRecords.h"
#include "fuzz/targets/FuzzPhoneMask.h"
#include "fuzz/targets/FuzzRichText.h"
#include "fuzz/targets/FuzzServerRequest.h"
#include "fuzz/targets/FuzzTexture.h"
#include "fuzz/targets/FuzzTransliteration.h"
#include "fuzz/targets/FuzzUrlEncoding.h"
#include "fuzz/targets/FuzzWireModels.h"

namespace {

namespace fs = std::filesystem;

// Each corpus folder fuzz/corpus/<name> feeds the target built from fuzz/<name>Fuzzer.cpp.
struct FuzzTarget {
    // Serves as the folder name, the start of the "Fuzzer.cpp" file name and the test name.
    // GoogleTest therefore needs it to be unique and made of letters, digits or underscores.
    const char* name;
    int (*run)(const std::uint8_t*, std::size_t);
};

constexpr FuzzTarget kTargets[] = {
    {"Json", FuzzJson},
    {"WireModels", FuzzWireModels},
    {"PaymentRecords", FuzzPaymentRecords},
    {"RichText", FuzzRichText},
    {"MailAddress", FuzzMailAddress},
    {"UrlEncoding", FuzzUrlEncoding},
    {"PhoneMask", FuzzPhoneMask},
    {"Transliteration", FuzzTransliteration},
    {"Texture", FuzzTexture},
    {"ServerRequest", FuzzServerRequest},
    {"HTMLParser", FuzzHTMLParser},
};

// Names the target in test listings instead of dumping its bytes.
void PrintTo(const FuzzTarget& target, std::ostream* out) {
    *out << target.name;
}

// Cuts per input besides the whole: truncated bodies are what a dropped connection delivers.
constexpr std::size_t kPrefixCount = 24;

const fs::path& CorpusRoot() {
    static const fs::path root = fs::path(MEDLEARN_SOURCE_DIR) / "fuzz" / "corpus";
    return root;
}

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty vector, just
// as an empty file does.
std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The size must not exceed bytes.size(). At size 0 the target gets the address of a real byte that
// it has no right to read, since data() of an empty vector may be null.
int RunPrefix(const FuzzTarget& target, const std::vector<std::uint8_t>& bytes, std::size_t size) {
    // libFuzzer never hands over a null pointer, not even for an empty input.
    static const std::uint8_t empty = 0;
    return target.run(size == 0 ? &empty : bytes.data(), size);
}

class CorpusReplayTest : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(CorpusReplayTest, EverySeedAndItsPrefixesRunClean) {
    const FuzzTarget& target = GetParam();
    const fs::path folder = CorpusRoot() / target.name;
    // Stops the test here, because iterating over a folder that does not exist would throw.
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    std::size_t inputs = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        ++inputs;
        SCOPED_TRACE(entry.path().string());
        const std::vector<std::uint8_t> bytes = ReadBytes(entry.path());
        EXPECT_EQ(RunPrefix(target, bytes, bytes.size()), 0);
        // The division rounds down, so the number of cuts is approximate: 240 bytes give step 10
        // and 24 prefixes, 100 bytes give step 4 and 25. Below 24 bytes the quotient is 0, and the
        // minimum of 1 keeps the loop moving.
        const std::size_t step = std::max<std::size_t>(1, bytes.size() / kPrefixCount);
        for (std::size_t size = 0; size < bytes.size(); size += step) {
            EXPECT_EQ(RunPrefix(target, bytes, size), 0) << "prefix of " << size << " bytes";
        }
    }
    // An empty folder would otherwise pass without having run anything.
    EXPECT_GT(inputs, 0u) << "no seeds in " << folder;
}

INSTANTIATE_TEST_SUITE_P(Fuzz, CorpusReplayTest, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) {
                             return std::string(info.param.name);
                         });

TEST(CorpusReplayTest, EveryCorpusFolderHasATargetAndAFuzzer) {
    // Entries are not filtered by type, so a stray file beside the corpus folders fails the check
    // too.
    for (const fs::directory_entry& entry : fs::directory_iterator(CorpusRoot())) {
        const std::string name = entry.path().filename().string();
        const bool known =
            std::any_of(std::begin(kTargets), std::end(kTargets),
                        [&](const FuzzTarget& target) { return name == target.name; });
        EXPECT_TRUE(known) << "fuzz/corpus/" << name << " is replayed by no target";
    }
    for (const FuzzTarget& target : kTargets) {
        const fs::path entryPoint =
            fs::path(MEDLEARN_SOURCE_DIR) / "fuzz" / (std::string(target.name) + "Fuzzer.cpp");
        EXPECT_TRUE(fs::is_regular_file(entryPoint)) << entryPoint;
    }
}

}  // namespace

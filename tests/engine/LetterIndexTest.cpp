#include "engine/LetterIndex.h"

#include "engine/LetterIndexPolicy.h"
#include "support/EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace verbilon;
using namespace verbilon::test;

namespace {

struct BoundCase {
    const char* name;
    std::size_t bound;
    // How often each file is read through in all, once every file has been picked from a few
    // times; 0: at most three times.
    std::uint64_t readingsEach;
};

class LetterIndexBound : public ::testing::TestWithParam<BoundCase> {};

// Six letter files picked from in turn, again and again, as an expansion of many abbreviations
// picks: each file is read through once to be seen and once to be kept, or, when the entries of
// all pass the bound but their starts fit it, once more to keep its starts in place of its
// entries; never again while it does not change. Each pick finds its line.
TEST_P(LetterIndexBound, EachFileIsIndexedAFewTimesAndThenNeverAgain) {
    const TempFolder dir;
    constexpr int files = 6;
    constexpr int lines = 100;
    std::vector<LetterFile> letterFiles;
    for (std::uint32_t f = 0; f < files; ++f) {
        const fs::path file = dir.path() / (std::to_string(f) + ".txt");
        std::string text;
        for (int line = 0; line < lines; ++line) {
            text += std::to_string(f) + "-" + std::to_string(line) + "\r\n";
        }
        writeBytes(file, text);
        letterFiles.push_back({file, true, stampOf(file), f});
    }
    LetterIndex index(GetParam().bound);
    const auto round = [&](int r) {
        for (int f = 0; f < files; ++f) {
            const int line = (r * 7 + f * 3) % lines;
            ASSERT_EQ(index.pick(letterFiles[static_cast<std::size_t>(f)],
                                 [&](std::int64_t) { return line; }),
                      std::to_string(f) + "-" + std::to_string(line))
                << "round " << r;
        }
    };
    for (int r = 0; r < 6; ++r) {
        round(r);
    }
    const std::uint64_t settled = index.readings();
    if (GetParam().readingsEach != 0) {
        EXPECT_EQ(settled, files * GetParam().readingsEach);
    } else {
        EXPECT_LE(settled, files * 3);
    }
    for (int r = 6; r < 20; ++r) {
        round(r);
    }
    EXPECT_EQ(index.readings(), settled);
}

// A file's entries take 101 slots of 16 bytes, its starts 100 of 4 bytes; each index 256 bytes
// more.
INSTANTIATE_TEST_SUITE_P(Bounds, LetterIndexBound,
                         ::testing::Values(BoundCase{"EntriesOfAllFit", std::size_t{1} << 20, 2},
                                           BoundCase{"StartsOfAllFit", 6000, 0}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

constexpr std::uint64_t KiB = 1024;
constexpr std::uint64_t MiB = KiB << 10;
constexpr std::uint64_t GiB = MiB << 10;

struct PlanCase {
    const char* name;
    Holding held;
    std::uint64_t size;
    std::size_t bound;
    bool firstUse;
    HoldingPlan plan;
};

class LetterIndexPlan : public ::testing::TestWithParam<PlanCase> {};

// How a file is held after each kind of use, from what is held of it, its size and the bound.
TEST_P(LetterIndexPlan, HoldsTheFileAsTheRuleSays) {
    const PlanCase& c = GetParam();
    EXPECT_EQ(LetterIndexPolicy::plan(c.held, c.size, c.bound, c.firstUse), c.plan);
}

constexpr std::size_t Bound = MiB;
constexpr std::uint64_t Quarter = Bound / 4;
constexpr std::uint64_t FourGiB = 4 * GiB;

INSTANTIATE_TEST_SUITE_P(Transitions, LetterIndexPlan,
                         ::testing::Values(PlanCase{"FirstPickReadsASmallFileThrough",
                                                    Holding::Nothing,
                                                    KiB,
                                                    Bound,
                                                    true,
                                                    {Holding::ReadThrough, Holding::ReadThrough}},
                                           PlanCase{"FirstWholeUseKeepsEntries",
                                                    Holding::Nothing,
                                                    KiB,
                                                    Bound,
                                                    false,
                                                    {Holding::Entries, Holding::Starts32}},
                                           PlanCase{"SecondUseKeepsEntries",
                                                    Holding::Seen,
                                                    KiB,
                                                    Bound,
                                                    true,
                                                    {Holding::Entries, Holding::Starts32}},
                                           PlanCase{"AnEmptyFileIsSmall",
                                                    Holding::Nothing,
                                                    0,
                                                    0,
                                                    true,
                                                    {Holding::ReadThrough, Holding::ReadThrough}},
                                           PlanCase{"EntriesLetGoKeepStarts",
                                                    Holding::LetGo,
                                                    KiB,
                                                    Bound,
                                                    true,
                                                    {Holding::Starts32, Holding::Scan}},
                                           PlanCase{"KeptEntriesServe",
                                                    Holding::Entries,
                                                    KiB,
                                                    Bound,
                                                    true,
                                                    {Holding::Entries, Holding::Entries}},
                                           PlanCase{"KeptStartsServe",
                                                    Holding::Starts32,
                                                    Quarter + 1,
                                                    Bound,
                                                    true,
                                                    {Holding::Starts32, Holding::Starts32}},
                                           PlanCase{"KeptWideStartsServe",
                                                    Holding::Starts64,
                                                    FourGiB + 1,
                                                    Bound,
                                                    false,
                                                    {Holding::Starts64, Holding::Starts64}},
                                           PlanCase{"AQuarterOfTheBoundIsSmall",
                                                    Holding::Nothing,
                                                    Quarter,
                                                    Bound,
                                                    false,
                                                    {Holding::Entries, Holding::Starts32}},
                                           PlanCase{"PastAQuarterKeepsStartsAtOnce",
                                                    Holding::Nothing,
                                                    Quarter + 1,
                                                    Bound,
                                                    true,
                                                    {Holding::Starts32, Holding::Scan}},
                                           PlanCase{"SeenThenGrownPastAQuarter",
                                                    Holding::Seen,
                                                    Quarter + 1,
                                                    Bound,
                                                    false,
                                                    {Holding::Starts32, Holding::Scan}},
                                           PlanCase{"UnderFourGiBIsSmallUnderALargeBound",
                                                    Holding::Nothing,
                                                    FourGiB - 1,
                                                    64 * GiB,
                                                    false,
                                                    {Holding::Entries, Holding::Starts32}},
                                           PlanCase{"FourGiBKeepsWideStarts",
                                                    Holding::Nothing,
                                                    FourGiB,
                                                    64 * GiB,
                                                    true,
                                                    {Holding::Starts64, Holding::Scan}},
                                           PlanCase{"PastFourGiBKeepsWideStarts",
                                                    Holding::Nothing,
                                                    5 * GiB,
                                                    Bound,
                                                    false,
                                                    {Holding::Starts64, Holding::Scan}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace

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

// A row of the table: what is held, the size, the bound and whether it is a first use, and
// how the file is then held, or otherwise.
PlanCase row(const char* name, Holding held, std::uint64_t size, std::size_t bound, bool firstUse,
             Holding way, Holding otherwise) {
    return {name, held, size, bound, firstUse, {way, otherwise}};
}

using enum Holding;

INSTANTIATE_TEST_SUITE_P(
    Transitions, LetterIndexPlan,
    ::testing::Values(
        row("FirstPickReadsASmallFileThrough", Nothing, KiB, Bound, true, ReadThrough, ReadThrough),
        row("FirstWholeUseKeepsEntries", Nothing, KiB, Bound, false, Entries, Starts32),
        row("SecondUseKeepsEntries", Seen, KiB, Bound, true, Entries, Starts32),
        row("AnEmptyFileIsSmall", Nothing, 0, 0, true, ReadThrough, ReadThrough),
        row("EntriesLetGoKeepStarts", LetGo, KiB, Bound, true, Starts32, Scan),
        row("KeptEntriesServe", Entries, KiB, Bound, true, Entries, Entries),
        row("KeptStartsServe", Starts32, Quarter + 1, Bound, true, Starts32, Starts32),
        row("KeptWideStartsServe", Starts64, FourGiB + 1, Bound, false, Starts64, Starts64),
        row("AQuarterOfTheBoundIsSmall", Nothing, Quarter, Bound, false, Entries, Starts32),
        row("PastAQuarterKeepsStartsAtOnce", Nothing, Quarter + 1, Bound, true, Starts32, Scan),
        row("SeenThenGrownPastAQuarter", Seen, Quarter + 1, Bound, false, Starts32, Scan),
        row("UnderFourGiBIsSmallUnderALargeBound", Nothing, FourGiB - 1, 64 * GiB, false, Entries,
            Starts32),
        row("FourGiBKeepsWideStarts", Nothing, FourGiB, 64 * GiB, true, Starts64, Scan),
        row("PastFourGiBKeepsWideStarts", Nothing, 5 * GiB, Bound, false, Starts64, Scan)),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace

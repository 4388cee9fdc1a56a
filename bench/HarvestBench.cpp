// Harvests of big texts into an empty dictionary: the command-line front end as a separate
// process, against the least work any harvest must do (the floor program).
#include "BenchSupport.h"
#include "settings/ProgramSettings.h"
#include "text/Cp1251.h"

namespace verbilon::bench {

namespace {

// Gives "harvest 50" or "harvest 50 lf". The floor and the command line use the same key for the
// same input, which is what sets their results against each other; the line-end forms stay apart.
std::string digestKey(int mebibytes, bool lfOnly) {
    return "harvest " + std::to_string(mebibytes) + (lfOnly ? " lf" : "");
}

// The floor program (HarvestFloor.cpp) as its own process: the least work of a harvest.
void BM_HarvestFloor(benchmark::State& state) {
    const int mebibytes = static_cast<int>(state.range(0));
    // Generated here if missing, before the loop, so that making the text is never part of a run.
    const fs::path input = Workloads::instance().text(mebibytes);
    ScratchFolder scratch;
    fs::path dictionary;
    std::int64_t peakKiB = 0;
    for (auto _ : state) {
        // The previous round's dictionary goes before the next is made, so at most one takes up
        // disk space and the last one is left for the digest below.
        if (!dictionary.empty()) {
            fs::remove_all(dictionary);
        }
        dictionary = scratch.fresh();
        settleBefore(input);
        const ChildRun run = runChild({floorPath(), dictionary.string(), input.string()});
        if (run.exitStatus != 0) {
            state.SkipWithError("the floor could not read or write");
            return;
        }
        // The time is the one the probe took around the program, so removing the old folder and
        // settling the disk do not count.
        state.SetIterationTime(run.seconds);
        peakKiB = std::max(peakKiB, run.peakRssKiB);
    }
    // Whichever benchmark of this key runs first only stores its digest; the comparison happens in
    // the later one. Run alone, this check passes.
    if (!digestAgrees(digestKey(mebibytes, false), folderDigest(dictionary))) {
        state.SkipWithError("the floor filed other bytes than the harvest");
    }
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
    // With manual time the rate comes from the seconds set above: 50 MiB in half a second shows as
    // 100 MiB/s.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(input)));
}
// UseManualTime is needed for SetIterationTime to count. A single iteration means one process for
// each size.
BENCHMARK(BM_HarvestFloor)
    ->Arg(50)
    ->Arg(1024)
    ->ArgName("MiB")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// verbilon-cli harvest as its own process, its peak memory read when it ends.
void BM_CliHarvest(benchmark::State& state) {
    const int mebibytes = static_cast<int>(state.range(0));
    // The second argument picks the text with LF line ends, and with it another input file and
    // another digest key.
    const bool lfOnly = state.range(1) != 0;
    const fs::path input = Workloads::instance().text(mebibytes, lfOnly);
    ScratchFolder scratch;
    fs::path dictionary;
    std::int64_t peakKiB = 0;
    for (auto _ : state) {
        if (!dictionary.empty()) {
            fs::remove_all(dictionary);
        }
        dictionary = scratch.fresh();
        settleBefore(input);
        // The word characters are passed outright, converted to UTF-8 for the command line, so the
        // harvest does not depend on what the program would otherwise use.
        const ChildRun run = runChild({cliPath(), "--dict", dictionary.string(), "--chars",
                                       text::toUtf8(settings::WordChars.defaultValue), "--no-lower",
                                       "harvest", input.string()});
        if (run.exitStatus != 0) {
            state.SkipWithError("verbilon-cli harvest failed");
            return;
        }
        state.SetIterationTime(run.seconds);
        peakKiB = std::max(peakKiB, run.peakRssKiB);
    }
    if (!digestAgrees(digestKey(mebibytes, lfOnly), folderDigest(dictionary))) {
        state.SkipWithError("the command line filed other bytes than the floor or the window");
    }
    // A process that does no harvest gives the memory the program needs just to run, to be set
    // against peak_MiB. It runs after the loop and is not timed; if it fails, its counter shows 0.
    const ChildRun idle = runChild({cliPath(), "--version"});
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
    state.counters["idle_peak_MiB"] = static_cast<double>(idle.peakRssKiB) / 1024.0;
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(input)));
}
BENCHMARK(BM_CliHarvest)
    ->Args({50, 0})
    ->Args({1024, 0})
    ->Args({50, 1})
    ->ArgNames({"MiB", "lf"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// verbilon-cli harvest of real Russian prose with both settings of a clean harvest on (clean:1)
// and off (clean:0), each as its own process: the clean one opens the morphology and asks it once
// for each different word.
void BM_CleanHarvest(benchmark::State& state) {
    const bool clean = state.range(0) != 0;
    const fs::path input = Workloads::instance().russianText();
    // Must come before the loop and the file_size call at the end, which would throw on an empty
    // path.
    if (input.empty()) {
        state.SkipWithError("no Russian text: install manpages-ru");
        return;
    }
    ScratchFolder scratch;
    fs::path dictionary;
    for (auto _ : state) {
        if (!dictionary.empty()) {
            fs::remove_all(dictionary);
        }
        dictionary = scratch.fresh();
        settleBefore(input);
        std::vector<std::string> args = {cliPath(),
                                         "--dict",
                                         dictionary.string(),
                                         "--chars",
                                         text::toUtf8(settings::WordChars.defaultValue),
                                         "--no-lower"};
        // Both settings are named in either case, so neither variant rests on the program's
        // defaults.
        if (clean) {
            args.insert(args.end(), {"--base-form", "--content-only"});
        } else {
            args.insert(args.end(), {"--no-base-form", "--no-content-only"});
        }
        // The command and its input follow all the options, whichever pair was added.
        args.insert(args.end(), {"harvest", input.string()});
        const ChildRun run = runChild(args);
        // The exit status is the one check here: the filed words are not compared with another
        // run's.
        if (run.exitStatus != 0) {
            state.SkipWithError("verbilon-cli harvest failed");
            return;
        }
        state.SetIterationTime(run.seconds);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(input)));
}
// Five processes for each variant, every one harvesting into a new empty folder; the time reported
// is their mean.
BENCHMARK(BM_CleanHarvest)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("clean")
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

} // namespace verbilon::bench

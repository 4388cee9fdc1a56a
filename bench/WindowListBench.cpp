// A list of a million phrases loaded into the window and saved again, through the commands and
// their file dialogs (answered), events pumped by Qt (offscreen); against reading and writing the
// same file with nothing between.
#include "BenchSupport.h"
#include "WindowSupport.h"
#include "engine/RandomSource.h"
#include "settings/DataFolders.h"
#include "ui/main/MainWiring.h"
#include "ui/main/ResultList.h"

#include <QToolButton>
#include <fstream>
#include <memory>
#include <random>
#include <unistd.h>

namespace verbilon::bench {

namespace {

constexpr int Phrases = 1'000'000;

// A million lines of three words each, in Windows-1251, as the window saves a list.
const fs::path& listFile() {
    // The folder is initialized before the path and so destroyed after it at exit. Both benchmarks
    // of this file share the one list, which is built on the first call.
    static const ScratchFolder folder;
    static const fs::path path = [] {
        const fs::path file = folder.path() / "list.txt";
        std::ofstream out(file, std::ios::binary);
        // The fixed seed gives the same bytes on every run, so runs can be compared.
        std::mt19937 random(7);
        // In Windows-1251 0xE0 to 0xFF are the small letters а to я; ё lies outside this range and
        // does not occur.
        std::uniform_int_distribution<int> letter(0xE0, 0xFF);
        std::uniform_int_distribution<int> length(2, 10);
        std::string line;
        for (int i = 0; i < Phrases; ++i) {
            line.clear();
            for (int word = 0; word < 3; ++word) {
                line += static_cast<char>(letter(random) - 0x20); // a capital first
                for (int n = length(random); n > 0; --n) {
                    line += static_cast<char>(letter(random));
                }
                // The third word takes the CR in place of a space; the LF follows after the loop.
                line += word < 2 ? ' ' : '\r';
            }
            line += '\n';
            out << line;
        }
        return file;
    }();
    return path;
}

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The resident memory of this process, in bytes.
std::int64_t residentBytes() {
    // The first two fields of statm are the total and the resident size, both in pages, hence the
    // product with the page size.
    std::ifstream statm("/proc/self/statm");
    std::int64_t pages = 0;
    std::int64_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::int64_t>(::sysconf(_SC_PAGESIZE));
}

void BM_WindowList(benchmark::State& state) {
    // Argument 0 times the loading and 1 the saving; the list is loaded in both cases.
    const bool save = state.range(0) != 0;
    const fs::path& list = listFile();
    ScratchFolder scratch;
    double heldPerByte = 0;
    for (auto _ : state) {
        const fs::path program = scratch.fresh();
        fs::create_directory(program / fs::path(u8"Словари"));
        const fs::path saved = program / "saved.txt";
        AnsweringDesktop desktop(qtPath(list));
        RandomSource random(1);
        // Taken before the window is built, so held_per_byte covers the window itself as well as
        // the list in it.
        const std::int64_t before = residentBytes();
        auto window = std::make_unique<MainWiring>(DataFolders::portable(program), desktop, random);
        MainWindow* mainWindow = findMainWindow();
        if (!mainWindow || !pumpUntil([&] { return mainWindow->isVisible(); }, 5000)) {
            state.SkipWithError("the window was not shown");
            return;
        }
        auto* resultList = mainWindow->findChild<ResultList*>(QStringLiteral("resultList"));
        // The comparison is strict: a count of exactly 1,000,000 lines still waits.
        const auto loaded = [&] { return resultList->lineCount() > Phrases; };
        const auto start = std::chrono::steady_clock::now();
        mainWindow->findChild<QToolButton*>(QStringLiteral("loadButton"))->click();
        const bool ended = pumpUntil(loaded, 600'000);
        // The clock is read before the memory is measured, so that reading does not count as
        // loading.
        double seconds = secondsSince(start);
        heldPerByte = static_cast<double>(residentBytes() - before) /
                      static_cast<double>(fs::file_size(list));
        if (ended && save) {
            // The desktop hands out the answer it holds when asked, so it must be changed before
            // the save button is clicked, or the save dialog would get the loaded file's path.
            desktop.setAnswer(qtPath(saved));
            const auto saveStart = std::chrono::steady_clock::now();
            mainWindow->findChild<QToolButton*>(QStringLiteral("saveButton"))->click();
            // The existence test comes first because file_size throws for a missing file. The
            // result of the wait is not looked at: a file missing or short after the limit fails
            // the comparison of bytes below.
            pumpUntil(
                [&] { return fs::exists(saved) && fs::file_size(saved) >= fs::file_size(list); },
                600'000);
            seconds = secondsSince(saveStart);
        }
        state.SetIterationTime(seconds);
        window.reset();
        if (!ended || desktop.boxes != 0) {
            state.SkipWithError("the list was not loaded quietly");
            return;
        }
        // Reaching the right size ends the clock but does not prove the content, so the whole
        // files are compared, outside the timed span.
        if (save && bytesOf(saved) != bytesOf(list)) {
            state.SkipWithError("the saved list differs from the loaded one");
            return;
        }
    }
    state.counters["held_per_byte"] = heldPerByte;
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(list)));
}
BENCHMARK(BM_WindowList)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("save")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The reference: the same file read whole and written again.
void BM_CopyList(benchmark::State& state) {
    const fs::path& list = listFile();
    ScratchFolder scratch;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the copy before the clock is read. Each round truncates the same file.
        std::ofstream(scratch.path() / "copy.txt", std::ios::binary) << bytesOf(list);
        state.SetIterationTime(secondsSince(start));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(list)));
}
BENCHMARK(BM_CopyList)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

} // namespace verbilon::bench

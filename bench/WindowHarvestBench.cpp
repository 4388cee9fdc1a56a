// The window's harvest as the user starts it: the harvest command's file dialog answered with the
// text, the progress bar shown and repainted, events pumped by Qt (offscreen).
#include "BenchSupport.h"
#include "WindowSupport.h"
#include "engine/RandomSource.h"
#include "settings/DataFolders.h"
#include "ui/DesktopServices.h"
#include "ui/main/HarvestProgressBar.h"
#include "ui/main/MainWindow.h"
#include "ui/main/MainWiring.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QToolButton>
#include <functional>
#include <memory>

namespace verbilon::bench {

namespace {

// Watches one widget and counts the paint events sent to it. The filter returns false, so the
// widget still receives each event and paints as usual.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
    std::int64_t paints = 0;
};

void BM_WindowHarvest(benchmark::State& state) {
    const int mebibytes = static_cast<int>(state.range(0));
    const fs::path input = Workloads::instance().text(mebibytes);
    ScratchFolder scratch;
    fs::path dictionary;
    std::int64_t paints = 0;
    std::int64_t positions = 0;
    for (auto _ : state) {
        // The folder of the round before is removed here and not at the end of its own round, so
        // the last dictionary is still on disk for the digest after the loop.
        if (!dictionary.empty()) {
            fs::remove_all(dictionary.parent_path());
        }
        const fs::path program = scratch.fresh();
        dictionary = program / fs::path(u8"Словари");
        fs::create_directory(dictionary);
        settleBefore(input);

        AnsweringDesktop desktop(qtPath(input));
        RandomSource random(1);
        auto window = std::make_unique<MainWiring>(DataFolders::portable(program), desktop, random);
        auto* mainWindow = findMainWindow();
        if (!mainWindow || !pumpUntil([&] { return mainWindow->isVisible(); }, 5000)) {
            state.SkipWithError("the window was not shown");
            return;
        }
        HarvestProgressBar& bar =
            *mainWindow->findChild<HarvestProgressBar*>(QStringLiteral("harvestProgressBar"));
        auto* harvestButton = mainWindow->findChild<QToolButton*>(QStringLiteral("harvestButton"));
        PaintCounter counter;
        bar.installEventFilter(&counter);
        // With the bar as the context object the connection ends when the window and its bar are
        // destroyed.
        QObject::connect(&bar, &QProgressBar::valueChanged, &bar, [&positions] { ++positions; });

        const auto start = std::chrono::steady_clock::now();
        harvestButton->click();
        // The condition is tested before any event is pumped, so a bar that is not visible when
        // click() returns counts as an ended harvest. The limit is ten minutes.
        const bool ended = pumpUntil([&] { return !bar.isVisible(); }, 600'000);
        // Only the span from the click to the hidden bar is reported; building the window and
        // tearing it down stay outside.
        state.SetIterationTime(secondsSince(start));

        bar.removeEventFilter(&counter);
        paints += counter.paints;
        // The window goes before the check, so a box shown while it closes is counted too, and
        // while desktop and random still exist.
        window.reset();
        if (!ended || desktop.boxes != 0) {
            state.SkipWithError("the harvest did not end quietly");
            return;
        }
    }
    // Compares the folder of the last round only, after all timing is over.
    if (!digestAgrees("harvest " + std::to_string(mebibytes), folderDigest(dictionary))) {
        state.SkipWithError("the window filed other bytes than the command line");
    }
    // Totals over all rounds are divided by the rounds, so both counters are values per harvest.
    state.counters["bar_paints"] =
        static_cast<double>(paints) / static_cast<double>(state.iterations());
    state.counters["bar_positions"] =
        static_cast<double>(positions) / static_cast<double>(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(input)));
}
BENCHMARK(BM_WindowHarvest)
    ->Arg(50)
    ->ArgName("MiB")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

} // namespace verbilon::bench

#include "cli/CliApp.h"

#include "cli/ConsoleHost.h"
#include "cli/TerminalProgress.h"
#include "elements/EventDelivery.h"
#include "engine/DictionaryStore.h"
#include "engine/Expansion.h"
#include "engine/Harvest.h"
#include "engine/RandomSource.h"
#include "files/InputFile.h"
#include "settings/ProgramSettings.h"
#include "text/Cp1251.h"

#include <array>
#include <atomic>
#include <csignal>

#ifdef _WIN32
#include <windows.h>
#endif

namespace verbilon {

namespace {

constexpr std::string_view ProgramName = "verbilon-cli";

std::string inQuotes(std::string_view utf8) {
    return "\"" + std::string(utf8) + "\"";
}

// Whether a word or abbreviation given in UTF-8 has a Windows-1251 form: the window turns other
// characters into '?', but a script would then file or expand something it did not ask for.
bool fitsWindows1251(std::string_view utf8) {
    return text::toUtf8(text::fromUtf8(utf8)) == utf8;
}

std::string withLineBreaksShown(std::string_view utf8) {
    std::string shown;
    for (const char c : utf8) {
        shown += c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c);
    }
    return shown;
}

void reportUnfit(std::ostream& err, std::string_view utf8) {
    err << ProgramName << ": " << inQuotes(utf8)
        << " has characters that Windows-1251 does not have; it was left out\n";
}

// Why a file to harvest gave nothing to read.
std::string unreadableReason(std::error_code error) {
    if (error == std::errc::is_a_directory) {
        return "it is a folder";
    }
    if (error == std::errc::no_such_file_or_directory) {
        return "no such file";
    }
    if (error == InputFile::notARegularFile()) {
        return "it is not a regular file";
    }
    return error.message();
}

struct HarvestSettings {
    std::string wordChars;
    bool lowerCase = false;
};

} // namespace

CliApp::CliApp(const std::filesystem::path& executableDir, bool errIsTerminal)
    : CliApp(DataFolders::portable(executableDir), errIsTerminal) {}

CliApp::CliApp(DataFolders folders, bool errIsTerminal)
    : m_folders(std::move(folders)), m_errIsTerminal(errIsTerminal) {}

std::string CliApp::usage() {
    return R"(Usage:
  verbilon-cli [--dict DIR] [--seed N] [--count N] [--agree|--no-agree] [--no-repeat|--repeat]
               expand ABBR...
  verbilon-cli [--dict DIR] [--chars SET] [--lower|--no-lower] add WORD...
  verbilon-cli [--dict DIR] [--chars SET] [--lower|--no-lower] harvest FILE...
  verbilon-cli --help | --version

expand   turns each abbreviation into a phrase: a random word of the dictionary for each letter
add      files each word under its first letter
harvest  files every word of each text file

Options:
  --dict DIR    the dictionary folder (default: "Словари", see Files)
  --seed N      seeds the random choice, so that the same call gives the same phrases
  --count N     N phrases for each abbreviation (default 1)
  --agree       adjectives that agree with a closing noun: научная изящная идея (default:
                "согласовывать слова" in "Параметры.ini", see Files, else off)
  --no-agree    any word for every letter
  --no-repeat   no word twice in one phrase while its letter has another (default: "без
                повторов" in "Параметры.ini", else off)
  --repeat      words may come twice
  --chars SET   the characters that make up words (default: "символы" in "Параметры.ini", see
                Files, else the Russian and Latin letters)
  --lower       convert words to small letters before filing them
  --no-lower    file words as they are (the default, unless "Параметры.ini" says otherwise)
  --            everything after it is an abbreviation, word or file, even when it begins with "-"

Files:
  A portable copy keeps the dictionary folder "Словари" and the settings file "Параметры.ini"
  beside the program: whenever "Словари" is there, or the program's folder is writable and holds
  no installed starter dictionary. Installed (the starter dictionary in ../share/verbilon beside
  the program's folder, or a folder that cannot be written), each user's dictionary is
  $XDG_DATA_HOME/verbilon/Словари (default ~/.local/share/verbilon/Словари), copied from the
  starter dictionary on first use, and the settings file is $XDG_CONFIG_HOME/verbilon/Параметры.ini
  (default ~/.config/verbilon/Параметры.ini). The window program uses the same places.

Exit status: 0 when everything was done, 1 when a word could not be stored, a file could not be
read, or a word or abbreviation has characters that Windows-1251 does not have (the rest is still
done), 2 for a usage error, 130 when a harvest was interrupted (what was filed is written).
)";
}

int CliApp::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) const {
    std::string error;
    std::optional<CliOptions> options = CliOptions::parse(args, error);
    if (options && options->wordChars && !fitsWindows1251(*options->wordChars)) {
        error = "--chars holds characters that Windows-1251 does not have";
        options.reset();
    }
    if (!options) {
        err << ProgramName << ": " << error << "\n\n" << usage();
        return 2;
    }

    switch (options->command) {
    case CliOptions::Command::Help:
        out << usage();
        return 0;
    case CliOptions::Command::Version:
        out << ProgramName << ' ' << Version << '\n';
        return 0;
    default:
        break;
    }

    DictionaryStore store(options->dictionary ? pathFromUtf8(*options->dictionary)
                                              : m_folders.dictionary());
    switch (options->command) {
    case CliOptions::Command::Expand:
        return expand(*options, store, out, err);
    case CliOptions::Command::Add:
        return add(*options, store, err);
    default:
        return harvest(*options, store, out, err);
    }
}

int CliApp::expand(const CliOptions& options, DictionaryStore& store, std::ostream& out,
                   std::ostream& err) const {
    EventDelivery delivery;
    RandomSource random(options.seed ? *options.seed : RandomSource::clockSeed());
    ConsoleHost host(err);
    Expansion expansion(delivery, store, random, host);
    const ProgramSettings::Values stored = ProgramSettings(m_folders.settingsFile()).read();
    const auto flag = [&stored](const std::optional<bool>& given, const Setting<bool>& setting) {
        return Value(std::int32_t{given.value_or(stored.get(setting)) ? 1 : 0});
    };
    const Value agree = flag(options.agree, settings::AgreeWords);
    const Value noRepeat = flag(options.noRepeat, settings::NoRepeats);
    expansion.AgreeFlag.link([&agree] { return agree; });
    expansion.NoRepeatFlag.link([&noRepeat] { return noRepeat; });
    delivery.switchOn();

    int status = 0;
    for (const std::string& abbreviation : options.operands) {
        const std::string given = text::fromUtf8(abbreviation);
        if (text::toUtf8(given) != abbreviation) {
            out << std::flush;
            reportUnfit(err, abbreviation);
            status = 1;
            continue;
        }
        const std::string letters = text::toUpper(given);
        for (std::uint64_t i = 0; i < options.count && !letters.empty(); ++i) {
            out << text::toUtf8(expansion.expand(letters)) << '\n';
        }
    }
    out << std::flush;
    return status;
}

namespace {

HarvestSettings harvestSettings(const CliOptions& options,
                                const std::filesystem::path& settingsFile) {
    // One reading of the file for both keys.
    const ProgramSettings::Values stored = ProgramSettings(settingsFile).read();
    HarvestSettings result;
    result.wordChars =
        options.wordChars ? text::fromUtf8(*options.wordChars) : stored.get(settings::WordChars);
    result.lowerCase = options.lowerCase.value_or(stored.get(settings::LowerCase));
    return result;
}

std::atomic<Harvest*> interrupted{nullptr};

// While it lives, the first interrupt, hang-up or termination request stops the harvest; a second
// one ends the program at once.
#ifdef _WIN32
class StopOnInterrupt {
public:
    explicit StopOnInterrupt(Harvest& harvest) {
        interrupted = &harvest;
        SetConsoleCtrlHandler(&onControl, TRUE);
    }
    ~StopOnInterrupt() {
        SetConsoleCtrlHandler(&onControl, FALSE);
        interrupted = nullptr;
    }
    StopOnInterrupt(const StopOnInterrupt&) = delete;
    StopOnInterrupt& operator=(const StopOnInterrupt&) = delete;

private:
    // Runs on a thread of its own.
    static BOOL WINAPI onControl(DWORD event) {
        Harvest* running = interrupted.exchange(nullptr);
        if (running == nullptr) {
            return FALSE;
        }
        running->doStop();
        if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
            return TRUE;
        }
        // The console is closing or the session ending: the system ends the program as soon as
        // this returns, so it waits for the harvest to write its words and the program to end.
        Sleep(10'000);
        return FALSE;
    }
};
#else
class StopOnInterrupt {
public:
    explicit StopOnInterrupt(Harvest& harvest) {
        interrupted = &harvest;
        struct sigaction action {};
        action.sa_handler = [](int) {
            if (Harvest* running = interrupted.load()) {
                running->doStop();
            }
        };
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < m_signals.size(); ++i) {
            sigaction(m_signals[i], &action, &m_previous[i]);
        }
    }
    ~StopOnInterrupt() {
        for (std::size_t i = 0; i < m_signals.size(); ++i) {
            sigaction(m_signals[i], &m_previous[i], nullptr);
        }
        interrupted = nullptr;
    }
    StopOnInterrupt(const StopOnInterrupt&) = delete;
    StopOnInterrupt& operator=(const StopOnInterrupt&) = delete;

private:
    std::array<int, 3> m_signals{SIGINT, SIGTERM, SIGHUP};
    std::array<struct sigaction, 3> m_previous{};
};
#endif

void linkSettings(Harvest& harvest, const HarvestSettings& settings) {
    harvest.WordChars.link([&settings] { return Value(settings.wordChars); });
    harvest.LowerCaseFlag.link(
        [&settings] { return Value(static_cast<std::int32_t>(settings.lowerCase ? 1 : 0)); });
}

} // namespace

int CliApp::add(const CliOptions& options, DictionaryStore& store, std::ostream& err) const {
    EventDelivery delivery;
    ConsoleHost host(err);
    Harvest harvest(delivery, store, host, host);
    const HarvestSettings settings = harvestSettings(options, m_folders.settingsFile());
    linkSettings(harvest, settings);
    delivery.switchOn();

    int status = 0;
    for (std::string_view word : options.operands) {
        // A list with CR LF line ends read line by line in a shell leaves each word its CR.
        if (word.ends_with('\r')) {
            word.remove_suffix(1);
        }
        if (word.find_first_of("\r\n") != std::string_view::npos) {
            err << ProgramName << ": " << inQuotes(withLineBreaksShown(word))
                << " holds a line break; it was left out\n";
            status = 1;
            continue;
        }
        if (!fitsWindows1251(word)) {
            reportUnfit(err, word);
            status = 1;
            continue;
        }
        const StoreResult result = harvest.addWord(text::fromUtf8(word));
        if (!result.ok) {
            err << ProgramName << ": " << inQuotes(word)
                << " was not stored: " << text::toUtf8(result.reason) << '\n';
            status = 1;
        }
    }
    return status;
}

int CliApp::harvest(const CliOptions& options, DictionaryStore& store, std::ostream& out,
                    std::ostream& err) const {
    EventDelivery delivery;
    ConsoleHost host(err);
    Harvest harvest(delivery, store, host, host);
    const HarvestSettings settings = harvestSettings(options, m_folders.settingsFile());
    linkSettings(harvest, settings);
    TerminalProgress progress(err);
    if (m_errIsTerminal) {
        harvest.onProgressVisible.link(
            [&progress](const Value& v) { progress.setVisible(v.toInteger() != 0); });
        harvest.onProgressMax.link(
            [&progress](const Value& v) { progress.setMaximum(v.toInteger()); });
        harvest.onProgressPos.link(
            [&progress](const Value& v) { progress.setPosition(v.toInteger()); });
    }
    delivery.switchOn();

    int status = 0;
    std::int64_t words = 0;
    std::int64_t lines = 0;
    // An interrupt stops the harvest after its line, with every word filed so far written.
    const StopOnInterrupt stop(harvest);
    for (const std::string& fileName : options.operands) {
        if (harvest.stopped()) {
            break;
        }
        progress.setLabel(fileName);
        const HarvestReport report = harvest.harvestFile(fileName);
        words += report.words;
        lines += report.lines;
        if (!report.fileRead) {
            err << ProgramName << ": cannot read " << inQuotes(fileName) << ": "
                << unreadableReason(report.readError) << '\n';
            status = 1;
        } else if (report.wordsNotStored > 0) {
            err << ProgramName << ": " << inQuotes(fileName) << ": " << report.wordsNotStored
                << (report.wordsNotStored == 1 ? " word was" : " words were")
                << " not stored: " << text::toUtf8(report.firstFailure) << '\n';
            status = 1;
        }
    }
    out << words << " words from " << lines << " lines\n" << std::flush;
    if (harvest.stopped()) {
        err << ProgramName << ": interrupted\n";
        return 130;
    }
    return status;
}

} // namespace verbilon

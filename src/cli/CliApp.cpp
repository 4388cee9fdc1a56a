/*
 * Runs one command of the command line: it parses the arguments, opens the dictionary store, then
 * expands abbreviations, files words, harvests files or takes back the last filing. Words arrive
 * in UTF-8, are handed to the engine in Windows-1251 and are turned back for output. Results go to
 * out and messages to err; an operand that fails makes the exit status 1 while the remaining ones
 * are still handled. The two filing commands look at the dictionary folder before they touch it
 * and record the change afterwards, which a later undo relies on. Options given as arguments win
 * over the settings file.
 */
#include "cli/CliApp.h"

#include "cli/TerminalProgress.h"
#include "cli/Translation.h"
#include "engine/DictionaryStore.h"
#include "engine/Expansion.h"
#include "engine/FilingUndo.h"
#include "engine/Harvest.h"
#include "engine/NotText.h"
#include "engine/RandomSource.h"
#include "files/InputFile.h"
#include "files/StopOnInterrupt.h"
#include "settings/ProgramSettings.h"
#include "text/Cp1251.h"
#include "wording/FailureText.h"

#include <atomic>

namespace verbilon {

namespace {

constexpr std::string_view ProgramName = "verbilon-cli";

using cli::fill;
using cli::tr;
using cli::trn;

// Whether a word or abbreviation given in UTF-8 has a Windows-1251 form: the window turns other
// characters into '?', but a script would then file or expand something it did not ask for.
bool fitsWindows1251(std::string_view utf8) {
    // A character without a Windows-1251 form comes back from the round trip as something else, so
    // the strings differ. A "?" that was really typed survives and passes.
    return text::toUtf8(text::fromUtf8(utf8)) == utf8;
}

// Keeps a message on one line: a word of a, LF, b is shown as a\nb with a visible backslash.
// Working byte by byte is sound in UTF-8, where CR and LF bytes never occur inside a longer
// character.
std::string withLineBreaksShown(std::string_view utf8) {
    std::string shown;
    for (const char c : utf8) {
        shown += c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c);
    }
    return shown;
}

// Writes the message and nothing else; the caller has to set the exit status and skip the word.
void reportUnfit(std::ostream& err, std::string_view utf8) {
    err << ProgramName << ": "
        << fill(tr("\"{1}\" has characters that Windows-1251 does not have; it was left out"),
                {utf8})
        << '\n';
}

// A file name as given, with the system's own separators (on Windows C:\a\b for C:/a/b).
std::string shownFile(const std::string& utf8) {
    // The u8string is copied byte by byte into a plain string, so the name stays UTF-8 whatever
    // the system's own narrow encoding is.
    std::filesystem::path path = pathFromUtf8(utf8);
    const std::u8string shown = path.make_preferred().u8string();
    return std::string(shown.begin(), shown.end());
}

// A path that ends in a separator has no file name; it is shown whole so that the message does not
// quote an empty name.
std::string nameOf(const std::filesystem::path& path) {
    const std::u8string name = (path.has_filename() ? path.filename() : path).u8string();
    return std::string(name.begin(), name.end());
}

std::string systemReason(std::error_code error) {
    return wording::systemErrorText(cli::Translation::language(), error);
}

// Records what a filing changed, so that `undo` can take it back; says so when it cannot.
void noteFiling(FilingUndo& undo, const FilingUndo::Before& before, FilingUndo::Kind kind,
                std::ostream& err) {
    // The exit status is left alone here, since the words themselves are filed and just the way
    // back is lost.
    if (const auto failure = undo.note(before, kind)) {
        err << ProgramName << ": "
            << fill(tr("what was filed cannot be taken back: {1}"),
                    {wording::noteFailureText(cli::Translation::language(), failure->file,
                                              failure->error)})
            << '\n';
    }
}

// Why a word was not stored, or a letter file not made.
std::string storeReason(const StoreResult& result) {
    return wording::storeFailureText(cli::Translation::language(), result, true);
}

// Says what went wrong with a file harvested; false when anything did.
bool reportedRight(const std::string& fileName, const HarvestReport& report, std::ostream& err) {
    // A file that could not be read is reported by its read error alone, and the word counts are
    // not looked at. When words were refused, one message gives their number and the reason of the
    // first, not a line per word.
    if (!report.fileRead) {
        err << ProgramName << ": "
            << fill(tr("cannot read \"{1}\": {2}"),
                    {shownFile(fileName), systemReason(report.readError)})
            << '\n';
        return false;
    }
    if (report.wordsNotStored > 0) {
        // This cast copy just picks the singular or plural wording; the number printed comes from
        // the report itself.
        const auto count = static_cast<unsigned long>(report.wordsNotStored);
        err << ProgramName << ": "
            << fill(trn("\"{1}\": {2} word was not stored: {3}",
                        "\"{1}\": {2} words were not stored: {3}", count),
                    {shownFile(fileName), std::to_string(report.wordsNotStored),
                     storeReason(report.firstFailure)})
            << '\n';
        return false;
    }
    return true;
}

// What a harvest found; how many words it left out when it cleans them.
std::string summary(std::int64_t words, std::int64_t lines, const std::int64_t* leftOut) {
    // English says "words" and "lines" for every number, as it always did: scripts read it.
    const std::string wordsFound = fill(
        trn("{1} words", "{1} words", static_cast<unsigned long>(words)), {std::to_string(words)});
    const std::string linesHarvested = fill(
        trn("{1} lines", "{1} lines", static_cast<unsigned long>(lines)), {std::to_string(lines)});
    std::string said = fill(tr("{1} from {2}"), {wordsFound, linesHarvested});
    // Null means that the harvest did not clean its words, so nothing is said about them. A
    // cleaning harvest that dropped none still says ", 0 left out".
    if (leftOut) {
        said += fill(tr(", {1} left out"), {std::to_string(*leftOut)});
    }
    return said;
}

// The command line's harvest: progress on the terminal, and a stop on an interrupt.
class CliProgress : public HarvestProgress {
public:
    // A null bar means no progress display, and each callback that draws checks for it. The bar
    // and the flag are borrowed, so both must outlive this object; harvest() declares them before
    // it for that reason.
    CliProgress(TerminalProgress* bar, const std::atomic<bool>& stop) : m_bar(bar), m_stop(stop) {}

    void started() override {
        if (m_bar) {
            m_bar->setVisible(true);
        }
    }
    void counted(std::int64_t lines) override {
        if (m_bar) {
            m_bar->setMaximum(lines);
        }
    }
    void linesDone(std::int64_t lines) override {
        if (m_bar) {
            m_bar->setPosition(lines);
        }
    }
    void finished() override {
        if (m_bar) {
            m_bar->setVisible(false);
        }
    }
    // Reads the flag afresh at each call, so an interrupt that arrives in the middle of a file is
    // seen the next time the harvest asks.
    bool stopRequested() const override { return m_stop; }

private:
    TerminalProgress* m_bar;
    const std::atomic<bool>& m_stop;
};

} // namespace

// Takes the executable's folder as a portable copy. A caller that has worked out other places
// passes its DataFolders to the constructor below.
CliApp::CliApp(const std::filesystem::path& executableDir, bool errIsTerminal)
    : CliApp(DataFolders::portable(executableDir), errIsTerminal) {}

CliApp::CliApp(DataFolders folders, bool errIsTerminal)
    : m_folders(std::move(folders)), m_errIsTerminal(errIsTerminal) {}

namespace {

// Where the programs keep the dictionary and the settings, as each system names its places.
std::string filesHelp() {
#ifdef _WIN32
    return tr(R"(Files:
  A portable copy (the zip unpacked) keeps the dictionary folder "Словари" and the settings file
  "Параметры.ini" beside verbilon-cli.exe. Installed (by the installer, under Program Files), each
  user's dictionary is %APPDATA%\Вербилон\Словари, copied from the starter dictionary on first
  use, and the settings file is %APPDATA%\Вербилон\Параметры.ini. The window program uses the
  same places.

)");
#else
    return tr(R"(Files:
  A portable copy keeps the dictionary folder "Словари" and the settings file "Параметры.ini"
  beside the program: whenever "Словари" is there, or the program's folder is writable and holds
  no installed starter dictionary. Installed (the starter dictionary in ../share/verbilon beside
  the program's folder, or a folder that cannot be written), each user's dictionary is
  $XDG_DATA_HOME/verbilon/Словари (default ~/.local/share/verbilon/Словари), copied from the
  starter dictionary on first use, and the settings file is $XDG_CONFIG_HOME/verbilon/Параметры.ini
  (default ~/.config/verbilon/Параметры.ini). The window program uses the same places.

)");
#endif
}

} // namespace

// Joins separately translated blocks around the option list, which comes from CliOptions. run()
// prints the result to out for help and to err after a usage error.
std::string CliApp::usage() {
    return tr(R"(Usage:
  verbilon-cli [--dict DIR] [--seed N] [--count N] [--shape SHAPE] [--no-repeat|--repeat]
               expand ABBR...
  verbilon-cli [--dict DIR] [--chars SET] [--lower|--no-lower] add WORD...
  verbilon-cli [--dict DIR] [--chars SET] [--lower|--no-lower] [--base-form|--no-base-form]
               [--content-only|--no-content-only] [--any-file] harvest FILE...
  verbilon-cli [--dict DIR] undo
  verbilon-cli --help | --version

expand   turns each abbreviation into a phrase: a random word of the dictionary for each letter
add      files each word under its first letter
harvest  files every word of each text file
undo     takes back the last add or harvest: every letter file it changed returns to what it
         held before, unless something else changed it since

Options:
)") + CliOptions::help() +
           "\n" + filesHelp() +
           tr(R"(Exit status: 0 when everything was done, 1 when a word could not be stored, a file could not be
read or does not look like text, undo took nothing back, or a word or abbreviation has characters
that Windows-1251 does not have (the rest is still done), 2 for a usage error, 130 when a harvest
was interrupted (what was filed is written).
)");
}

int CliApp::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) const {
    std::string error;
    std::optional<CliOptions> options = CliOptions::parse(args, error);
    // The parser accepted the set, but its characters must also exist in Windows-1251. Clearing
    // options sends this case down the same path as a parse error: message, usage, status 2.
    // harvestOptions() can then convert the set without checking it again.
    if (options && options->wordChars && !fitsWindows1251(*options->wordChars)) {
        error = tr("--chars holds characters that Windows-1251 does not have");
        options.reset();
    }
    if (!options) {
        err << ProgramName << ": " << error << "\n\n" << usage();
        return 2;
    }

    // Help and version are answered before a store is made or the dictionary folder is worked out,
    // so they do not depend on either.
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

    // A folder given as an argument replaces the dictionary alone; the settings file and the
    // morphology still come from m_folders.
    DictionaryStore store(options->dictionary ? pathFromUtf8(*options->dictionary)
                                              : m_folders.dictionary());
    switch (options->command) {
    case CliOptions::Command::Expand:
        return expand(*options, store, out, err);
    case CliOptions::Command::Add:
        return add(*options, store, err);
    case CliOptions::Command::Undo:
        return undo(store, out, err);
    // Help and version have already returned above, so what remains here is harvest. A new command
    // needs its own case, or it would run as a harvest.
    default:
        return harvest(*options, store, out, err);
    }
}

int CliApp::expand(const CliOptions& options, DictionaryStore& store, std::ostream& out,
                   std::ostream& err) const {
    // One random source and one Expansion serve the whole command, so repeated phrases and further
    // abbreviations go on with the sequence and do not restart from the seed.
    RandomSource random(options.seed ? *options.seed : RandomSource::clockSeed());
    const ProgramSettings::Values stored = ProgramSettings(m_folders.settingsFile()).read();
    PhraseOptions phraseOptions;
    // Shape and repetition are settled separately: with --shape given and neither --repeat nor
    // --no-repeat, the shape is the argument's and the repetition rule the stored one.
    phraseOptions.shape = options.shape.value_or(phraseShapeOf(stored.phraseShape()));
    phraseOptions.noRepeats = options.noRepeat.value_or(stored.get(settings::NoRepeats));
    // Random words need no grammar.
    const auto morphology = phraseOptions.shape == PhraseShape::Random
                                ? nullptr
                                : Morphology::open(m_folders.morphology());
    // Grammar gets a bare pointer, null for random words; morphology keeps the ownership and is
    // declared first so that it is destroyed last.
    const Grammar grammar(morphology.get());
    Expansion expansion(store, random, grammar);

    int status = 0;
    for (const std::string& abbreviation : options.operands) {
        const std::string given = text::fromUtf8(abbreviation);
        // The same round trip as fitsWindows1251(), written out because the converted form is
        // needed below.
        if (text::toUtf8(given) != abbreviation) {
            // Phrases already written to out are flushed before anything goes to err, so that on a
            // shared terminal a message follows the phrases it came after. The same is done before
            // the messages below.
            out << std::flush;
            reportUnfit(err, abbreviation);
            status = 1;
            continue;
        }
        const std::string letters = text::toUpper(given);
        // With --count 3 the abbreviation gives three lines. An empty abbreviation gives no line
        // at all, not three blank ones, and does not count as an error.
        for (std::uint64_t i = 0; i < options.count && !letters.empty(); ++i) {
            const Phrase phrase = expansion.expand(letters, phraseOptions);
            for (const Phrase::MissingLetter& missing : phrase.missing) {
                const std::string letter = text::toUtf8(std::string_view(&missing.letter, 1));
                out << std::flush;
                err << ProgramName << ": ";
                // A letter file that was missing but could be made is just a notice and leaves the
                // status as it is. Failing to make it sets the status to 1.
                if (missing.created.ok()) {
                    err << fill(tr("there was no dictionary for the letter \"{1}\"; an empty "
                                   "one was made, words can be added to it"),
                                {letter});
                } else {
                    err << fill(tr("there is no dictionary for the letter \"{1}\", and none "
                                   "can be made: {2}"),
                                {letter, storeReason(missing.created)});
                    status = 1;
                }
                err << '\n' << std::flush;
            }
            for (const Phrase::UnreadableLetter& unreadable : phrase.unreadable) {
                out << std::flush;
                err << ProgramName << ": "
                    << fill(tr("the dictionary for the letter \"{1}\" cannot be read: {2}"),
                            {text::toUtf8(std::string_view(&unreadable.letter, 1)),
                             systemReason(unreadable.error)})
                    << '\n'
                    << std::flush;
                status = 1;
            }
            // Printed even when letters were missing or unreadable, so each round gives its line
            // of output and a script can count on that.
            out << text::toUtf8(phrase.text()) << '\n';
        }
    }
    out << std::flush;
    return status;
}

HarvestOptions CliApp::harvestOptions(const CliOptions& options) const {
    // One reading of the file for both keys.
    const ProgramSettings::Values stored = ProgramSettings(m_folders.settingsFile()).read();
    HarvestOptions result;
    // The argument is in UTF-8 and needs converting, while the stored set is used as read. Only a
    // missing argument falls back to the file: an option set to false still beats a stored true.
    result.wordChars =
        options.wordChars ? text::fromUtf8(*options.wordChars) : stored.get(settings::WordChars);
    result.lowerCase = options.lowerCase.value_or(stored.get(settings::LowerCase));
    result.baseForm = options.baseForm.value_or(stored.get(settings::BaseForm));
    result.contentOnly = options.contentOnly.value_or(stored.get(settings::ContentOnly));
    return result;
}

int CliApp::add(const CliOptions& options, DictionaryStore& store, std::ostream& err) const {
    Harvest harvest(store);
    const HarvestOptions harvestOptions = this->harvestOptions(options);
    FilingUndo undo(store.folder());
    // Must come before the first word is filed: this look is the state that noteFiling() compares
    // against at the end.
    const FilingUndo::Before before = undo.look();
    int status = 0;
    // The view is a copy, so cutting the CR below leaves the operand itself untouched.
    for (std::string_view word : options.operands) {
        // A list with CR LF line ends read line by line in a shell leaves each word its CR.
        if (word.ends_with('\r')) {
            // Cuts a single CR. A word "a" with two CRs keeps one, which the next test finds, so
            // it is reported as a\r and left out.
            word.remove_suffix(1);
        }
        if (word.find_first_of("\r\n") != std::string_view::npos) {
            err << ProgramName << ": "
                << fill(tr("\"{1}\" holds a line break; it was left out"),
                        {withLineBreaksShown(word)})
                << '\n';
            status = 1;
            continue;
        }
        if (!fitsWindows1251(word)) {
            reportUnfit(err, word);
            status = 1;
            continue;
        }
        const StoreResult result = harvest.addWord(text::fromUtf8(word), harvestOptions);
        // A refusal concerns this word alone; the loop goes on, and the status stays 1 even if all
        // later words are stored.
        if (!result.ok()) {
            err << ProgramName << ": "
                << fill(tr("\"{1}\" was not stored: {2}"), {word, storeReason(result)}) << '\n';
            status = 1;
        }
    }
    // Noted once for the whole command, so one undo takes back all its words together. It runs
    // even when some words failed, because the others were filed.
    noteFiling(undo, before, FilingUndo::Kind::Words, err);
    return status;
}

int CliApp::harvest(const CliOptions& options, DictionaryStore& store, std::ostream& out,
                    std::ostream& err) const {
    const HarvestOptions harvestOptions = this->harvestOptions(options);
    // Only a clean harvest needs the grammar.
    const auto morphology = harvestOptions.baseForm || harvestOptions.contentOnly
                                ? Morphology::open(m_folders.morphology())
                                : nullptr;
    // Gets a bare pointer, null unless words are cleaned; morphology above owns the object and
    // outlives the harvest.
    Harvest harvest(store, morphology.get());
    TerminalProgress bar(err);
    std::atomic<bool> stop = false;
    // The bar is handed over only when err is a terminal, so a redirected err gets no progress
    // drawing. The stop flag is passed either way.
    CliProgress progress(m_errIsTerminal ? &bar : nullptr, stop);

    int status = 0;
    std::int64_t words = 0;
    std::int64_t lines = 0;
    std::int64_t leftOut = 0;
    // Looked at once before the first file, so an undo takes back the whole run and not just its
    // last file.
    FilingUndo undo(store.folder());
    const FilingUndo::Before before = undo.look();
    // An interrupt stops the harvest, with every word filed so far written.
    const StopOnInterrupt stopOnInterrupt(stop);
    for (const std::string& fileName : options.operands) {
        // An interrupt during one file ends that harvest through stopRequested(); this test then
        // keeps the next files from being opened.
        if (stop) {
            break;
        }
        // Judged before the harvest begins, so a file turned away here has filed nothing. It adds
        // nothing to the totals, and the files after it are still harvested.
        if (!options.anyFile && isEvidentlyNotTextFile(pathFromUtf8(fileName))) {
            err << ProgramName << ": "
                << fill(tr("\"{1}\" does not look like text (it holds NUL or control bytes); "
                           "nothing was filed from it (--any-file harvests it anyway)"),
                        {shownFile(fileName)})
                << '\n';
            status = 1;
            continue;
        }
        bar.setLabel(fileName);
        const HarvestReport report =
            harvest.harvestFile(pathFromUtf8(fileName), harvestOptions, progress);
        // Added before the report is judged, so a file with some refused words still counts in the
        // summary. The lines are those harvested, which is what an interrupted file can truthfully
        // claim.
        words += report.words;
        lines += report.linesHarvested;
        leftOut += report.wordsLeftOut;
        if (!reportedRight(fileName, report, err)) {
            status = 1;
        }
    }
    // Printed after an interrupt too, with the totals reached by then. The count of words left out
    // is passed when either cleaning option is on.
    out << summary(words, lines,
                   harvestOptions.baseForm || harvestOptions.contentOnly ? &leftOut : nullptr);
    out << '\n' << std::flush;
    // Comes before the interrupt's return, so that a harvest stopped halfway can be taken back as
    // well.
    noteFiling(undo, before, FilingUndo::Kind::Harvest, err);
    // 130 takes precedence over a status of 1 from an earlier file; that file's own message has
    // already been written.
    if (stop) {
        err << ProgramName << ": " << tr("interrupted") << '\n';
        return 130;
    }
    return status;
}

int CliApp::undo(DictionaryStore& store, std::ostream& out, std::ostream& err) const {
    // Queued words are written first, so that the letter files are compared and put back in their
    // settled state.
    store.flush();
    // Built anew from the folder, because the filing to take back was made by an earlier run;
    // nothing of it is in memory here.
    const FilingUndo::Outcome outcome = FilingUndo(store.folder()).undo();
    using Result = FilingUndo::Outcome::Result;
    switch (outcome.result) {
    case Result::Done:
        out << fill(trn("the last filing was taken back: {1} file is as it was before",
                        "the last filing was taken back: {1} files are as they were before",
                        static_cast<unsigned long>(outcome.files)),
                    {std::to_string(outcome.files)})
            << '\n';
        return 0;
    case Result::NothingToUndo:
        err << ProgramName << ": " << tr("there is no filing to take back") << '\n';
        return 1;
    // The outcome names one file, and its change alone is enough to hold back the whole undo: no
    // file is put back, so the filing is not half undone.
    case Result::ChangedSince:
        err << ProgramName << ": "
            << fill(tr("\"{1}\" has changed since the last filing; nothing was taken back"),
                    {nameOf(outcome.file)})
            << '\n';
        return 1;
    // Leaves the switch for the message below, which keeps a return at the function's end for the
    // one result not answered above.
    case Result::Failed:
        break;
    }
    err << ProgramName << ": "
        << fill(tr("\"{1}\" could not be put back: {2}"),
                {nameOf(outcome.file), systemReason(outcome.error)})
        << '\n';
    return 1;
}

} // namespace verbilon

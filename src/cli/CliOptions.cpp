/*
 * Turns the argument list into a CliOptions in one pass, then checks the result as a whole. A
 * table of options drives both halves: parse() hands an option to takeOption(), which finds its
 * row, fetches the value and calls the row's setter, and help() prints the same rows. What has
 * been read gathers in a Parsing record, which also notes the groups of options seen, so that
 * refusal() can match them with the command once the loop has ended. The tables hold their texts
 * untranslated; tr() is applied when a text is used.
 */
#include "cli/CliOptions.h"

#include "cli/Translation.h"

#include <array>
#include <charconv>
#include <string_view>

namespace verbilon {

using cli::fill;
using cli::toTranslate;
using cli::tr;

namespace {

using Command = CliOptions::Command;

// The commands an option applies to. Options given to any other command are refused, group by
// group in this order, with the group's message.
enum class Group : std::uint8_t { Any, Seed, Phrase, Filing, Clean, AnyFile };

// A command may use the group's options when it equals either entry, so a group meant for one
// command names it twice.
struct Scope {
    std::array<Command, 2> commands;
    const char* refusal;
};

// Group::Any has no row, so row n belongs to the group of value n + 1: Scopes[0] is Seed,
// Scopes[4] is AnyFile. A new group must be put at the matching place in both lists, else its
// options are checked against another group's commands.
constexpr std::array<Scope, 5> Scopes{{
    {{Command::Expand, Command::Expand}, toTranslate("--seed applies to expand only")},
    {{Command::Expand, Command::Expand},
     toTranslate("--count, --shape, --agree, --no-agree, --repeat and --no-repeat apply to expand "
                 "only")},
    {{Command::Add, Command::Harvest},
     toTranslate("--chars, --lower and --no-lower apply to add and harvest only")},
    {{Command::Harvest, Command::Harvest},
     toTranslate("--base-form, --no-base-form, --content-only and --no-content-only apply to "
                 "harvest only")},
    {{Command::Harvest, Command::Harvest}, toTranslate("--any-file applies to harvest only")},
}};

// The command line as read so far.
struct Parsing {
    CliOptions options;
    // Kept apart from the command, so that asking for help or the version wins over a command that
    // is also named.
    bool help = false;
    bool version = false;
    // One entry longer than Scopes because index 0 is Group::Any, which is set but not checked.
    std::array<bool, Scopes.size() + 1> given{}; // by Group
    // Filled by takeOption() or a setter on failure; parse() then copies it to its caller.
    std::string error;
};

// Accepts digits only: from_chars skips no blanks and takes no sign for an unsigned type. It stops
// at the first other character, so "12x" is refused because end points at the x, and
// 18446744073709551616 is refused through ec as out of range.
std::optional<std::uint64_t> parseWhole(std::string_view text) {
    std::uint64_t seed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return seed;
}

// Sets what the option sets from its value (empty when it takes none); false, with the reason in
// `error`, when the value is refused.
using Setter = bool (*)(Parsing& parsing, const std::string& value);

// The field is a template argument, so that each option gets a plain function that fits the Setter
// pointer. For the optional fields a stored false differs from no value: --no-lower leaves
// lowerCase holding false, while leaving the option out keeps it empty.
template <auto Member, bool Value> bool setFlag(Parsing& parsing, const std::string&) {
    parsing.options.*Member = Value;
    return true;
}

// For the flags of Parsing itself, which setFlag cannot reach because it writes to the options
// inside.
template <bool Parsing::*Member> bool mark(Parsing& parsing, const std::string&) {
    parsing.*Member = true;
    return true;
}

struct Option {
    std::string_view name;
    const char* value; // the value's name in the help; nullptr: the option takes no value
    Group group;
    Setter set;
    const char* help; // nullptr: not listed among the options
};

// The order of the rows is the order of the help. Options that write the same field override one
// another, the last one winning: "--shape institution --no-agree" ends as Random.
constexpr Option Options[] = {
    {"--help", nullptr, Group::Any, mark<&Parsing::help>, nullptr},
    {"-h", nullptr, Group::Any, mark<&Parsing::help>, nullptr},
    {"--version", nullptr, Group::Any, mark<&Parsing::version>, nullptr},
    {"--dict", toTranslate("DIR"), Group::Any,
     [](Parsing& p, const std::string& value) {
         // Reached by "--dict=" or an empty next argument, which takeOption() counts as a value
         // given.
         if (value.empty()) {
             p.error = tr("--dict needs a folder");
             return false;
         }
         p.options.dictionary = value;
         return true;
     },
     toTranslate("the dictionary folder (default: \"Словари\", see Files)")},
    {"--seed", toTranslate("N"), Group::Seed,
     [](Parsing& p, const std::string& value) {
         p.options.seed = parseWhole(value);
         // Tests for a value being present, not for its being nonzero, so seed 0 is accepted.
         if (!p.options.seed) {
             p.error =
                 fill(tr("--seed needs a whole number from 0 to 18446744073709551615, not \"{1}\""),
                      {value});
         }
         return p.options.seed.has_value();
     },
     toTranslate("seeds the random choice, so that the same call gives the same phrases")},
    {"--count", toTranslate("N"), Group::Phrase,
     [](Parsing& p, const std::string& value) {
         // Read into a local first, since the count field is a plain number and cannot hold
         // "refused".
         const auto count = parseWhole(value);
         if (!count || *count == 0) {
             p.error = fill(
                 tr("--count needs a whole number from 1 to 18446744073709551615, not \"{1}\""),
                 {value});
             return false;
         }
         p.options.count = *count;
         return true;
     },
     toTranslate("N phrases for each abbreviation (default 1)")},
    {"--shape", toTranslate("SHAPE"), Group::Phrase,
     [](Parsing& p, const std::string& value) {
         p.options.shape = phraseShapeNamed(value);
         if (!p.options.shape) {
             p.error = fill(tr("--shape needs random, agree or institution, not \"{1}\""), {value});
         }
         return p.options.shape.has_value();
     },
     toTranslate("the form of each phrase (default: \"форма фразы\" in \"Параметры.ini\", see "
                 "Files,\nelse random):\n"
                 "  random       any word for every letter\n"
                 "  agree        adjectives that agree with a closing noun: научная изящная идея\n"
                 "  institution  as names of institutions are built: a head group and a group in\n"
                 "               the genitive, институт высоких температур")},
    {"--agree", nullptr, Group::Phrase,
     [](Parsing& p, const std::string&) {
         p.options.shape = PhraseShape::Agree;
         return true;
     },
     toTranslate("the same as --shape agree")},
    {"--no-agree", nullptr, Group::Phrase,
     [](Parsing& p, const std::string&) {
         p.options.shape = PhraseShape::Random;
         return true;
     },
     toTranslate("the same as --shape random")},
    {"--no-repeat", nullptr, Group::Phrase, setFlag<&CliOptions::noRepeat, true>,
     toTranslate("no word twice in one phrase while its letter has another (default: \"без\n"
                 "повторов\" in \"Параметры.ini\", else off)")},
    {"--repeat", nullptr, Group::Phrase, setFlag<&CliOptions::noRepeat, false>,
     toTranslate("words may come twice")},
    {"--chars", toTranslate("SET"), Group::Filing,
     [](Parsing& p, const std::string& value) {
         // Any text is taken, even an empty one: after "--chars=" the field holds an empty string
         // and no longer counts as not given.
         p.options.wordChars = value;
         return true;
     },
     toTranslate("the characters that make up words (default: \"символы\" in \"Параметры.ini\", "
                 "see\nFiles, else the Russian and Latin letters)")},
    {"--lower", nullptr, Group::Filing, setFlag<&CliOptions::lowerCase, true>,
     toTranslate("convert words to small letters before filing them")},
    {"--no-lower", nullptr, Group::Filing, setFlag<&CliOptions::lowerCase, false>,
     toTranslate("file words as they are (the default, unless \"Параметры.ini\" says otherwise)")},
    {"--base-form", nullptr, Group::Clean, setFlag<&CliOptions::baseForm, true>,
     toTranslate("file each harvested word as its lemma, the dictionary form (default:\n"
                 "\"словарная форма\" in \"Параметры.ini\", else off); a word the grammar does "
                 "not\nknow is filed as it stands")},
    {"--no-base-form", nullptr, Group::Clean, setFlag<&CliOptions::baseForm, false>,
     toTranslate("file harvested words in the form they have in the text")},
    {"--content-only", nullptr, Group::Clean, setFlag<&CliOptions::contentOnly, true>,
     toTranslate("leave out prepositions, conjunctions, particles, interjections, pronouns,\n"
                 "numerals and proper names (default: \"только знаменательные\" in\n"
                 "\"Параметры.ini\", else off)")},
    {"--no-content-only", nullptr, Group::Clean, setFlag<&CliOptions::contentOnly, false>,
     toTranslate("file every harvested word")},
    {"--any-file", nullptr, Group::AnyFile, setFlag<&CliOptions::anyFile, true>,
     toTranslate("harvest a file even when it does not look like text (NUL or control bytes in "
                 "its\nfirst 4 KiB); without it such a file is left out")},
    // Read before any option: what follows it is operands.
    {"--", nullptr, Group::Any, [](Parsing&, const std::string&) { return true; },
     toTranslate("everything after it is an abbreviation, word or file, even when it begins with "
                 "\"-\"")},
};

// Matches whole names only, so a shortened "--cou" finds nothing. The pointer leads into the
// static table and stays valid.
const Option* optionNamed(std::string_view name) {
    for (const Option& option : Options) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

// Help and Version have no word here; they are reached through their options alone.
std::optional<Command> commandNamed(std::string_view name) {
    constexpr std::array<std::pair<std::string_view, Command>, 4> commands{{
        {"expand", Command::Expand},
        {"add", Command::Add},
        {"harvest", Command::Harvest},
        {"undo", Command::Undo},
    }};
    for (const auto& [commandName, command] : commands) {
        if (commandName == name) {
            return command;
        }
    }
    return std::nullopt;
}

// The option args[i] names, with its value there or in the next argument (then i moves on to it).
bool takeOption(Parsing& parsing, const std::vector<std::string>& args, std::size_t& i) {
    const std::string& arg = args[i];
    const std::size_t equals = arg.find('=');
    // Without '=' the position is npos and substr takes the whole argument. Only the first '='
    // divides, so "--chars=a=b" has the value "a=b".
    const std::string name = arg.substr(0, equals);
    std::optional<std::string> value;
    if (equals != std::string::npos) {
        value = arg.substr(equals + 1);
    }
    const Option* option = optionNamed(name);
    // The pointer is tested first because an unknown name also gets this far.
    const bool takesValue = option && option->value;
    if (takesValue && !value) {
        if (i + 1 == args.size()) {
            parsing.error = fill(tr("{1} needs a value"), {name});
            return false;
        }
        // The next argument is the value whatever it looks like: in "--seed --lower" the seed is
        // "--lower", which parseWhole() refuses. i is the loop counter of parse(), so moving it
        // keeps the value from being read again as an operand.
        value = args[++i];
    } else if (!takesValue && value) {
        parsing.error = fill(tr("{1} takes no value"), {name});
        return false;
    }
    if (!option) {
        parsing.error = fill(tr("unknown option \"{1}\""), {name});
        return false;
    }
    if (!option->set(parsing, value.value_or(std::string()))) {
        return false;
    }
    // Only noted here, since the command may still follow.
    parsing.given[static_cast<std::size_t>(option->group)] = true;
    return true;
}

// Why the command cannot run with the options and operands given; empty when it can.
std::string refusal(const Parsing& parsing, Command command) {
    // Goes by group, not by place on the command line: "undo --lower --seed 5" is refused with the
    // message about --seed.
    for (std::size_t group = 0; group < Scopes.size(); ++group) {
        const auto& applies = Scopes[group].commands;
        if (parsing.given[group + 1] && command != applies[0] && command != applies[1]) {
            return tr(Scopes[group].refusal);
        }
    }
    const bool none = parsing.options.operands.empty();
    switch (command) {
    case Command::Undo:
        return none ? "" : tr("undo takes no operands");
    case Command::Expand:
        return none ? tr("expand needs at least one abbreviation") : "";
    case Command::Add:
        return none ? tr("add needs at least one word") : "";
    // Only Harvest comes here, as commandNamed() yields just the four commands.
    default:
        return none ? tr("harvest needs at least one file") : "";
    }
}

// One option's lines of the help: its name and value, and from the 17th column what it does.
std::string helpRow(std::string_view head, std::string_view help) {
    constexpr std::size_t Column = 16;
    // Starts at 2 for the indent put before the head.
    std::size_t width = 2;
    for (const char c : head) {
        // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are
        // passed over, so a two-letter Cyrillic value name adds 2, not 4.
        width += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    std::string row = "  " + std::string(head);
    // "--count N" is 11 wide with its indent and gets 5 spaces. "--content-only" comes to exactly
    // 16, which would leave no gap, so its text starts on the next line.
    row += width < Column ? std::string(Column - width, ' ') : "\n" + std::string(Column, ' ');
    // Each line break in the text is followed by 16 spaces, to keep later lines in the column;
    // what remains after the last break is appended below.
    for (std::size_t end = help.find('\n'); end != std::string_view::npos; end = help.find('\n')) {
        row.append(help.substr(0, end)).append("\n").append(Column, ' ');
        help.remove_prefix(end + 1);
    }
    return row.append(help).append("\n");
}

} // namespace

std::optional<CliOptions> CliOptions::parse(const std::vector<std::string>& args,
                                            std::string& error) {
    Parsing parsing;
    bool onlyOperands = false;
    std::optional<Command> command;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty argument and a lone "-" are too short to be options and are read as command or
        // operand.
        if (onlyOperands || arg.size() < 2 || arg[0] != '-') {
            // The first such argument is the command, even after "--": "-- add -x" adds the word
            // "-x".
            if (command) {
                parsing.options.operands.push_back(arg);
            } else if (!(command = commandNamed(arg))) {
                error = fill(tr("unknown command \"{1}\""), {arg});
                return std::nullopt;
            }
        } else if (arg == "--") {
            // Compared with the whole argument, so "--=x" goes to takeOption() instead and is
            // refused for having a value.
            onlyOperands = true;
        } else if (!takeOption(parsing, args, i)) {
            error = parsing.error;
            return std::nullopt;
        }
    }
    // Comes before refusal(), so that "--help" works with no command or with options that do not
    // fit it. An unknown command or a bad option has already ended the loop with an error. Help
    // wins over version.
    if (parsing.help || parsing.version) {
        parsing.options.command = parsing.help ? Command::Help : Command::Version;
        return parsing.options;
    }
    // Also empties the caller's string when the command can run.
    error = command ? refusal(parsing, *command) : tr("no command given");
    if (!error.empty()) {
        return std::nullopt;
    }
    // A missing command has returned with its error above, so there is a value to read.
    parsing.options.command = *command;
    return parsing.options;
}

std::string CliOptions::help() {
    std::string help;
    for (const Option& option : Options) {
        // The help and version options have no text and are passed over.
        if (option.help) {
            const std::string head = std::string(option.name) +
                                     (option.value ? std::string(" ") + tr(option.value) : "");
            help += helpRow(head, tr(option.help));
        }
    }
    return help;
}

} // namespace verbilon

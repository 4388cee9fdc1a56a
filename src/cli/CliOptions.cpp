#include "cli/CliOptions.h"

#include "cli/Translation.h"

#include <charconv>
#include <string_view>

namespace verbilon {

using cli::fill;
using cli::tr;

namespace {

std::optional<CliOptions::Command> commandNamed(std::string_view name) {
    if (name == "expand") {
        return CliOptions::Command::Expand;
    }
    if (name == "add") {
        return CliOptions::Command::Add;
    }
    if (name == "harvest") {
        return CliOptions::Command::Harvest;
    }
    if (name == "undo") {
        return CliOptions::Command::Undo;
    }
    return std::nullopt;
}

std::optional<std::uint64_t> parseWhole(std::string_view text) {
    std::uint64_t seed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return seed;
}

} // namespace

std::optional<CliOptions> CliOptions::parse(const std::vector<std::string>& args,
                                            std::string& error) {
    CliOptions options;
    bool help = false;
    bool version = false;
    bool onlyOperands = false;
    bool seedGiven = false;
    bool expandOptionGiven = false;
    bool harvestOptionGiven = false;
    bool cleanOptionGiven = false;
    bool anyFileGiven = false;
    std::optional<Command> command;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (onlyOperands || arg.size() < 2 || arg[0] != '-') {
            if (!command) {
                command = commandNamed(arg);
                if (!command) {
                    error = fill(tr("unknown command \"{1}\""), {arg});
                    return std::nullopt;
                }
            } else {
                options.operands.push_back(arg);
            }
            continue;
        }
        if (arg == "--") {
            onlyOperands = true;
            continue;
        }

        std::string name = arg;
        std::optional<std::string> value;
        if (const auto equals = arg.find('='); equals != std::string::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        }
        const bool takesValue = name == "--dict" || name == "--seed" || name == "--chars" ||
                                name == "--count" || name == "--shape";
        if (takesValue && !value) {
            if (i + 1 == args.size()) {
                error = fill(tr("{1} needs a value"), {name});
                return std::nullopt;
            }
            value = args[++i];
        } else if (!takesValue && value) {
            error = fill(tr("{1} takes no value"), {name});
            return std::nullopt;
        }

        if (name == "--help" || name == "-h") {
            help = true;
        } else if (name == "--version") {
            version = true;
        } else if (name == "--dict") {
            if (value->empty()) {
                error = tr("--dict needs a folder");
                return std::nullopt;
            }
            options.dictionary = *value;
        } else if (name == "--seed") {
            options.seed = parseWhole(*value);
            if (!options.seed) {
                error = fill(tr("--seed needs a whole number from 0 to 18446744073709551615, not "
                                "\"{1}\""),
                             {*value});
                return std::nullopt;
            }
            seedGiven = true;
        } else if (name == "--count") {
            const auto count = parseWhole(*value);
            if (!count || *count == 0) {
                error = fill(tr("--count needs a whole number from 1 to 18446744073709551615, not "
                                "\"{1}\""),
                             {*value});
                return std::nullopt;
            }
            options.count = *count;
            expandOptionGiven = true;
        } else if (name == "--shape") {
            options.shape = phraseShapeNamed(*value);
            if (!options.shape) {
                error =
                    fill(tr("--shape needs random, agree or institution, not \"{1}\""), {*value});
                return std::nullopt;
            }
            expandOptionGiven = true;
        } else if (name == "--agree" || name == "--no-agree") {
            options.shape = name == "--agree" ? PhraseShape::Agree : PhraseShape::Random;
            expandOptionGiven = true;
        } else if (name == "--no-repeat" || name == "--repeat") {
            options.noRepeat = name == "--no-repeat";
            expandOptionGiven = true;
        } else if (name == "--chars") {
            options.wordChars = *value;
            harvestOptionGiven = true;
        } else if (name == "--lower" || name == "--no-lower") {
            options.lowerCase = name == "--lower";
            harvestOptionGiven = true;
        } else if (name == "--base-form" || name == "--no-base-form") {
            options.baseForm = name == "--base-form";
            cleanOptionGiven = true;
        } else if (name == "--content-only" || name == "--no-content-only") {
            options.contentOnly = name == "--content-only";
            cleanOptionGiven = true;
        } else if (name == "--any-file") {
            options.anyFile = true;
            anyFileGiven = true;
        } else {
            error = fill(tr("unknown option \"{1}\""), {name});
            return std::nullopt;
        }
    }

    if (help) {
        options.command = Command::Help;
        return options;
    }
    if (version) {
        options.command = Command::Version;
        return options;
    }
    if (!command) {
        error = tr("no command given");
        return std::nullopt;
    }
    options.command = *command;
    if (seedGiven && options.command != Command::Expand) {
        error = tr("--seed applies to expand only");
        return std::nullopt;
    }
    if (expandOptionGiven && options.command != Command::Expand) {
        error =
            tr("--count, --shape, --agree, --no-agree, --repeat and --no-repeat apply to expand "
               "only");
        return std::nullopt;
    }
    if (harvestOptionGiven && options.command != Command::Add &&
        options.command != Command::Harvest) {
        error = tr("--chars, --lower and --no-lower apply to add and harvest only");
        return std::nullopt;
    }
    if (cleanOptionGiven && options.command != Command::Harvest) {
        error = tr("--base-form, --no-base-form, --content-only and --no-content-only apply to "
                   "harvest only");
        return std::nullopt;
    }
    if (anyFileGiven && options.command != Command::Harvest) {
        error = tr("--any-file applies to harvest only");
        return std::nullopt;
    }
    if (options.command == Command::Undo) {
        if (!options.operands.empty()) {
            error = tr("undo takes no operands");
            return std::nullopt;
        }
        return options;
    }
    if (options.operands.empty()) {
        switch (options.command) {
        case Command::Expand:
            error = tr("expand needs at least one abbreviation");
            break;
        case Command::Add:
            error = tr("add needs at least one word");
            break;
        default:
            error = tr("harvest needs at least one file");
            break;
        }
        return std::nullopt;
    }
    return options;
}

} // namespace verbilon

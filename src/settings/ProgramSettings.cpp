/*
 * Connects the typed settings to the profile file. Reading takes the file's text once into a
 * Values object, whose get functions look names up in it and fall back to the caller's current
 * value. Writing goes the other way: store() turns a typed value into text, and write() groups
 * neighbouring values by section and hands each group to the file.
 */
#include "settings/ProgramSettings.h"

#include "text/Cp1251.h"

#include <utility>
#include <vector>

namespace verbilon {

namespace {

// Setting names are spelled in UTF-8 but the profile compares Windows-1251 bytes, so without this
// step the Russian names would not match.
std::string cp1251(std::string_view utf8) {
    return text::fromUtf8(utf8);
}

} // namespace

StoredValue store(const Setting<std::int32_t>& setting, std::int32_t value) {
    return {setting.section, setting.key, std::to_string(value)};
}

StoredValue store(const Setting<bool>& setting, bool value) {
    return {setting.section, setting.key, value ? "1" : "0"};
}

StoredValue store(const Setting<std::string>& setting, std::string value) {
    return {setting.section, setting.key, std::move(value)};
}

ProgramSettings::ProgramSettings(std::filesystem::path file) : m_file(std::move(file)) {}

ProgramSettings ProgramSettings::in(const std::filesystem::path& directory) {
    // A path built from char8_t text is read as UTF-8; plain char would be taken in the platform's
    // narrow encoding and could garble the Russian name.
    return ProgramSettings(directory / std::filesystem::path(std::u8string(
                                           settings::FileName.begin(), settings::FileName.end())));
}

std::int32_t ProgramSettings::Values::get(const Setting<std::int32_t>& setting,
                                          std::int32_t current) const {
    return m_profile.integer(cp1251(setting.section), cp1251(setting.key), current);
}

bool ProgramSettings::Values::get(const Setting<bool>& setting, bool current) const {
    return m_profile.integer(cp1251(setting.section), cp1251(setting.key), current ? 1 : 0) != 0;
}

std::string ProgramSettings::Values::get(const Setting<std::string>& setting,
                                         std::string_view current) const {
    return m_profile.value(cp1251(setting.section), cp1251(setting.key))
        .value_or(std::string(current));
}

// The result holds its own text, so a later write does not show in it; read again to see the
// change.
ProgramSettings::Values ProgramSettings::read() const {
    return Values(m_file.read());
}

std::optional<ProfileFailure>
ProgramSettings::write(std::initializer_list<StoredValue> values) const {
    std::optional<ProfileFailure> failure;
    const auto fail = [&failure](std::optional<ProfileFailure> reason) {
        if (!failure) {
            failure = std::move(reason);
        }
    };
    // Only neighbours form a run: sections A, A, B, A make three runs. A failed run does not stop
    // the later ones.
    for (auto run = values.begin(); run != values.end();) {
        const std::string section = cp1251(run->section);
        auto runEnd = run;
        std::vector<std::pair<std::string, std::string>> keyValues;
        std::vector<std::optional<ProfileFailure>> refusals;
        for (; runEnd != values.end() && runEnd->section == run->section; ++runEnd) {
            std::pair<std::string, std::string> keyValue{cp1251(runEnd->key), runEnd->text};
            // Each value is tested alone, so one refusal does not take its neighbours down with
            // it.
            refusals.push_back(ProfileFile::refusal(section, {keyValue}));
            if (!refusals.back()) {
                keyValues.push_back(std::move(keyValue));
            }
        }
        const std::optional<ProfileFailure> written =
            keyValues.empty() ? std::nullopt : m_file.write(section, keyValues);
        for (auto& refusal : refusals) {
            // A value that passed the test shares the outcome of its run's write. Going through
            // them in order means that if the first value failed in the write and the second was
            // refused, the write's reason is the one kept.
            fail(refusal ? std::move(refusal) : written);
        }
        run = runEnd;
    }
    return failure;
}

} // namespace verbilon

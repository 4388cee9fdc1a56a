/*
 * Builds phrases from a string of letters, one word per letter, and checks that the last letter
 * gives a noun and the earlier ones adjectives in its gender and number. The builder asks for a
 * letter and a role through a callback; the picker answers from a table of word lists and records
 * the request. Letters are written in UTF-8 and converted to Windows-1251, one byte per letter,
 * before the builder gets them. One test compares whole phrases, the other the recorded requests.
 */
#include "grammar/AgreeingPhrase.h"

#include "TablePicker.h"
#include "text/Cp1251.h"

#include <gtest/gtest.h>
#include <map>

namespace verbilon {
namespace {

using test::phrase;
using test::TablePicker;
using text::fromUtf8;
using text::toUtf8;

struct PhraseCase {
    const char* name;
    const char* letters;
    // Word lists by letter. A letter left out of the map has no file, as Ж in "НЖИ", and must
    // still hold its place in the phrase.
    std::map<std::string, std::vector<std::string>> files;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PhraseCase. Without it a failure would show the struct as raw bytes.
void PrintTo(const PhraseCase& c, std::ostream* os) {
    *os << c.name;
}

class AgreeingPhraseBuilds : public testing::TestWithParam<PhraseCase> {};

TEST_P(AgreeingPhraseBuilds, AdjectivesThatAgreeWithTheLastNoun) {
    const auto& c = GetParam();
    TablePicker picker(c.files);
    const auto words = AgreeingPhrase::build(
        fromUtf8(c.letters), [&](char letter, WordRole role) { return picker(letter, role); },
        test::grammar());
    EXPECT_EQ(phrase(words), c.expected);
}

// Words of the wrong role often stand before the right one, so a builder that ignored roles would
// fail. For "МВИ" the noun request passes over "и", "Иван" and "их" to "изба", whose feminine
// gender then makes "мёртвая" of "мёртвый" and "высокая" of "высокий".
INSTANTIATE_TEST_SUITE_P(
    Phrases, AgreeingPhraseBuilds,
    testing::Values(
        PhraseCase{"masculine",
                   "НИИ",
                   {{"Н", {"нос", "научный"}}, {"И", {"изящный", "институт"}}},
                   "научный изящный институт "},
        PhraseCase{"feminine",
                   "НИИ",
                   {{"Н", {"научный"}}, {"И", {"идея", "изящный"}}},
                   "научная изящная идея "},
        PhraseCase{"neuter",
                   "НИИ",
                   {{"Н", {"научный"}}, {"И", {"изделие", "изящный"}}},
                   "научное изящное изделие "},
        PhraseCase{"plural only", "ТС", {{"Т", {"тихий"}}, {"С", {"сани"}}}, "тихие сани "},
        PhraseCase{"mixed rules",
                   "БСХК",
                   {{"Б", {"большой"}}, {"С", {"синий"}}, {"Х", {"хороший"}}, {"К", {"книга"}}},
                   "большая синяя хорошая книга "},
        PhraseCase{"a word the grammar does not know takes no role",
                   "НЗ",
                   {{"Н", {"новый"}}, {"З", {"зюмбрость"}}},
                   "новый зюмбрость "},
        PhraseCase{"capitalised common words in small letters",
                   "НИ",
                   {{"Н", {"НАУЧНЫЙ"}}, {"И", {"Идея"}}},
                   "научная идея "},
        PhraseCase{"inflected forms put into the phrase's forms",
                   "НИ",
                   {{"Н", {"научного", "научный"}}, {"И", {"девушке", "идея"}}},
                   "научная девушка "},
        PhraseCase{"a plural form as the head in the singular; no lemma of another letter",
                   "ВЛ",
                   {{"В", {"высоких"}}, {"Л", {"людей", "лампам"}}},
                   "высокая лампа "},
        PhraseCase{"proper names, pronouns and function words take no role",
                   "МВИ",
                   {{"М", {"Москва", "мой", "мёртвый"}},
                    {"В", {"Вася", "все", "высокий"}},
                    {"И", {"и", "Иван", "их", "изба"}}},
                   "мёртвая высокая изба "},
        PhraseCase{"a letter without an adjective gives any word, unchanged",
                   "ЪИ",
                   {{"Ъ", {"ъ", "1917"}}, {"И", {"идея"}}},
                   "ъ идея "},
        PhraseCase{"a letter without a noun gives any word, and nothing agrees",
                   "НН",
                   {{"Н", {"научный", "научная"}}},
                   "научный научный "},
        PhraseCase{"a letter with no file gives nothing",
                   "НЖИ",
                   {{"Н", {"новый"}}, {"И", {"идея"}}},
                   "новая <none> идея "},
        PhraseCase{"one letter gives a noun", "И", {{"И", {"изящный", "идея"}}}, "идея "},
        PhraseCase{"English adjectives and a noun",
                   "HI",
                   {{"H", {"hat", "happy"}}, {"I", {"icy", "idea"}}},
                   "happy idea "},
        PhraseCase{"a Russian adjective before an English noun stays masculine",
                   "НI",
                   {{"Н", {"научный"}}, {"I", {"idea"}}},
                   "научный idea "},
        PhraseCase{"no letters", "", {}, ""}),
    [](const testing::TestParamInfo<PhraseCase>& testInfo) {
        // Test names can't hold the spaces and commas of the case names, so the index is used:
        // case0, case1 and so on. These numbers shift when a case is inserted; the readable name
        // comes from PrintTo.
        return "case" + std::to_string(testInfo.index);
    });

TEST(AgreeingPhrase, AsksForEachRoleInLetterOrderAndForAnyWordOnlyAfterARoleFoundNone) {
    TablePicker picker({{"Н", {"научный"}}, {"Ъ", {"ъ"}}, {"И", {"идея"}}});
    // The phrase itself is dropped. The lambda holds the picker by reference, so the recorded
    // calls can be read afterwards.
    AgreeingPhrase::build(
        fromUtf8("НЪИ"), [&](char letter, WordRole role) { return picker(letter, role); },
        test::grammar());
    const char n = fromUtf8("Н")[0];
    const char hard = fromUtf8("Ъ")[0];
    const char i = fromUtf8("И")[0];
    // Н finds "научный" at the first request. Ъ has no adjective, so a second request with Any
    // must follow at once, before the next letter. The last letter asks for a noun and, finding
    // "идея", needs no second request.
    const std::vector<std::pair<char, WordRole>> expected = {{n, WordRole::Adjective},
                                                             {hard, WordRole::Adjective},
                                                             {hard, WordRole::Any},
                                                             {i, WordRole::Noun}};
    EXPECT_EQ(picker.m_calls, expected);
}

} // namespace
} // namespace verbilon

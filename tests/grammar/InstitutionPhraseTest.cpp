/*
 * Builds names of institutions from letters: a head group in the nominative, then a group in the
 * genitive, as in "институт высоких температур". InstitutionPhrase::layout first turns the number
 * of letters and two draws into a plan of roles and numbers, and build then asks the picker for
 * words by that plan. Passing the draws as plain numbers makes the outcome repeatable. The first
 * test checks the plan alone, the second the finished phrases.
 */
#include "grammar/InstitutionPhrase.h"

#include "TablePicker.h"
#include "text/Cp1251.h"

#include <gtest/gtest.h>
#include <map>

namespace verbilon {
namespace {

using test::phrase;
using test::TablePicker;
using text::fromUtf8;

TEST(InstitutionPhrase, LaysOutTheGroupsByLength) {
    // Roles as A and N, the genitive group after a bar.
    const auto roles = [](const InstitutionPhrase::Layout& layout) {
        std::string result;
        for (std::size_t i = 0; i < layout.length; ++i) {
            // The head noun stands at index headAdjectives, so the genitive group starts one place
            // later. For three letters with one head adjective the bar comes before index 2,
            // giving "AN|N". With a single letter that index is never reached and no bar appears.
            result += i == layout.headAdjectives + 1 ? "|" : "";
            result += layout.roleAt(i) == WordRole::Noun ? "N" : "A";
        }
        return result;
    };
    // The first draw matters where the letters can't be split evenly: at three letters 0.1 puts
    // the adjective in the head group and 0.9 in the genitive group, and at five it places the
    // third adjective the same way. Four letters give "AN|AN" with either draw. The second draw
    // picks the number of the genitive group: 0.1 gives the plural, 0.9 the singular.
    EXPECT_EQ(roles(InstitutionPhrase::layout(1, 0.1, 0.1)), "N");
    EXPECT_EQ(roles(InstitutionPhrase::layout(2, 0.1, 0.1)), "N|N");
    EXPECT_EQ(roles(InstitutionPhrase::layout(3, 0.1, 0.1)), "AN|N");
    EXPECT_EQ(roles(InstitutionPhrase::layout(3, 0.9, 0.1)), "N|AN");
    EXPECT_EQ(roles(InstitutionPhrase::layout(4, 0.1, 0.1)), "AN|AN");
    EXPECT_EQ(roles(InstitutionPhrase::layout(4, 0.9, 0.1)), "AN|AN");
    EXPECT_EQ(roles(InstitutionPhrase::layout(5, 0.1, 0.1)), "AAN|AN");
    EXPECT_EQ(roles(InstitutionPhrase::layout(5, 0.9, 0.1)), "AN|AAN");
    EXPECT_EQ(roles(InstitutionPhrase::layout(6, 0.5, 0.1)), "AAN|AAN");
    EXPECT_TRUE(InstitutionPhrase::layout(4, 0.1, 0.1).genitivePlural);
    EXPECT_FALSE(InstitutionPhrase::layout(4, 0.1, 0.9).genitivePlural);
}

struct InstitutionCase {
    const char* name;
    const char* letters;
    double shapeDraw;
    double numberDraw;
    std::map<std::string, std::vector<std::string>> files;
    const char* expected;
};

void PrintTo(const InstitutionCase& c, std::ostream* os) {
    *os << c.name;
}

class InstitutionPhraseBuilds : public testing::TestWithParam<InstitutionCase> {};

TEST_P(InstitutionPhraseBuilds, HeadGroupAndGenitiveGroup) {
    const auto& c = GetParam();
    TablePicker picker(c.files);
    const std::string letters = fromUtf8(c.letters);
    // The length is taken after the conversion, when a letter is one byte. In UTF-8 "АН" would
    // count as four and get the wrong layout.
    const auto words = InstitutionPhrase::build(
        letters, InstitutionPhrase::layout(letters.size(), c.shapeDraw, c.numberDraw),
        [&](char letter, WordRole role) { return picker(letter, role); }, test::grammar());
    EXPECT_EQ(phrase(words), c.expected);
}

// For "ИВТ" the draws 0.9 and 0.1 give "N|AN" in the plural, so "высокий" and "температура" become
// "высоких температур" after the head. The groups agree separately: in "ГАМН" "главная" follows
// "академия" and "морского" follows "небо". A noun with one number overrides the draw, and its
// adjective goes with it: "ножницы" stays plural at 0.9 and "молоко" singular at 0.1. In "ИВК" К
// has no noun, so "красивый" is taken as any word and "высокий" has nothing to agree with.
INSTANTIATE_TEST_SUITE_P(
    Phrases, InstitutionPhraseBuilds,
    testing::Values(
        InstitutionCase{"NounAndGenitivePlural",
                        "АН",
                        0.1,
                        0.1,
                        {{"А", {"академия"}}, {"Н", {"наука"}}},
                        "академия наук "},
        InstitutionCase{"GenitiveGroupSingular",
                        "ИРЯ",
                        0.9,
                        0.9,
                        {{"И", {"институт"}}, {"Р", {"русский"}}, {"Я", {"язык"}}},
                        "институт русского языка "},
        InstitutionCase{"GenitiveGroupPlural",
                        "ИВТ",
                        0.9,
                        0.1,
                        {{"И", {"институт"}}, {"В", {"высокий"}}, {"Т", {"температура"}}},
                        "институт высоких температур "},
        InstitutionCase{
            "BothGroups",
            "ВИЛС",
            0.5,
            0.1,
            {{"В", {"всероссийский"}}, {"И", {"институт"}}, {"Л", {"лёгкий"}}, {"С", {"сплав"}}},
            "всероссийский институт лёгких сплавов "},
        InstitutionCase{
            "FeminineHeadAndNeuterGenitive",
            "ГАМН",
            0.5,
            0.9,
            {{"Г", {"главный"}}, {"А", {"академия"}}, {"М", {"морской"}}, {"Н", {"небо"}}},
            "главная академия морского неба "},
        InstitutionCase{"PluralOnlyNounsKeepTheirNumber",
                        "ЗСН",
                        0.9,
                        0.9,
                        {{"З", {"завод"}}, {"С", {"синий"}}, {"Н", {"ножницы"}}},
                        "завод синих ножниц "},
        InstitutionCase{"MasculineNounInA",
                        "СЮП",
                        0.1,
                        0.9,
                        {{"С", {"смелый"}}, {"Ю", {"юнга"}}, {"П", {"порт"}}},
                        "смелый юнга порта "},
        InstitutionCase{"InflectedFormsTakeTheirGroupsForms",
                        "ДНВ",
                        0.9,
                        0.1,
                        {{"Д", {"девушке"}}, {"Н", {"научного"}}, {"В", {"вопросом"}}},
                        "девушка научных вопросов "},
        InstitutionCase{"SingularOnlyNounsKeepTheirNumber",
                        "ИСМ",
                        0.9,
                        0.1,
                        {{"И", {"институт"}}, {"С", {"свежий"}}, {"М", {"молоко"}}},
                        "институт свежего молока "},
        InstitutionCase{"LetterWithoutANounLeavesItsGroupInTheNominative",
                        "ИВК",
                        0.9,
                        0.1,
                        {{"И", {"институт"}}, {"В", {"высокий"}}, {"К", {"красивый"}}},
                        "институт высокий красивый "}));

} // namespace
} // namespace verbilon

/*
 * Puts nouns into the genitive singular and plural and tells which nouns have one number only. A
 * noun is first classified by the Lexicon, and the class goes into Declension together with the
 * word. Nouns the lexicon knows can have irregular forms; invented words built on "зюмбр" show
 * what is done from the ending alone.
 */
#include "grammar/Declension.h"

#include "grammar/Lexicon.h"
#include "text/Cp1251.h"

#include <gtest/gtest.h>

namespace verbilon {
namespace {

using text::fromUtf8;
using text::toUtf8;

struct GenitiveCase {
    const char* noun;
    const char* singular;
    const char* plural;
};

void PrintTo(const GenitiveCase& c, std::ostream* os) {
    *os << c.noun;
}

class DeclensionGenitive : public testing::TestWithParam<GenitiveCase> {};

TEST_P(DeclensionGenitive, InBothNumbers) {
    const auto& c = GetParam();
    const std::string noun = fromUtf8(c.noun);
    // The class belongs to this very word, so both come from the same converted string. The bool
    // passed below asks for the plural when true.
    const WordClass nounClass = Lexicon::classify(noun);
    EXPECT_EQ(toUtf8(Declension::genitive(noun, nounClass, false)), c.singular);
    EXPECT_EQ(toUtf8(Declension::genitive(noun, nounClass, true)), c.plural);
}

// Forms that an ending rule alone would miss: "день" loses a vowel in "дня", "окно" gains one in
// "окон", "время" grows its stem in "времени", "столовая" declines like an adjective and "кофе"
// not at all.
INSTANTIATE_TEST_SUITE_P(
    KnownNouns, DeclensionGenitive,
    testing::Values(
        GenitiveCase{"стол", "стола", "столов"}, GenitiveCase{"книга", "книги", "книг"},
        GenitiveCase{"окно", "окна", "окон"}, GenitiveCase{"день", "дня", "дней"},
        GenitiveCase{"время", "времени", "времён"}, GenitiveCase{"путь", "пути", "путей"},
        GenitiveCase{"мать", "матери", "матерей"}, GenitiveCase{"юнга", "юнги", "юнг"},
        GenitiveCase{"домище", "домища", "домищ"}, GenitiveCase{"столовая", "столовой", "столовых"},
        GenitiveCase{"леший", "лешего", "леших"}, GenitiveCase{"кофе", "кофе", "кофе"},
        GenitiveCase{"пальто", "пальто", "пальто"},
        // One number only: that one.
        GenitiveCase{"сани", "саней", "саней"}, GenitiveCase{"молоко", "молока", "молока"},
        // A capital stays a capital.
        GenitiveCase{"Книга", "Книги", "Книг"},
        GenitiveCase{"ТЕМПЕРАТУРА", "ТЕМПЕРАТУРЫ", "ТЕМПЕРАТУР"}));

// An ending rule adds no vowel between consonants, so "зюмбрка" gives "зюмбрк". "зюмбры" is taken
// for a plural and gives "зюмбров" in both columns. "зюмбру" fits no rule and stays as it is.
INSTANTIATE_TEST_SUITE_P(UnknownNounsByEnding, DeclensionGenitive,
                         testing::Values(GenitiveCase{"зюмбр", "зюмбра", "зюмбров"},
                                         GenitiveCase{"зюмбрай", "зюмбрая", "зюмбраев"},
                                         GenitiveCase{"зюмбрач", "зюмбрача", "зюмбрачей"},
                                         GenitiveCase{"зюмбра", "зюмбры", "зюмбр"},
                                         GenitiveCase{"зюмбрка", "зюмбрки", "зюмбрк"},
                                         GenitiveCase{"зюмбрия", "зюмбрии", "зюмбрий"},
                                         GenitiveCase{"зюмбрость", "зюмбрости", "зюмбростей"},
                                         GenitiveCase{"зюмбро", "зюмбра", "зюмбр"},
                                         GenitiveCase{"зюмбрение", "зюмбрения", "зюмбрений"},
                                         GenitiveCase{"зюмбремя", "зюмбремени", "зюмбремён"},
                                         GenitiveCase{"зюмбры", "зюмбров", "зюмбров"},
                                         GenitiveCase{"зюмбру", "зюмбру", "зюмбру"}));

TEST(Declension, TellsTheNumberOfNounsThatHaveOnlyOne) {
    const auto number = [](const char* noun) {
        const std::string word = fromUtf8(noun);
        return Declension::number(word, Lexicon::classify(word));
    };
    // The answer has three states: true for plural only, false for singular only, and no value for
    // a noun with both numbers or an unknown one. A caller must tell false from no value.
    EXPECT_EQ(number("сани"), true);
    EXPECT_EQ(number("недра"), true);
    EXPECT_EQ(number("молоко"), false);
    EXPECT_EQ(number("стол"), std::nullopt);
    EXPECT_EQ(number("зюмбр"), std::nullopt);
}

} // namespace
} // namespace verbilon

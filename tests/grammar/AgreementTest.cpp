/*
 * Turns the masculine nominative of a Russian adjective into its other genders, the plural and the
 * genitive, and compares the spelling. Agreement::inflect gets just the word, a gender and, for
 * the genitive, a case; no dictionary reading is passed in, unlike the adjective forms made
 * through Grammar. The nominative tables go through one parameterised test, split into ending
 * rules, letter case and words that must come back unchanged. The genitive has its own test, which
 * checks four forms of one adjective per row.
 */
#include "grammar/Agreement.h"

#include "text/Cp1251.h"

#include <gtest/gtest.h>

namespace verbilon {
namespace {

using text::fromUtf8;
using text::toUtf8;

struct InflectionCase {
    const char* adjective;
    Gender gender;
    const char* expected;
};

void PrintTo(const InflectionCase& c, std::ostream* os) {
    // Indexed by the enumerator's value, so the order must follow that of Gender, with masculine
    // at 0 and plural at 3. A gender added to the enum needs a name here too.
    static const char* const names[] = {"masculine", "feminine", "neuter", "plural"};
    *os << c.adjective << " (" << names[static_cast<int>(c.gender)] << ")";
}

class AgreementInflects : public testing::TestWithParam<InflectionCase> {};

TEST_P(AgreementInflects, ToTheNounsGenderAndNumber) {
    const auto& c = GetParam();
    // The rules work on Windows-1251 bytes. The result is turned back into UTF-8 so that it can be
    // compared with the literal and read in a failure message.
    EXPECT_EQ(toUtf8(Agreement::inflect(fromUtf8(c.adjective), c.gender)), c.expected);
}

// The last two letters alone don't settle the form: "синий", "строгий" and "лисий" all end in -ий
// but give "синяя", "строгая" and "лисья". The letter before the ending matters, and the
// possessives have to be known as words. After ж, ш, щ, ч and ц the neuter also depends on the
// stress: stressed "большой" gives "большое", unstressed "хороший" gives "хорошее". Dropping a row
// can therefore leave a whole rule unchecked.
INSTANTIATE_TEST_SUITE_P(EveryEndingRule, AgreementInflects,
                         testing::Values(
                             // Hard -ый.
                             InflectionCase{"научный", Gender::Masculine, "научный"},
                             InflectionCase{"научный", Gender::Feminine, "научная"},
                             InflectionCase{"научный", Gender::Neuter, "научное"},
                             InflectionCase{"научный", Gender::Plural, "научные"},
                             // Hard stressed -ой.
                             InflectionCase{"молодой", Gender::Feminine, "молодая"},
                             InflectionCase{"молодой", Gender::Neuter, "молодое"},
                             InflectionCase{"молодой", Gender::Plural, "молодые"},
                             // Soft -ий.
                             InflectionCase{"синий", Gender::Masculine, "синий"},
                             InflectionCase{"синий", Gender::Feminine, "синяя"},
                             InflectionCase{"синий", Gender::Neuter, "синее"},
                             InflectionCase{"синий", Gender::Plural, "синие"},
                             // After г, к, х, with -ий and with -ой.
                             InflectionCase{"строгий", Gender::Feminine, "строгая"},
                             InflectionCase{"строгий", Gender::Neuter, "строгое"},
                             InflectionCase{"строгий", Gender::Plural, "строгие"},
                             InflectionCase{"тихий", Gender::Neuter, "тихое"},
                             InflectionCase{"крепкий", Gender::Plural, "крепкие"},
                             InflectionCase{"дорогой", Gender::Feminine, "дорогая"},
                             InflectionCase{"дорогой", Gender::Neuter, "дорогое"},
                             InflectionCase{"дорогой", Gender::Plural, "дорогие"},
                             // After ж, ш, щ, ч: stressed -ой and unstressed -ий.
                             InflectionCase{"большой", Gender::Feminine, "большая"},
                             InflectionCase{"большой", Gender::Neuter, "большое"},
                             InflectionCase{"большой", Gender::Plural, "большие"},
                             InflectionCase{"хороший", Gender::Feminine, "хорошая"},
                             InflectionCase{"хороший", Gender::Neuter, "хорошее"},
                             InflectionCase{"хороший", Gender::Plural, "хорошие"},
                             InflectionCase{"горячий", Gender::Neuter, "горячее"},
                             InflectionCase{"свежий", Gender::Feminine, "свежая"},
                             InflectionCase{"общий", Gender::Plural, "общие"},
                             // After ц.
                             InflectionCase{"куцый", Gender::Feminine, "куцая"},
                             InflectionCase{"куцый", Gender::Neuter, "куцее"},
                             InflectionCase{"куцый", Gender::Plural, "куцые"},
                             // Possessive -ий of the lexicon.
                             InflectionCase{"лисий", Gender::Feminine, "лисья"},
                             InflectionCase{"лисий", Gender::Neuter, "лисье"},
                             InflectionCase{"третий", Gender::Plural, "третьи"}));

// The new ending takes the letter case of the old one, not that of the first letter: "Научный"
// gives "Научная" with a small ending, "НАУЧНЫЙ" gives "НАУЧНОЕ". The possessive and the -ой rules
// have rows here as well, since they replace the ending in their own way.
INSTANTIATE_TEST_SUITE_P(KeepsTheCase, AgreementInflects,
                         testing::Values(InflectionCase{"Научный", Gender::Feminine, "Научная"},
                                         InflectionCase{"НАУЧНЫЙ", Gender::Neuter, "НАУЧНОЕ"},
                                         InflectionCase{"СИНИЙ", Gender::Feminine, "СИНЯЯ"},
                                         InflectionCase{"Лисий", Gender::Plural, "Лисьи"},
                                         InflectionCase{"Большой", Gender::Plural, "Большие"}));

// What isn't a masculine nominative adjective comes back as it was: a noun, a form already
// inflected, a Latin word. "ой" is an ending with no stem before it, and the empty string has no
// ending to look at, so both guard the length checks.
INSTANTIATE_TEST_SUITE_P(LeavesOtherWordsAlone, AgreementInflects,
                         testing::Values(InflectionCase{"кот", Gender::Feminine, "кот"},
                                         InflectionCase{"научная", Gender::Neuter, "научная"},
                                         InflectionCase{"ой", Gender::Feminine, "ой"},
                                         InflectionCase{"blue", Gender::Feminine, "blue"},
                                         InflectionCase{"", Gender::Plural, ""}));

struct GenitiveCase {
    const char* adjective;
    // Serves the neuter as well, as the two genders share their genitive in Russian.
    const char* masculine;
    const char* feminine;
    const char* plural;
};

void PrintTo(const GenitiveCase& c, std::ostream* os) {
    *os << c.adjective;
}

class AgreementGenitive : public testing::TestWithParam<GenitiveCase> {};

TEST_P(AgreementGenitive, InEveryGenderAndThePlural) {
    const auto& c = GetParam();
    const std::string adjective = fromUtf8(c.adjective);
    // Fixes the genitive and the adjective, leaving the gender as the one thing that varies
    // between the checks below.
    const auto genitive = [&](Gender gender) {
        return toUtf8(Agreement::inflect(adjective, gender, Case::Genitive));
    };
    EXPECT_EQ(genitive(Gender::Masculine), c.masculine);
    EXPECT_EQ(genitive(Gender::Neuter), c.masculine);
    EXPECT_EQ(genitive(Gender::Feminine), c.feminine);
    EXPECT_EQ(genitive(Gender::Plural), c.plural);
}

// The genitive follows the same split of stems. Hard "научный" gives "научного", soft "синий"
// gives "синего", and "лисий" keeps a soft sign in each form, as in "лисьего". "куцый" mixes both:
// "куцего" and "куцей", but "куцых". For "молодой" the feminine genitive is spelled like the word
// passed in, so the masculine and plural columns are the ones that show a change. "кот" must stay
// unchanged in the genitive too.
INSTANTIATE_TEST_SUITE_P(EveryEndingRule, AgreementGenitive,
                         testing::Values(GenitiveCase{"научный", "научного", "научной", "научных"},
                                         GenitiveCase{"молодой", "молодого", "молодой", "молодых"},
                                         GenitiveCase{"синий", "синего", "синей", "синих"},
                                         GenitiveCase{"строгий", "строгого", "строгой", "строгих"},
                                         GenitiveCase{"дорогой", "дорогого", "дорогой", "дорогих"},
                                         GenitiveCase{"большой", "большого", "большой", "больших"},
                                         GenitiveCase{"горячий", "горячего", "горячей", "горячих"},
                                         GenitiveCase{"куцый", "куцего", "куцей", "куцых"},
                                         GenitiveCase{"лисий", "лисьего", "лисьей", "лисьих"},
                                         GenitiveCase{"Русский", "Русского", "Русской", "Русских"},
                                         GenitiveCase{"кот", "кот", "кот", "кот"}));

} // namespace
} // namespace verbilon

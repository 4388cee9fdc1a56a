/*
 * Checks how words are sorted into adjectives, nouns, both or neither, with a gender for nouns and
 * a flag telling listed words from guessed ones. Five tables of cases feed one parameterized test,
 * which converts a word from UTF-8 to Windows-1251, classifies it once and compares the flags. Two
 * plain tests then look up spellings directly and probe both ends of the word list. The tests
 * share no state, so a new case is one more row in the table it belongs to.
 */
#include "grammar/Lexicon.h"

#include "text/Cp1251.h"

#include <gtest/gtest.h>

namespace verbilon {
namespace {

using text::fromUtf8;

// Folds the two independent flags of a result into one column of the table: Both expects the
// adjective and the noun flag set together, Neither expects both clear.
enum class Kind { Neither, Adjective, Noun, Both };

// One row of a table. The last two fields have defaults, so a row that stops after its kind
// expects a masculine gender if it is a noun, and a known word.
struct ClassCase {
    const char* word;
    Kind kind;
    Gender gender = Gender::Masculine; // checked for nouns only
    // Not compared for Kind::Neither, so those rows leave it at true without claiming anything.
    bool known = true;
};

// GoogleTest finds this by the argument's namespace and prints the word when a case fails, instead
// of the raw bytes of the struct.
void PrintTo(const ClassCase& c, std::ostream* os) {
    *os << c.word;
}

class LexiconClassifies : public testing::TestWithParam<ClassCase> {};

TEST_P(LexiconClassifies, TheWord) {
    const auto& c = GetParam();
    const WordClass found = Lexicon::classify(fromUtf8(c.word));
    EXPECT_EQ(found.adjective, c.kind == Kind::Adjective || c.kind == Kind::Both);
    EXPECT_EQ(found.noun, c.kind == Kind::Noun || c.kind == Kind::Both);
    // Gender is compared when the result and the row agree on a noun. If they disagree, the check
    // above has already failed, and a second failure about gender would only blur it.
    if (found.noun && (c.kind == Kind::Noun || c.kind == Kind::Both)) {
        // The casts make a failure print two plain numbers.
        EXPECT_EQ(static_cast<int>(found.gender), static_cast<int>(c.gender));
    }
    // A word that is neither says nothing about being known: "научного" and "зюмброго" both keep
    // the default true in their rows, and neither is checked for it.
    if (c.kind != Kind::Neither) {
        EXPECT_EQ(found.known, c.known);
    }
}

// These rows expect known words. Several show that the ending alone cannot settle the gender:
// "ночь" is feminine and "конь" masculine, while "папа" and "мужчина" are masculine in spite of
// their last letter. "Научный" and "ИДЕЯ" expect capitals to make no difference.
INSTANTIATE_TEST_SUITE_P(
    KnownWords, LexiconClassifies,
    testing::Values(ClassCase{"институт", Kind::Noun, Gender::Masculine},
                    ClassCase{"идея", Kind::Noun, Gender::Feminine},
                    ClassCase{"изделие", Kind::Noun, Gender::Neuter},
                    ClassCase{"окно", Kind::Noun, Gender::Neuter},
                    ClassCase{"ночь", Kind::Noun, Gender::Feminine},
                    ClassCase{"радость", Kind::Noun, Gender::Feminine},
                    ClassCase{"конь", Kind::Noun, Gender::Masculine},
                    ClassCase{"учитель", Kind::Noun, Gender::Masculine},
                    ClassCase{"герой", Kind::Noun, Gender::Masculine},
                    ClassCase{"папа", Kind::Noun, Gender::Masculine},
                    ClassCase{"мужчина", Kind::Noun, Gender::Masculine},
                    ClassCase{"научный", Kind::Adjective}, ClassCase{"синий", Kind::Adjective},
                    ClassCase{"большой", Kind::Adjective}, ClassCase{"лисий", Kind::Adjective},
                    ClassCase{"Научный", Kind::Adjective},
                    ClassCase{"ИДЕЯ", Kind::Noun, Gender::Feminine},
                    ClassCase{"Москва", Kind::Noun, Gender::Feminine},
                    ClassCase{"idea", Kind::Noun}, ClassCase{"happy", Kind::Adjective},
                    ClassCase{"blue", Kind::Both}));

// Words whose ending would mislead a guess. "кофе" and "домище" are masculine but "пальто" is
// neuter; "путь" is a masculine noun but "пять" is neither; "лапшой" ends like the adjective
// "большой" and is still neither.
INSTANTIATE_TEST_SUITE_P(
    GendersOfTheGrammar, LexiconClassifies,
    testing::Values(ClassCase{"юнга", Kind::Noun, Gender::Masculine},
                    ClassCase{"повеса", Kind::Noun, Gender::Masculine},
                    ClassCase{"раджа", Kind::Noun, Gender::Masculine},
                    ClassCase{"батя", Kind::Noun, Gender::Masculine},
                    ClassCase{"домище", Kind::Noun, Gender::Masculine},
                    ClassCase{"кофе", Kind::Noun, Gender::Masculine},
                    ClassCase{"пальто", Kind::Noun, Gender::Neuter},
                    ClassCase{"время", Kind::Noun, Gender::Neuter},
                    ClassCase{"путь", Kind::Noun, Gender::Masculine},
                    // Common gender agrees as masculine.
                    ClassCase{"сирота", Kind::Noun, Gender::Masculine},
                    ClassCase{"недра", Kind::Noun, Gender::Plural},
                    // Adjectives that serve as nouns are nouns.
                    ClassCase{"леший", Kind::Noun, Gender::Masculine},
                    ClassCase{"зодчий", Kind::Noun, Gender::Masculine},
                    ClassCase{"столовая", Kind::Noun, Gender::Feminine},
                    ClassCase{"мороженое", Kind::Noun, Gender::Neuter},
                    // Forms, pronouns, numerals and pronominal adjectives are neither.
                    ClassCase{"лапшой", Kind::Neither}, ClassCase{"мной", Kind::Neither},
                    ClassCase{"пять", Kind::Neither}, ClassCase{"какой", Kind::Neither},
                    ClassCase{"данный", Kind::Neither}, ClassCase{"который", Kind::Neither}));

// Nouns without a singular take Gender::Plural as their gender and count as known, unlike the
// plural forms such as "институты" in the next table.
INSTANTIATE_TEST_SUITE_P(PluralOnly, LexiconClassifies,
                         testing::Values(ClassCase{"сани", Kind::Noun, Gender::Plural},
                                         ClassCase{"ножницы", Kind::Noun, Gender::Plural},
                                         ClassCase{"брюки", Kind::Noun, Gender::Plural},
                                         ClassCase{"ворота", Kind::Noun, Gender::Plural},
                                         ClassCase{"Деньги", Kind::Noun, Gender::Plural}));

// An inflected form must not pass for an unknown word and be guessed by its ending: "института"
// would then look like a feminine noun, as "зюмбра" does. Nominative plurals are accepted as
// plural nouns, but with known false.
INSTANTIATE_TEST_SUITE_P(
    InflectedForms, LexiconClassifies,
    testing::Values(ClassCase{"научного", Kind::Neither}, ClassCase{"научным", Kind::Neither},
                    ClassCase{"научная", Kind::Neither}, ClassCase{"институтам", Kind::Neither},
                    ClassCase{"института", Kind::Neither}, ClassCase{"идеей", Kind::Neither},
                    ClassCase{"Институтом", Kind::Neither},
                    // Verbs, their forms and function words are neither.
                    ClassCase{"работали", Kind::Neither}, ClassCase{"когда", Kind::Neither},
                    ClassCase{"Москвой", Kind::Neither},
                    // A noun's nominative plural still serves as a plural noun.
                    ClassCase{"институты", Kind::Noun, Gender::Plural, false},
                    ClassCase{"идеи", Kind::Noun, Gender::Plural, false},
                    ClassCase{"окна", Kind::Noun, Gender::Plural, false}));

// An invented stem takes one ending after another, so the result can rest on nothing but the
// ending. Longer endings beat shorter ones: "зюмбря" is feminine but "зюмбремя" neuter, and
// "зюмбрый" is an adjective but "зюмбрай" a masculine noun. Digits, an empty word and a word with
// a punctuation mark are neither.
INSTANTIATE_TEST_SUITE_P(
    UnknownWordsByEnding, LexiconClassifies,
    testing::Values(ClassCase{"зюмбра", Kind::Noun, Gender::Feminine, false},
                    ClassCase{"зюмбря", Kind::Noun, Gender::Feminine, false},
                    ClassCase{"зюмбро", Kind::Noun, Gender::Neuter, false},
                    ClassCase{"зюмбре", Kind::Noun, Gender::Neuter, false},
                    ClassCase{"зюмбремя", Kind::Noun, Gender::Neuter, false},
                    ClassCase{"зюмбр", Kind::Noun, Gender::Masculine, false},
                    ClassCase{"зюмбрай", Kind::Noun, Gender::Masculine, false},
                    ClassCase{"зюмбрость", Kind::Noun, Gender::Feminine, false},
                    ClassCase{"зюмбресть", Kind::Noun, Gender::Feminine, false},
                    ClassCase{"зюмбритель", Kind::Noun, Gender::Masculine, false},
                    ClassCase{"зюмбры", Kind::Noun, Gender::Plural, false},
                    ClassCase{"зюмбрый", Kind::Adjective, Gender::Masculine, false},
                    ClassCase{"Зюмбрский", Kind::Adjective, Gender::Masculine, false},
                    ClassCase{"зюмброго", Kind::Neither}, ClassCase{"зюмбрами", Kind::Neither},
                    ClassCase{"zumbrous", Kind::Both, Gender::Masculine, false},
                    ClassCase{"zumbr", Kind::Noun, Gender::Masculine, false},
                    ClassCase{"1917", Kind::Neither}, ClassCase{"", Kind::Neither},
                    ClassCase{"зюм!", Kind::Neither}));

// Unlike classify, which accepts "Научный", find expects small letters, so a caller has to lower
// the word first. The spellings one letter short and one letter long show that a match on a shared
// beginning is not enough.
TEST(Lexicon, FindsOnlyWordsInSmallLetters) {
    EXPECT_TRUE(Lexicon::find(fromUtf8("институт")));
    EXPECT_FALSE(Lexicon::find(fromUtf8("Институт")));
    EXPECT_FALSE(Lexicon::find(fromUtf8("институ")));
    EXPECT_FALSE(Lexicon::find(fromUtf8("институтт")));
}

// Probes the edges of the search: the empty word sorts before any other, and four bytes of the
// highest value sort after ordinary text. A search that stepped past either end of its table would
// show here.
TEST(Lexicon, FindsNothingBeforeItsFirstOrAfterItsLastRecord) {
    EXPECT_FALSE(Lexicon::find(""));
    EXPECT_FALSE(Lexicon::find("\x01"));
    EXPECT_FALSE(Lexicon::find("\xFF\xFF\xFF\xFF"));
}

} // namespace
} // namespace verbilon

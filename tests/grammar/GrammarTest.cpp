/*
 * Reads words against the morphology's dictionary, finds the roles they can take and puts them
 * into the forms a phrase needs. Grammar::reading gives a reading for a word and a role, or
 * nothing; the word and that reading then go together into adjective, headNoun or noun. Words in
 * any inflected form are accepted and come out in small letters. Further tests open damaged copies
 * of the data files and query the morphology directly for lemmas, tags and the order of parses.
 */
#include "grammar/Grammar.h"

#include "support/TempFolder.h"
#include "support/TestGrammar.h"
#include "text/Cp1251.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace verbilon {
namespace {

namespace fs = std::filesystem;
using test::grammar;
using text::fromUtf8;
using text::toUtf8;

// Both is for words that fit either role, such as "столовая" and "blue"; the role asked for then
// decides how the word is read.
enum class Kind { Neither, Noun, Adjective, Both };

struct ReadingCase {
    const char* word;
    Kind kind;
    // Left at its default in rows where it isn't compared: for words with no noun reading and for
    // noun readings that carry no parse.
    Gender gender = Gender::Masculine; // a noun's
};

void PrintTo(const ReadingCase& c, std::ostream* os) {
    *os << c.word;
}

class GrammarReads : public testing::TestWithParam<ReadingCase> {};

TEST_P(GrammarReads, TheRolesAWordCanTake) {
    const auto& c = GetParam();
    const std::string word = fromUtf8(c.word);
    const auto noun = grammar().reading(word, WordRole::Noun);
    const bool adjective = grammar().fits(word, WordRole::Adjective);
    EXPECT_EQ(noun.has_value(), c.kind == Kind::Noun || c.kind == Kind::Both);
    EXPECT_EQ(adjective, c.kind == Kind::Adjective || c.kind == Kind::Both);
    // The gender is taken from the parse, and a reading may come without one. The first test also
    // keeps the optional from being read when empty.
    if (noun && noun->parse) {
        EXPECT_EQ(Grammar::headGender(*noun), c.gender);
    }
}

// The gender comes from the dictionary and not from the ending: "папа" and "юнга" are masculine in
// spite of their -а, "ночь" is feminine while "учитель" is masculine. Nouns without a singular,
// such as "сани", count as Plural, which takes the place of a gender in agreement.
INSTANTIATE_TEST_SUITE_P(
    Lemmas, GrammarReads,
    testing::Values(
        ReadingCase{"институт", Kind::Noun}, ReadingCase{"идея", Kind::Noun, Gender::Feminine},
        ReadingCase{"изделие", Kind::Noun, Gender::Neuter},
        ReadingCase{"ночь", Kind::Noun, Gender::Feminine}, ReadingCase{"учитель", Kind::Noun},
        ReadingCase{"папа", Kind::Noun}, ReadingCase{"юнга", Kind::Noun},
        ReadingCase{"кофе", Kind::Noun}, ReadingCase{"время", Kind::Noun, Gender::Neuter},
        ReadingCase{"сирота", Kind::Noun, Gender::Feminine},
        ReadingCase{"сани", Kind::Noun, Gender::Plural},
        ReadingCase{"ножницы", Kind::Noun, Gender::Plural},
        ReadingCase{"столовая", Kind::Both, Gender::Feminine},
        ReadingCase{"научный", Kind::Adjective}, ReadingCase{"лисий", Kind::Adjective},
        ReadingCase{"Научный", Kind::Adjective}, ReadingCase{"ИДЕЯ", Kind::Noun, Gender::Feminine},
        ReadingCase{"idea", Kind::Noun}, ReadingCase{"happy", Kind::Adjective},
        ReadingCase{"blue", Kind::Both}));

// "девушке" is accepted because its lemma "девушка" keeps the Д. "людей" belongs to "человек", so
// a phrase built for Л would end up with a word in Ч.
INSTANTIATE_TEST_SUITE_P(
    InflectedForms, GrammarReads,
    testing::Values(ReadingCase{"девушке", Kind::Noun, Gender::Feminine},
                    ReadingCase{"институтам", Kind::Noun}, ReadingCase{"научного", Kind::Adjective},
                    ReadingCase{"высоких", Kind::Adjective},
                    ReadingCase{"Идеей", Kind::Noun, Gender::Feminine},
                    // A form whose lemma begins with another letter would leave the letter.
                    ReadingCase{"людей", Kind::Neither}, ReadingCase{"лучший", Kind::Neither}));

// Proper names, pronouns, numerals, function words, verbs, unknown words, digits and the empty
// string. "какой", "который" and "третий" look like adjectives by their endings and still must be
// turned down, so the ending can't be what decides.
INSTANTIATE_TEST_SUITE_P(
    NoRole, GrammarReads,
    testing::Values(ReadingCase{"Москва", Kind::Neither}, ReadingCase{"Иван", Kind::Neither},
                    ReadingCase{"мной", Kind::Neither}, ReadingCase{"пять", Kind::Neither},
                    ReadingCase{"какой", Kind::Neither}, ReadingCase{"который", Kind::Neither},
                    ReadingCase{"третий", Kind::Neither}, ReadingCase{"и", Kind::Neither},
                    ReadingCase{"в", Kind::Neither}, ReadingCase{"когда", Kind::Neither},
                    ReadingCase{"работали", Kind::Neither}, ReadingCase{"зюмбрость", Kind::Neither},
                    ReadingCase{"1917", Kind::Neither}, ReadingCase{"", Kind::Neither}));

struct AdjectiveCase {
    const char* adjective;
    Gender gender;
    Case wordCase;
    const char* expected;
};

void PrintTo(const AdjectiveCase& c, std::ostream* os) {
    *os << c.adjective << " " << static_cast<int>(c.gender) << " " << static_cast<int>(c.wordCase);
}

class GrammarAdjective : public testing::TestWithParam<AdjectiveCase> {};

TEST_P(GrammarAdjective, AgreesInGenderNumberAndCase) {
    const auto& c = GetParam();
    const std::string word = fromUtf8(c.adjective);
    const auto reading = grammar().reading(word, WordRole::Adjective);
    // Must be an ASSERT: the reading is dereferenced on the next line, and an EXPECT would carry
    // on with an empty one.
    ASSERT_TRUE(reading);
    EXPECT_EQ(toUtf8(grammar().adjective(word, *reading, c.gender, c.wordCase)), c.expected);
}

constexpr Case Nom = Case::Nominative;
constexpr Case Gen = Case::Genitive;

// The starting form doesn't matter: "научных", a genitive plural, gives "научная" when the
// feminine nominative is asked for. Capitals are lost here, so "Русский" gives "русской", while
// Agreement::inflect keeps them and gives "Русской".
INSTANTIATE_TEST_SUITE_P(
    EveryKindOfEnding, GrammarAdjective,
    testing::Values(AdjectiveCase{"научный", Gender::Feminine, Nom, "научная"},
                    AdjectiveCase{"научный", Gender::Neuter, Nom, "научное"},
                    AdjectiveCase{"научный", Gender::Plural, Nom, "научные"},
                    AdjectiveCase{"молодой", Gender::Feminine, Nom, "молодая"},
                    AdjectiveCase{"синий", Gender::Feminine, Nom, "синяя"},
                    AdjectiveCase{"синий", Gender::Neuter, Nom, "синее"},
                    AdjectiveCase{"строгий", Gender::Plural, Nom, "строгие"},
                    AdjectiveCase{"дорогой", Gender::Plural, Nom, "дорогие"},
                    AdjectiveCase{"большой", Gender::Feminine, Nom, "большая"},
                    AdjectiveCase{"хороший", Gender::Neuter, Nom, "хорошее"},
                    AdjectiveCase{"куцый", Gender::Neuter, Nom, "куцее"},
                    AdjectiveCase{"лисий", Gender::Feminine, Nom, "лисья"},
                    AdjectiveCase{"лисий", Gender::Neuter, Nom, "лисье"},
                    AdjectiveCase{"научный", Gender::Masculine, Gen, "научного"},
                    AdjectiveCase{"синий", Gender::Feminine, Gen, "синей"},
                    AdjectiveCase{"горячий", Gender::Plural, Gen, "горячих"},
                    AdjectiveCase{"лисий", Gender::Neuter, Gen, "лисьего"},
                    // From any form, in small letters.
                    AdjectiveCase{"научных", Gender::Feminine, Nom, "научная"},
                    AdjectiveCase{"НАУЧНОМУ", Gender::Neuter, Nom, "научное"},
                    AdjectiveCase{"Русский", Gender::Feminine, Gen, "русской"}));

struct NounCase {
    const char* noun;
    // The form of a phrase's head: the nominative singular, or the plural for a noun that has no
    // singular, such as "сани".
    const char* nominative;
    const char* genitiveSingular;
    const char* genitivePlural;
};

void PrintTo(const NounCase& c, std::ostream* os) {
    *os << c.noun;
}

class GrammarNoun : public testing::TestWithParam<NounCase> {};

TEST_P(GrammarNoun, TheHeadAndTheGenitives) {
    const auto& c = GetParam();
    const std::string word = fromUtf8(c.noun);
    const auto reading = grammar().reading(word, WordRole::Noun);
    ASSERT_TRUE(reading);
    EXPECT_EQ(toUtf8(grammar().headNoun(word, *reading)), c.nominative);
    EXPECT_EQ(toUtf8(grammar().noun(word, *reading, Case::Genitive, false)), c.genitiveSingular);
    EXPECT_EQ(toUtf8(grammar().noun(word, *reading, Case::Genitive, true)), c.genitivePlural);
}

INSTANTIATE_TEST_SUITE_P(
    Nouns, GrammarNoun,
    testing::Values(NounCase{"стол", "стол", "стола", "столов"},
                    NounCase{"книга", "книга", "книги", "книг"},
                    NounCase{"окно", "окно", "окна", "окон"},
                    NounCase{"день", "день", "дня", "дней"},
                    NounCase{"время", "время", "времени", "времён"},
                    NounCase{"мать", "мать", "матери", "матерей"},
                    NounCase{"столовая", "столовая", "столовой", "столовых"},
                    NounCase{"кофе", "кофе", "кофе", "кофе"},
                    // One number only: that one.
                    NounCase{"сани", "сани", "саней", "саней"},
                    NounCase{"молоко", "молоко", "молока", "молока"},
                    // Any form gives the head in the nominative singular, in small letters.
                    NounCase{"девушкам", "девушка", "девушки", "девушек"},
                    NounCase{"Книгой", "книга", "книги", "книг"},
                    // A year's genitive plural of its own stem: the phrase keeps its letter.
                    NounCase{"годом", "год", "года", "годов"}));

// The morphology's data comes whole or not at all.
class MorphologyData : public testing::Test {
protected:
    // Gives the test files of its own to damage, so the shared data stays whole. The copy has a
    // fixed name, and fs::copy throws when a file is already there; a test that copies more than
    // once must remove the last copy first, as the loops below do.
    fs::path copyOfData() const {
        const fs::path copy = m_folder.path() / "morphology";
        fs::copy(test::morphologyFolder(), copy);
        return copy;
    }
    test::TempFolder m_folder;
};

TEST_F(MorphologyData, OpensWhole) {
    EXPECT_TRUE(Morphology::open(copyOfData()));
}

TEST_F(MorphologyData, AMissingOrCutFileGivesNone) {
    for (const char* name : {Morphology::WordsFile, Morphology::ParadigmsFile, Morphology::TagsFile,
                             Morphology::SuffixesFile, Morphology::ProbabilitiesFile}) {
        const fs::path folder = copyOfData();
        fs::remove(folder / name);
        EXPECT_FALSE(Morphology::open(folder)) << name << " missing";
        fs::remove_all(folder);
    }
    for (const char* name : {Morphology::WordsFile, Morphology::ParadigmsFile}) {
        const fs::path folder = copyOfData();
        // Half the file keeps its beginning intact, so a check of the first bytes alone wouldn't
        // notice. Opening has to find that the rest is gone.
        fs::resize_file(folder / name, fs::file_size(folder / name) / 2);
        EXPECT_FALSE(Morphology::open(folder)) << name << " cut";
        fs::remove_all(folder);
    }
    EXPECT_FALSE(Morphology::open(m_folder.path() / "nothing"));
}

// Paradigms that name tags the tag list no longer has: no word is known, none read out of bounds.
TEST_F(MorphologyData, ACutTagListLeavesEveryWordUnknown) {
    const fs::path folder = copyOfData();
    // Unlike the files cut above, a short tag list still opens, so the bounds have to hold later,
    // when a word is looked up. "стол" then has no parse at all and no noun role.
    fs::resize_file(folder / Morphology::TagsFile, 100);
    const auto cut = Morphology::open(folder);
    ASSERT_TRUE(cut);
    EXPECT_TRUE(cut->parse(fromUtf8("стол")).empty());
    // Grammar gets a plain pointer while cut keeps the ownership, so cut has to outlive the
    // Grammar made here.
    EXPECT_FALSE(Grammar(cut.get()).fits(fromUtf8("стол"), WordRole::Noun));
}

TEST(Morphology, ReadsЕAsЁAndLikeliestFirst) {
    const Morphology& m = test::morphology();
    const auto hedgehog = m.parse(fromUtf8("ежик"));
    ASSERT_FALSE(hedgehog.empty());
    // The word is found although it is written with е, and the lemma comes back in that same
    // spelling, without a ё.
    EXPECT_EQ(toUtf8(m.lemma(fromUtf8("ежик"), hedgehog.front())), "ежик");
    EXPECT_TRUE(m.tag(hedgehog.front()).has(Grammeme::NOUN));
    // стали is far more often a verb than a noun.
    const auto became = m.parse(fromUtf8("стали"));
    // At least two parses are needed for the order to mean anything; with one, the check of the
    // first would pass whatever the sorting.
    ASSERT_GE(became.size(), 2U);
    EXPECT_TRUE(m.tag(became.front()).has(Grammeme::VERB));
    EXPECT_TRUE(m.parse(fromUtf8("зюмбрость")).empty());
    EXPECT_TRUE(m.parse("").empty());
}

} // namespace
} // namespace verbilon

#include "grammar/Morphology.h"

#include "text/Cp1251.h"

#include <algorithm>
#include <cstring>
#include <dawgdic/dictionary.h>
#include <dawgdic/guide.h>
#include <tuple>

namespace verbilon {

namespace {

// The prefixes that the dictionary's paradigms were compiled with: none, по- and наи- (the
// comparatives and superlatives).
const std::string_view Prefixes[] = {"", "\xEF\xEE", "\xED\xE0\xE8"};
constexpr char Separator = '\x01';
constexpr char SmallYe = '\xE5';
constexpr char SmallYo = '\xB8';
// The probabilities are kept multiplied by this.
constexpr float ProbabilityScale = 1000000.0F;

std::vector<std::string> readLines(const MappedFile& file) {
    std::vector<std::string> lines;
    std::string_view rest = file.bytes();
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        lines.emplace_back(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return lines;
}

// A DAWG of dawgdic's file format mapped from the bytes: the dictionary, then its guide when
// asked for. False when the bytes are too few for what their sizes say.
bool mapDawg(std::string_view bytes, dawgdic::Dictionary& dictionary, dawgdic::Guide* guide) {
    const auto sizeAt = [&](std::size_t at, std::size_t& size) {
        if (bytes.size() < at + sizeof(dawgdic::BaseType)) {
            return false;
        }
        dawgdic::BaseType count = 0;
        std::memcpy(&count, bytes.data() + at, sizeof count);
        size = count;
        return true;
    };
    std::size_t units = 0;
    if (!sizeAt(0, units) || units == 0) {
        return false;
    }
    const std::size_t guideAt = sizeof(dawgdic::BaseType) * (1 + units);
    if (bytes.size() < guideAt) {
        return false;
    }
    dictionary.Map(bytes.data());
    if (!guide) {
        return true;
    }
    std::size_t guideUnits = 0;
    if (!sizeAt(guideAt, guideUnits) ||
        bytes.size() < guideAt + sizeof(dawgdic::BaseType) + 2 * guideUnits) {
        return false;
    }
    guide->Map(bytes.data() + guideAt);
    return true;
}

} // namespace

Morphology::Morphology() = default;
Morphology::~Morphology() = default;

std::unique_ptr<Morphology> Morphology::open(const std::filesystem::path& folder) {
    std::unique_ptr<Morphology> result(new Morphology);
    Morphology& m = *result;
    m.m_wordsFile = MappedFile(folder / WordsFile);
    m.m_probabilitiesFile = MappedFile(folder / ProbabilitiesFile);
    m.m_paradigmsFile = MappedFile(folder / ParadigmsFile);
    m.m_suffixesFile = MappedFile(folder / SuffixesFile);
    m.m_tagsFile = MappedFile(folder / TagsFile);
    m.m_words = std::make_unique<dawgdic::Dictionary>();
    m.m_wordsGuide = std::make_unique<dawgdic::Guide>();
    m.m_probabilities = std::make_unique<dawgdic::Dictionary>();
    if (!m.m_wordsFile.valid() || !m.m_probabilitiesFile.valid() || !m.m_paradigmsFile.valid() ||
        !m.m_suffixesFile.valid() || !m.m_tagsFile.valid() ||
        !mapDawg(m.m_wordsFile.bytes(), *m.m_words, m.m_wordsGuide.get()) ||
        !mapDawg(m.m_probabilitiesFile.bytes(), *m.m_probabilities, nullptr)) {
        return nullptr;
    }
    // The paradigm file: their count, then each as its length and its values: the suffix, tag and
    // prefix of every form, in three runs.
    std::size_t at = 1;
    const std::size_t values = m.m_paradigmsFile.bytes().size() / 2;
    for (std::size_t i = 0, count = m.valueAt(0); i < count; ++i) {
        if (at >= values) {
            return nullptr;
        }
        const std::size_t length = m.valueAt(at);
        m.m_paradigmStarts.push_back(static_cast<std::uint32_t>(at + 1));
        if (length == 0 || length % 3 != 0 || at + 1 + length > values) {
            return nullptr;
        }
        at += 1 + length;
    }
    return result;
}

std::uint16_t Morphology::valueAt(std::size_t at) const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(m_paradigmsFile.bytes().data());
    return static_cast<std::uint16_t>(bytes[2 * at] | bytes[2 * at + 1] << 8);
}

// Made on the first word asked about, so that a program that opens the data and never uses it (a
// window that makes only random phrases) does not pay for it.
const Morphology::Tables& Morphology::tables() const {
    if (m_tables) {
        return *m_tables;
    }
    Tables& t = m_tables.emplace();
    // Kept in UTF-8 on disk like every other text file the packages install.
    for (const auto& suffix : readLines(m_suffixesFile)) {
        t.suffixes.push_back(text::fromUtf8(suffix));
    }
    t.tagNames = readLines(m_tagsFile);
    for (const auto& name : t.tagNames) {
        t.tags.push_back(Grammemes::parse(name));
    }
    const std::size_t bounds[] = {t.suffixes.size(), t.tags.size(), std::size(Prefixes)};
    t.whole = !t.suffixes.empty() && !t.tags.empty();
    for (std::size_t p = 0; p < m_paradigmStarts.size() && t.whole; ++p) {
        const std::size_t from = m_paradigmStarts[p];
        const std::size_t forms = valueAt(from - 1) / 3;
        for (std::size_t k = 0; k < 3 * forms && t.whole; ++k) {
            t.whole = valueAt(from + k) < bounds[k / forms];
        }
    }
    return t;
}

std::size_t Morphology::formCount(std::uint16_t paradigm) const {
    return paradigmValue(paradigm, std::size_t(-1)) / 3;
}

std::uint16_t Morphology::paradigmValue(std::uint16_t paradigm, std::size_t at) const {
    // at == -1 is the paradigm's length.
    return valueAt(m_paradigmStarts[paradigm] + at);
}

const Grammemes& Morphology::formTag(std::uint16_t paradigm, std::uint16_t form) const {
    return tables().tags[paradigmValue(paradigm, formCount(paradigm) + form)];
}

std::string Morphology::formOf(std::string_view word, const Parse& parse,
                               std::uint16_t form) const {
    const std::size_t forms = formCount(parse.paradigm);
    const std::string_view prefix = Prefixes[paradigmValue(parse.paradigm, 2 * forms + parse.form)];
    const std::string& suffix = tables().suffixes[paradigmValue(parse.paradigm, parse.form)];
    if (word.size() < prefix.size() + suffix.size()) {
        return std::string(word);
    }
    const std::string_view stem =
        word.substr(prefix.size(), word.size() - prefix.size() - suffix.size());
    std::string result(Prefixes[paradigmValue(parse.paradigm, 2 * forms + form)]);
    result += stem;
    result += tables().suffixes[paradigmValue(parse.paradigm, form)];
    return result;
}

float Morphology::probability(std::string_view word, const Parse& parse) const {
    const std::size_t forms = formCount(parse.paradigm);
    const std::string& tagName =
        tables().tagNames[paradigmValue(parse.paradigm, forms + parse.form)];
    dawgdic::BaseType index = m_probabilities->root();
    dawgdic::ValueType value = 0;
    if (!m_probabilities->Follow(word.data(), word.size(), &index) ||
        !m_probabilities->Follow(':', &index) ||
        !m_probabilities->Follow(tagName.data(), tagName.size(), &index) ||
        !m_probabilities->has_value(index)) {
        return -1;
    }
    value = m_probabilities->value(index);
    return static_cast<float>(value) / ProbabilityScale;
}

std::vector<Morphology::Parse> Morphology::parse(std::string_view word) const {
    if (word.empty() || !tables().whole) {
        return {};
    }
    Found found;
    std::string key(word);
    follow(key, 0, m_words->root(), found);
    rank(found);
    return std::move(found.parses);
}

void Morphology::follow(std::string& key, std::size_t at, std::uint32_t node, Found& found) const {
    dawgdic::BaseType index = node;
    for (; at < key.size(); ++at) {
        if (key[at] == SmallYe) {
            dawgdic::BaseType yo = index;
            if (m_words->Follow(SmallYo, &yo) && found.spellings.size() < 8) {
                key[at] = SmallYo;
                follow(key, at + 1, yo, found);
                key[at] = SmallYe;
            }
        }
        if (!m_words->Follow(key[at], &index)) {
            return;
        }
    }
    if (m_words->Follow(Separator, &index)) {
        const std::size_t before = found.parses.size();
        readValues(index, found);
        if (found.parses.size() > before) {
            found.spellings.push_back(key);
        }
    }
}

// The four bytes of each value under the node: paradigm and form, two bytes each.
void Morphology::readValues(std::uint32_t node, Found& found) const {
    dawgdic::BaseType path[5] = {node};
    unsigned char labels[4] = {};
    int depth = 0;
    labels[0] = m_wordsGuide->child(node);
    while (depth >= 0) {
        dawgdic::BaseType next = path[depth];
        if (labels[depth] == 0 || !m_words->Follow(static_cast<char>(labels[depth]), &next)) {
            if (--depth >= 0) {
                labels[depth] = m_wordsGuide->sibling(path[depth + 1]);
            }
            continue;
        }
        path[depth + 1] = next;
        if (depth < 3) {
            ++depth;
            labels[depth] = m_wordsGuide->child(next);
            continue;
        }
        const auto paradigm = static_cast<std::uint16_t>(((labels[0] ^ 1) << 6) + (labels[1] >> 1));
        const auto form = static_cast<std::uint16_t>(((labels[2] ^ 1) << 6) + (labels[3] >> 1));
        if (paradigm < m_paradigmStarts.size() && form < formCount(paradigm)) {
            found.parses.push_back({paradigm, form, 0});
            found.spellingOf.push_back(static_cast<std::uint8_t>(found.spellings.size()));
        }
        labels[depth] = m_wordsGuide->sibling(next);
    }
}

// Readings of one paradigm share their lemma and part of speech: only readings of several are
// ordered, the ones the corpus has counted by their share, the others after them.
void Morphology::rank(Found& found) const {
    std::vector<Parse>& result = found.parses;
    const bool several = std::any_of(result.begin(), result.end(), [&](const Parse& p) {
        return p.paradigm != result.front().paradigm;
    });
    bool counted = false;
    for (std::size_t i = 0; i < result.size() && several; ++i) {
        result[i].score = probability(found.spellings[found.spellingOf[i]], result[i]);
        counted |= result[i].score >= 0;
    }
    for (auto& p : result) {
        p.score = counted ? std::max(p.score, 0.0F) : 1.0F / static_cast<float>(result.size());
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const Parse& a, const Parse& b) { return a.score > b.score; });
}

std::optional<std::string> Morphology::inflect(std::string_view word, const Parse& parse,
                                               const Grammemes& with) const {
    // The form closest to the word's own: the most grammemes in common, the fewest others (no
    // rare variant such as блюдцев beside блюдец), the longest beginning in common (лучших rather
    // than наилучших for лучший).
    const Grammemes& own = tag(parse);
    std::optional<std::string> best;
    std::tuple<std::size_t, std::ptrdiff_t, std::size_t> bestRank{};
    const std::size_t forms = formCount(parse.paradigm);
    for (std::size_t f = 0; f < forms; ++f) {
        const Grammemes& candidate = formTag(parse.paradigm, static_cast<std::uint16_t>(f));
        if (!candidate.contains(with)) {
            continue;
        }
        std::string form = formOf(word, parse, static_cast<std::uint16_t>(f));
        // A form of another stem (лет for год) would no longer begin with the word's letter.
        if (form.empty() || form.front() != word.front()) {
            continue;
        }
        const std::size_t shared = candidate.shared(own);
        const std::size_t common = static_cast<std::size_t>(
            std::mismatch(form.begin(),
                          form.begin() +
                              static_cast<std::ptrdiff_t>(std::min(form.size(), word.size())),
                          word.begin())
                .first -
            form.begin());
        const std::tuple<std::size_t, std::ptrdiff_t, std::size_t> rank{
            shared, -static_cast<std::ptrdiff_t>(candidate.count() - shared), common};
        if (!best || rank > bestRank) {
            best = std::move(form);
            bestRank = rank;
        }
    }
    return best;
}

std::string Morphology::lemma(std::string_view word, const Parse& parse) const {
    return formOf(word, parse, 0);
}

} // namespace verbilon

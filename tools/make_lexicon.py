#!/usr/bin/env python3
"""Builds the word-class lexicon that the core carries as generated data.

For every Russian word of hunspell-ru (proper names in small letters) and every one-word noun and
adjective of WordNet the lexicon holds one record: the word in small letters (Windows-1251), a tab and one tag byte. The
records are sorted by their bytes and each ends with a line feed, so the program finds a word by a
binary search in the text itself.

The tag byte is 0x40 plus these bits (none for a Russian word that is no noun or adjective):
  1  the word can serve as an adjective (Russian: the full form in -ый, -ий, -ой)
  2  the word can serve as a noun
  4, 8  a noun's gender: 0 masculine, 4 feminine, 8 neuter, 12 plural (a plural-only noun or a
        plural form that hunspell-ru lists as a word of its own: сани, ножницы, стекла)
  16 an adjective in -ий that takes -ья, -ье, -ьи (лисий, третий)

A noun's record goes on, after the tag byte, with its genitive singular and plural as changes of
the word (letters cut from its end, then letters added; "=" the word itself; empty where the
number has no form), separated by a tab: стол, "0а", "0ов".

The Russian classes, genders and genitives come from OpenCorpora's grammar table
(tools/dictionary/grammar-ru.tsv.xz, made by tools/make_grammar_table.py) wherever it knows the
word: its nouns and adjectives are added, and words that hunspell-ru lists but that are forms of
other words, pronouns or numerals (лапшой, мной, пять) are no nouns. Pronominal adjectives
(какой, данный) are no adjectives here, and adjectives that also serve as nouns (красный, рабочий)
no nouns.

Besides, the data holds the pairs of endings by which hunspell-ru inflects its nouns and adjectives
(an inflected ending, a tab, the lemma's ending), so that the program can tell a form such as
научного or институтам from a lemma it does not know.

Where the table does not know a word, its gender comes from hunspell-ru's paradigm: a noun in -ь is feminine when its instrumental
is the lemma plus -ю (ночью), -а/-я nouns are feminine except a short list of masculine ones (папа),
-о/-е/-ё nouns neuter, the rest masculine.
"""

import argparse
import lzma
import os
import re
import sys
from pathlib import Path

HUNSPELL_DIC = "/usr/share/hunspell/ru_RU.dic"
HUNSPELL_AFF = "/usr/share/hunspell/ru_RU.aff"
WORDNET = "/usr/share/wordnet"
GRAMMAR = Path(__file__).resolve().parent / "dictionary" / "grammar-ru.tsv.xz"

NOUN_FLAGS = set("IHKJNFOG")
VERB_FLAGS = set("LMUWVYDBTPQR")
ADJECTIVE_FLAG = "A"
IRREGULAR_FLAG = "O"

ADJECTIVE = 1
NOUN = 2
FEMININE = 4
NEUTER = 8
PLURAL = 12
POSSESSIVE = 16

RUSSIAN_WORD = re.compile("[а-яё]+")
RUSSIAN_NAME = re.compile("[А-ЯЁ][а-яё]+")
ENGLISH_WORD = re.compile("[a-z]+")
ADJECTIVE_ENDING = re.compile("(ый|ий|ой)$")

# Nouns in -а/-я that are masculine (or of common gender, taking masculine agreement in a name-like
# phrase), and nouns in -о/-е that are masculine.
MASCULINE_IN_A = {
    "папа", "дядя", "дедушка", "мужчина", "юноша", "слуга", "судья", "вельможа", "воевода",
    "староста", "старшина", "дядька", "батюшка", "папаша", "мальчишка", "парнишка", "зять",
    "дед", "детина", "верзила", "мужичонка", "парень", "сынишка", "братишка", "дедуля", "папочка",
    "коллега", "владыка", "виночерпий", "ханжа", "неряха", "судия", "ябеда",
}
MASCULINE_IN_O = {"подмастерье", "домишко", "городишко", "кофе", "дядько", "батько"}


def read_lines(path, encoding="utf-8"):
    try:
        with open(path, encoding=encoding) as f:
            return f.read().splitlines()
    except OSError as e:
        sys.exit(f"make_lexicon: cannot read {path}: {e.strerror} (tools/setup.sh installs it)")


def condition_length(condition):
    return len(re.sub(r"\[[^]]*\]", "x", condition))


def suffix_rules(aff):
    """flag -> (how many final letters its rules look at, list of (strip, add, condition))."""
    rules = {}
    for line in read_lines(aff):
        fields = line.split()
        if len(fields) < 5 or fields[0] != "SFX":
            continue
        flag, strip, add, condition = fields[1], fields[2], fields[3], fields[4]
        strip = "" if strip == "0" else strip
        add = "" if add == "0" else add.split("/")[0]
        seen, flag_rules = rules.get(flag, (0, []))
        flag_rules.append((strip, add, re.compile("(" + condition + ")$")))
        rules[flag] = (max(seen, condition_length(condition), len(strip)), flag_rules)
    return rules


def forms(word, flags, rules, cache={}):
    """Every form that the flags' suffix rules make of the word."""
    result = set()
    for flag in flags:
        seen, flag_rules = rules.get(flag, (0, ()))
        tail = word[-seen:] if seen else ""
        key = (flag, tail)
        endings = cache.get(key)
        if endings is None:
            endings = [(len(strip), add) for strip, add, condition in flag_rules
                       if condition.search(tail) and tail.endswith(strip)]
            cache[key] = endings
        for strip, add in endings:
            if len(word) > strip:
                result.add(word[: len(word) - strip] + add)
    return result


def noun_gender(word, flags, word_forms):
    if IRREGULAR_FLAG in flags and word[-1] in "аяыи":
        return PLURAL
    if word.endswith("ь"):
        return FEMININE if word + "ю" in word_forms else 0
    if word.endswith("мя"):
        return NEUTER
    if word[-1] in "ая":
        return 0 if word in MASCULINE_IN_A else FEMININE
    if word[-1] in "оеё":
        return 0 if word in MASCULINE_IN_O else NEUTER
    return 0


def russian_lexicon(dic, aff):
    """Tags of the Russian words and the ending pairs of their forms. Verbs and words without
    forms (когда, над) are there with no class, so that neither they nor their forms (работали)
    are taken for nouns; proper names (Москва) count as nouns where no common word is spelled
    like them."""
    rules = suffix_rules(aff)
    tags = {}
    names = {}
    endings = set()
    for line in read_lines(dic)[1:]:
        word, _, flag_text = line.partition("/")
        if RUSSIAN_NAME.fullmatch(word):
            word = word.lower()
            table = names
        elif RUSSIAN_WORD.fullmatch(word):
            table = tags
        else:
            continue
        flags = set(flag_text)
        word_forms = forms(word, flags, rules)
        tag = table.get(word, 0)
        possessive = (IRREGULAR_FLAG in flags and word.endswith("ий")
                      and word[:-2] + "ья" in word_forms)
        if flags & VERB_FLAGS:
            pass
        elif possessive:
            tag |= ADJECTIVE | POSSESSIVE
        elif ADJECTIVE_FLAG in flags and ADJECTIVE_ENDING.search(word):
            tag |= ADJECTIVE
        elif flags & NOUN_FLAGS and not tag & NOUN:
            tag |= NOUN | noun_gender(word, flags, word_forms)
        table[word] = tag
        for form in word_forms:
            # The longest ending that the form and its lemma do not share, kept from one letter on.
            common = min(len(os.path.commonprefix((form, word))), len(word) - 1, len(form) - 1)
            endings.add((form[common:], word[common:]))
    for word, tag in names.items():
        tags.setdefault(word, tag)
    return tags, endings


TABLE_GENDERS = {"m": 0, "f": FEMININE, "n": NEUTER, "c": 0, "p": PLURAL}


def read_grammar(path):
    """word -> list of (kind, forms) of the grammar table."""
    try:
        text = lzma.decompress(path.read_bytes()).decode("utf-8")
    except (OSError, lzma.LZMAError) as e:
        sys.exit(f"make_lexicon: cannot read {path}: {e}")
    table = {}
    for line in text.splitlines():
        if not line.startswith("#"):
            word, kind, *forms = line.split("\t")
            table.setdefault(word, []).append((kind, forms))
    return table


def apply_grammar(tags, grammar):
    """The tags overruled by the grammar table, and each noun's genitive changes."""
    genitives = {}
    for word, entries in grammar.items():
        # A form of another word keeps only hunspell-ru's adjective (ordinals: третий).
        tag = tags.get(word, 0) & (ADJECTIVE | POSSESSIVE) if entries[0][0] == "X" else 0
        adjective = any(kind[0] == "A" and "O" not in kind for kind, _ in entries)
        for kind, forms in entries:
            if kind[0] == "N" and "d" in kind and adjective:
                continue  # красный, рабочий: an adjective first, seldom a noun
            if kind[0] == "N":
                tag |= NOUN | TABLE_GENDERS[kind[1]]
                genitives[word] = forms
            elif kind[0] == "P":
                tag |= NOUN | PLURAL
                genitives[word] = ["", forms[0]]
            elif kind[0] == "A" and "O" not in kind and ADJECTIVE_ENDING.search(word):
                # лисий, третий: the feminine is -ья (божий: OpenCorpora has божия, hunspell-ru
                # божья)
                possessive = forms[0].endswith("ья") or tags.get(word, 0) & POSSESSIVE
                tag |= ADJECTIVE | (POSSESSIVE if possessive else 0)
        tags[word] = tag
    return genitives


def english_lexicon(wordnet):
    tags = {}
    for part, bit in (("noun", NOUN), ("adj", ADJECTIVE)):
        for line in read_lines(os.path.join(wordnet, "index." + part)):
            if line and not line.startswith(" "):
                lemma = line.split(" ", 1)[0]
                if ENGLISH_WORD.fullmatch(lemma):
                    tags[lemma] = tags.get(lemma, 0) | bit
    return tags


def c_string(data):
    """A C string literal for bytes, one source line per record, non-ASCII bytes as octal."""
    out = []
    line = []
    for byte in data:
        if byte == 0x0A:
            line.append("\\n")
            out.append('    "' + "".join(line) + '"')
            line = []
        elif byte == 0x09:
            line.append("\\t")
        elif byte in (0x22, 0x5C) or byte < 0x20 or byte >= 0x7F:
            line.append(f"\\{byte:03o}")
        else:
            line.append(chr(byte))
    if line:
        out.append('    "' + "".join(line) + '"')
    return "\n".join(out) if out else '    ""'


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, type=Path, help="the C++ source to write")
    parser.add_argument("--dic", default=HUNSPELL_DIC)
    parser.add_argument("--aff", default=HUNSPELL_AFF)
    parser.add_argument("--wordnet", default=WORDNET)
    parser.add_argument("--grammar", default=GRAMMAR, type=Path)
    args = parser.parse_args()

    russian, endings = russian_lexicon(args.dic, args.aff)
    genitives = apply_grammar(russian, read_grammar(args.grammar))
    english = english_lexicon(args.wordnet)
    records = sorted((word.encode("cp1251"), tag) for word, tag in {**english, **russian}.items())
    def forms(word):
        changes = genitives.get(word.decode("cp1251"))
        return "\t".join(changes).encode("cp1251") if changes else b""

    data = b"".join(word + b"\t" + bytes([0x40 + tag]) + forms(word) + b"\n"
                    for word, tag in records)
    ending_data = b"".join(
        form.encode("cp1251") + b"\t" + lemma.encode("cp1251") + b"\n"
        for form, lemma in sorted(endings, key=lambda e: (-len(e[0]), e)))

    source = (
        "// Generated by tools/make_lexicon.py from hunspell-ru, OpenCorpora and WordNet; do not edit.\n"
        "#include \"grammar/LexiconData.h\"\n\n"
        "namespace verbilon::lexicon_data {\n\n"
        "const char records[] =\n" + c_string(data) + ";\n"
        f"const std::size_t recordsSize = {len(data)};\n\n"
        "const char endings[] =\n" + c_string(ending_data) + ";\n"
        f"const std::size_t endingsSize = {len(ending_data)};\n\n"
        "} // namespace verbilon::lexicon_data\n")
    args.out.parent.mkdir(parents=True, exist_ok=True)
    tmp = args.out.with_name(args.out.name + ".tmp")
    tmp.write_text(source, encoding="ascii")
    os.replace(tmp, args.out)
    print(f"Lexicon: {len(russian)} Russian and {len(english)} English words, "
          f"{len(endings)} inflection endings, {len(data) + len(ending_data)} bytes")


if __name__ == "__main__":
    main()

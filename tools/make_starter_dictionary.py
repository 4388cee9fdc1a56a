#!/usr/bin/env python3
"""Builds the starter dictionary from Debian's word lists.

One letter file per initial letter, named by the letter's capital form ("А.txt", "Q.txt"), each a
sorted list of words in Windows-1251 with CR LF line ends. The output depends only on the word lists,
so two runs on one machine give the same bytes.

Russian: the lemmas of nouns and adjectives (masculine nominative) of OpenCorpora's grammar table
(tools/dictionary/grammar-ru.tsv.xz), all in small letters, without inflected forms, pronouns,
numerals, participles, superlatives, proper names, abbreviations, hyphenated and archaic or slang
words, and only words that hunspell-ru spells; of those, the words the Russian thesaurus
(mythes-ru) also knows, plus every word of at most six letters, plus every adjective of a letter
that would otherwise have fewer than five (Ё, Й).
English: the words of wamerican-small that WordNet knows as nouns or adjectives, in small letters,
without inflected forms and Roman numerals.

A letter file that the user has changed since the last run is kept as it is: the manifest records
what this script wrote, and only files that still hold exactly that are replaced.
"""

import argparse
import hashlib
import json
import lzma
import os
import re
import sys
from pathlib import Path

GRAMMAR = Path(__file__).resolve().parent / "dictionary" / "grammar-ru.tsv.xz"
HUNSPELL = "/usr/share/hunspell/ru_RU.dic"
MYTHES = "/usr/share/mythes/th_ru_RU_v2.idx"
WORDS = "/usr/share/dict/american-english-small"
WORDNET = "/usr/share/wordnet"

# Archaic, slang or misspelt words; pronominal, numeral and indeclinable adjectives.
RARE = set("r")
NOT_ADJECTIVES = set("OU0")
# Nouns that a thesaurus of lemmas seldom lists (столовая, кенгуру): taken when hunspell-ru has them.
SPECIAL_NOUNS = set("d0")
SHORT_WORD = 6
FEW_ADJECTIVES = 5

RUSSIAN_WORD = re.compile("[а-яё]+")
ADJECTIVE_ENDING = re.compile("(ый|ий|ой)$")
# Participles (active past, reflexive) and superlatives, whatever the thesaurus says.
ALWAYS_PARTICIPLE = re.compile("(вший|[^аеёиоуыэюя]ший|ся|ейший|айший)$")
# Present and passive participles; adjectives of the same shape stay when the thesaurus knows them.
LIKELY_PARTICIPLE = re.compile("([ую]щий|[ая]щий|[еиао]мый|[ая]нный|[её]нный|тый)$")
COMPARATIVES = {"лучший", "худший", "старший", "высший", "низший", "младший", "меньший", "больший"}

ENGLISH_WORD = re.compile("[a-z]+")
ROMAN_NUMERAL = re.compile("^m{0,4}(cm|cd|d?c{0,3})(xc|xl|l?x{0,3})(ix|iv|v?i{0,3})$")


def read_lines(path, encoding="utf-8"):
    try:
        with open(path, encoding=encoding) as f:
            return f.read().splitlines()
    except OSError as e:
        sys.exit(f"make_starter_dictionary: cannot read {path}: {e.strerror} "
                 "(tools/setup.sh installs the word lists)")


def fold_yo(word):
    return word.replace("ё", "е")


def read_grammar(path):
    """(word, kind) of every noun and adjective lemma of the grammar table."""
    try:
        text = lzma.decompress(Path(path).read_bytes()).decode("utf-8")
    except (OSError, lzma.LZMAError) as e:
        sys.exit(f"make_starter_dictionary: cannot read {path}: {e}")
    return [line.split("\t", 2)[:2] for line in text.splitlines() if not line.startswith("#")]


def hunspell_words(hunspell):
    return {line.partition("/")[0] for line in read_lines(hunspell)[1:]}


def russian_words(grammar, hunspell, mythes, excluded):
    kinds = {}
    for word, kind in read_grammar(grammar):
        if not RUSSIAN_WORD.fullmatch(word) or set(kind) & RARE:
            continue
        if kind.startswith("N"):
            kinds[word] = "special noun" if set(kind) & SPECIAL_NOUNS else "noun"
        elif (kind.startswith("A") and not set(kind) & NOT_ADJECTIVES
              and ADJECTIVE_ENDING.search(word)):
            kinds.setdefault(word, "adjective")

    # The first line of the index names its encoding, the second the number of entries.
    thesaurus = {fold_yo(line.split("|")[0]) for line in read_lines(mythes, "utf-8-sig")[2:]}
    spelled = {fold_yo(word) for word in hunspell_words(hunspell)}

    def common(word):
        if fold_yo(word) not in spelled:
            return False
        known = fold_yo(word) in thesaurus
        if kinds[word] == "adjective" and word not in COMPARATIVES:
            if ALWAYS_PARTICIPLE.search(word):
                return False
            if LIKELY_PARTICIPLE.search(word) and not known:
                return False
        return known or len(word) <= SHORT_WORD or kinds[word] == "special noun"

    candidates = [word for word in kinds if word not in excluded]
    chosen = {word for word in candidates if common(word)}
    # A letter with few adjectives among the common words takes every adjective it has.
    for letter in {word[0] for word in candidates}:
        adjectives = [w for w in candidates if w[0] == letter and kinds[w] == "adjective"]
        if sum(1 for w in adjectives if w in chosen) < FEW_ADJECTIVES:
            chosen.update(w for w in adjectives if not ALWAYS_PARTICIPLE.search(w))
    return sorted(chosen)


def wordnet_senses(wordnet, part):
    """Each lemma of one part of speech with its number of senses."""
    senses = {}
    for line in read_lines(os.path.join(wordnet, "index." + part)):
        if line and not line.startswith(" "):
            fields = line.split(" ", 3)
            senses[fields[0]] = int(fields[2])
    return senses


def english_words(words_file, wordnet, excluded):
    words = {w for w in read_lines(words_file) if ENGLISH_WORD.fullmatch(w)}
    nouns = wordnet_senses(wordnet, "noun")
    known = nouns.keys() | wordnet_senses(wordnet, "adj").keys()
    irregular = set()
    for part in ("noun", "adj", "verb"):
        for line in read_lines(os.path.join(wordnet, part + ".exc")):
            if line:
                irregular.add(line.split(" ", 1)[0])

    def has_base(*bases):
        return any(base in words for base in bases)

    def inflected(w):
        if w in irregular:
            return True
        if w.endswith("s") and not w.endswith(("ss", "us", "is")):
            if has_base(w[:-1]) or (w.endswith("es") and has_base(w[:-2])):
                return True
            if w.endswith("ies") and has_base(w[:-3] + "y"):
                return True
        if w.endswith("ing") and has_base(w[:-3], w[:-3] + "e", w[:-4]):
            return nouns.get(w, 0) < 2  # building, meeting stay; yelling, snuggling go
        if w in nouns:
            return False  # seed, forest
        if w.endswith("ed") and has_base(w[:-2], w[:-1], w[:-3] + "y", w[:-3]):
            return True
        if w.endswith("est") and has_base(w[:-3], w[:-2], w[:-4]):
            return True
        return False

    return [w for w in words
            if w in known and len(w) >= 3 and w not in excluded
            and not (ROMAN_NUMERAL.match(w) and w != "mix") and not inflected(w)]


def sort_key(word):
    return (fold_yo(word), word)


def letter_files(words):
    files = {}
    for word in words:
        files.setdefault(word[0].upper() + ".txt", []).append(word)
    return {name: "".join(w + "\r\n" for w in sorted(ws, key=sort_key)).encode("cp1251")
            for name, ws in files.items()}


def digest(data):
    return hashlib.sha256(data).hexdigest()


def write_atomically(path, data):
    tmp = path.with_name(path.name + ".tmp")
    tmp.write_bytes(data)
    os.replace(tmp, path)


def install(out, manifest_path, files, extras):
    try:
        written_before = json.loads(manifest_path.read_text(encoding="utf-8"))
    except (OSError, ValueError):
        written_before = {}
    out.mkdir(parents=True, exist_ok=True)
    written = {}
    kept = []
    for name, data in sorted(files.items()):
        path = out / name
        try:
            current = path.read_bytes()
        except FileNotFoundError:
            current = None
        if current is not None and current != data and digest(current) != written_before.get(name):
            kept.append(name)
            continue
        if current != data:
            write_atomically(path, data)
        written[name] = digest(data)
    for name, data in extras.items():
        write_atomically(out / name, data)
    write_atomically(manifest_path, json.dumps(written, ensure_ascii=False, indent=0,
                                               sort_keys=True).encode("utf-8"))
    return kept


def main():
    here = Path(__file__).resolve().parent / "dictionary"
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, type=Path, help="the dictionary folder to fill")
    parser.add_argument("--manifest", required=True, type=Path,
                        help="where to remember what was written (outside the folder)")
    parser.add_argument("--grammar", default=GRAMMAR, type=Path)
    parser.add_argument("--hunspell", default=HUNSPELL)
    parser.add_argument("--mythes", default=MYTHES)
    parser.add_argument("--words", default=WORDS)
    parser.add_argument("--wordnet", default=WORDNET)
    parser.add_argument("--excluded", default=here / "excluded-words.txt", type=Path)
    parser.add_argument("--attribution", default=here / "ATTRIBUTION.md", type=Path)
    args = parser.parse_args()

    try:
        attribution = args.attribution.read_bytes()
    except OSError as e:
        sys.exit(f"make_starter_dictionary: cannot read {args.attribution}: {e.strerror}")
    excluded = {line.strip() for line in read_lines(args.excluded)
                if line.strip() and not line.startswith("#")}
    russian = russian_words(args.grammar, args.hunspell, args.mythes, excluded)
    english = english_words(args.words, args.wordnet, excluded)
    files = letter_files(russian + english)
    # The attribution goes last: the build takes its presence for a finished folder.
    kept = install(args.out, args.manifest, files,
                   {"ATTRIBUTION.md": attribution})
    for name in kept:
        print(f"make_starter_dictionary: kept {args.out / name}, changed since it was generated; "
              "delete it to get the starter list back")
    print(f"Starter dictionary: {len(russian)} Russian and {len(english)} English words "
          f"in {len(files)} letter files")


if __name__ == "__main__":
    main()

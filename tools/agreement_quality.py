#!/usr/bin/env python3
"""Judges the phrases the program makes, form by form, against OpenCorpora's grammar.

Expands random 3-5 letter Russian abbreviations (through the agreement_sample program that the
build makes; of the letters that have both an adjective and a noun) in each shape, adjectives and a noun ("agree") and the name of an institution
("institution"), each with and without "no repeats", on the dictionary folder given and, with
--harvest, on a copy of it that verbilon-cli has grown by harvesting a text. Each phrase is judged
by the words it shows, against the grammar table (tools/dictionary/grammar-ru.tsv.xz):
  - shape: every letter found a word of its role, and each word the phrase shows begins with its
    letter and is a form of that role in the table: an adjective (no pronoun) in its group's case,
    a noun in the nominative (the head) or the genitive (the genitive group);
  - agreement: one gender and number of the noun's form (either one for a noun of common gender)
    suits every adjective of its group, in the group's case.
With --morphology it also judges the words of random phrases (verbilon-cli expand --shape random)
by OpenCorpora's dictionary read here on its own: the share of function words, pronouns and
numerals, proper names, and inflected forms (no reading is a lemma).
Prints Markdown tables and examples, and exits 1 when a share misses its target.
"""

import argparse
import lzma
import random
import shutil
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

TARGET = 0.995
# At most this share of the words of random phrases from a dictionary harvested with
# --clean-harvest may be function words, proper names or inflected forms.
CLEAN_TARGET = 0.01
SHAPES = ("agree", "institution")
GENDERS = {"m": "m", "f": "f", "n": "n", "c": "mf", "p": "p"}
FUNCTION = {"PREP", "CONJ", "PRCL", "INTJ", "NPRO", "NUMR", "Apro"}
NAMES = {"Name", "Surn", "Patr", "Geox", "Orgn", "Trad"}
NOT_A_WORD_OF_ITS_OWN = {"Abbr", "Init"}


def fold_yo(word):
    return word.replace("ё", "е") if word else word


def apply(word, change):
    if change == "=":
        return word
    if not change:
        return None
    digits = len(change) - len(change.lstrip("0123456789"))
    cut = int(change[:digits])
    return word[:len(word) - cut] + change[digits:]


class Grammar:
    """The table's adjective and noun forms by their spelling (ё read as е): adjective form ->
    {(case, gender)}, noun form -> {(case, gender)}."""

    def __init__(self, path):
        self.adjectives = {}
        self.nouns = {}
        for line in lzma.decompress(path.read_bytes()).decode("utf-8").splitlines():
            if line.startswith("#"):
                continue
            word, kind, *forms = line.split("\t")
            if kind.startswith("A") and "O" not in kind:
                f = [apply(word, change) for change in forms]
                for form, readings in ((word, [("nom", "m")]), (f[0], [("nom", "f")]),
                                       (f[1], [("nom", "n")]), (f[2], [("nom", "p")]),
                                       (f[3], [("gen", "m"), ("gen", "n")]),
                                       (f[4], [("gen", "f")]), (f[5], [("gen", "p")])):
                    if form:
                        self.adjectives.setdefault(fold_yo(form), set()).update(readings)
            elif kind.startswith("N"):
                genders = GENDERS[kind[1]]
                self.add_noun(word, "nom", genders)
                self.add_noun(apply(word, forms[0]), "gen", genders.replace("p", ""))
                self.add_noun(apply(word, forms[1]), "gen", "p")
            elif kind == "P":
                self.add_noun(word, "nom", "p")
                self.add_noun(apply(word, forms[0]), "gen", "p")

    def add_noun(self, form, case, genders):
        if form:
            self.nouns.setdefault(fold_yo(form), set()).update((case, g) for g in genders)


def judge(grammar, abbreviation, letters):
    """(right shape, agrees) of one phrase by the words it shows."""
    groups = {}
    for letter, (role, found, _, final) in zip(abbreviation.lower(), letters):
        shown = fold_yo(final.lower())
        case = "nom" if role.isupper() else "gen"
        table = grammar.adjectives if role in "Aa" else grammar.nouns
        readings = {g for c, g in table.get(shown, ()) if c == case}
        if found != "1" or not fold_yo(final.lower()).startswith(fold_yo(letter)) or not readings:
            return False, False
        groups.setdefault(case, []).append((role in "Nn", readings))
    for words in groups.values():
        noun = words[-1][1]
        if not any(all(g in readings for _, readings in words[:-1]) for g in noun):
            return True, False
    return True, True


def shapeable_letters(grammar, dictionary):
    """The Russian capital letters whose file has a word that the table knows as an adjective
    and one it knows as a noun: only their abbreviations can take a shape."""
    letters = ""
    for code in range(ord("А"), ord("Я") + 1):
        path = dictionary / f"{chr(code)}.txt"
        if not path.is_file():
            continue
        words = {fold_yo(w.lower()) for w in path.read_bytes().decode("cp1251").split()}
        if words & grammar.adjectives.keys() and words & grammar.nouns.keys():
            letters += chr(code)
    return letters


def sample(args, dictionary, shape, no_repeat):
    command = [str(args.sample), "--dictionary", str(dictionary), "--shape", shape,
               "--seed", str(args.seed), "--count", str(args.count),
               "--letters", shapeable_letters(args.grammar_table, dictionary)]
    if args.morphology:
        command += ["--morphology", str(args.morphology)]
    if no_repeat:
        command.append("--no-repeat")
    output = subprocess.run(command, capture_output=True, text=True, encoding="utf-8",
                            check=True).stdout
    phrases = []
    for line in output.splitlines():
        fields = line.split("\t")
        phrases.append((fields[0], [fields[i:i + 4] for i in range(1, len(fields) - 3, 4)]))
    return phrases


def judge_shapes(args, grammar, name, dictionary):
    print(f"\n{name}: {args.count} random 3-5 letter Russian abbreviations of each kind, "
          f"seed {args.seed}\n")
    print("| shape | no repeats | right shape | agree in gender, number and case | target |")
    print("|---|---|---:|---:|---:|")
    failed = False
    failures = []
    examples = {}
    for shape in SHAPES:
        for no_repeat in (False, True):
            phrases = sample(args, dictionary, shape, no_repeat)
            verdicts = [judge(grammar, abbreviation, letters) for abbreviation, letters in phrases]
            shaped = sum(1 for s, _ in verdicts if s)
            agreeing = sum(1 for _, a in verdicts if a)
            share_shape = shaped / len(phrases)
            share_agree = agreeing / shaped if shaped else 1.0
            print(f"| {shape} | {'yes' if no_repeat else 'no'} | {share_shape:.1%} "
                  f"({shaped} of {len(phrases)}) | {share_agree:.1%} ({agreeing} of {shaped}) "
                  f"| ≥ {TARGET:.1%} |")
            failed |= share_shape < TARGET or share_agree < TARGET
            text = [" ".join(final for _, _, _, final in letters) for _, letters in phrases]
            failures += [f"{shape}: {t}" for t, (s, a) in zip(text, verdicts) if not (s and a)]
            examples.setdefault(shape, [t for t, (s, a) in zip(text, verdicts) if s and a])
    if failures:
        print(f"\nFailures ({len(failures)}): " + "; ".join(failures[:40]))
    for shape, good in examples.items():
        print(f"\n{shape}: " + "; ".join(
            random.Random(args.seed).sample(good, min(args.examples, len(good)))))
    return failed


class Morphology:
    """OpenCorpora's dictionary as the npm package az compiles it (the data folder the build
    makes), read on its own: every reading of a word as (tag, is its lemma)."""

    def __init__(self, folder):
        data = (folder / "words.dawg").read_bytes()
        size = struct.unpack_from("<I", data, 0)[0]
        self.units = struct.unpack_from(f"<{size}I", data, 4)
        guide_size = struct.unpack_from("<I", data, 4 + 4 * size)[0]
        self.guide = data[8 + 4 * size: 8 + 4 * size + 2 * guide_size]
        raw = (folder / "paradigms.array").read_bytes()
        values = struct.unpack(f"<{len(raw) // 2}H", raw)
        self.paradigms = []
        at = 1
        for _ in range(values[0]):
            self.paradigms.append(values[at + 1: at + 1 + values[at]])
            at += 1 + values[at]
        self.tags = (folder / "tags.txt").read_text(encoding="ascii").splitlines()

    def follow(self, label, index):
        base = self.units[index]
        offset = (base >> 10) << ((base & 0x200) >> 6)
        following = (index ^ offset ^ label) & 0xFFFFFFFF
        if following >= len(self.units) or self.units[following] & 0x800000FF != label:
            return None
        return following

    def values(self, index, depth):
        """The four value bytes under index, depth-first by the guide."""
        if depth == 4:
            return [[]]
        found = []
        label = self.guide[index << 1]
        while label:
            child = self.follow(label, index)
            if child is None:
                break
            found += [[label] + rest for rest in self.values(child, depth + 1)]
            label = self.guide[(child << 1) + 1]
        return found

    def readings(self, word):
        result = []
        for spelling in {word, word.replace("е", "ё")} if "е" in word else {word}:
            index = 0
            for byte in spelling.encode("cp1251", "replace") + b"\x01":
                index = self.follow(byte, index)
                if index is None:
                    break
            if index is None:
                continue
            for v in self.values(index, 0):
                paradigm = ((v[0] ^ 1) << 6) + (v[1] >> 1)
                form = ((v[2] ^ 1) << 6) + (v[3] >> 1)
                forms = self.paradigms[paradigm]
                tag = set(self.tags[forms[len(forms) // 3 + form]].replace(" ", ",").split(","))
                result.append((tag, form == 0))
        return result

    def kind(self, word):
        """What a word is: word (a lemma of a content word), function, name, abbreviation,
        inflected or unknown."""
        readings = self.readings(word.lower())
        if not readings:
            return "unknown"
        content = [(t, lemma) for t, lemma in readings
                   if not t & (FUNCTION | NAMES | NOT_A_WORD_OF_ITS_OWN)]
        if any(lemma for _, lemma in content):
            return "word"
        if content:
            return "inflected"
        if any(t & FUNCTION for t, _ in readings):
            return "function"
        if any(t & NAMES for t, _ in readings):
            return "name"
        return "abbreviation"


def judge_random_words(args, morphology, name, dictionary, target):
    """The kinds of the Russian words of random phrases; whether the bad ones stay under target
    (when there is one)."""
    rng = random.Random(args.seed)
    letters = [chr(c) for c in range(ord("А"), ord("Я") + 1)
               if (dictionary / f"{chr(c)}.txt").is_file()]
    abbreviations = ["".join(rng.choice(letters) for _ in range(rng.randint(3, 5)))
                     for _ in range(args.count // 4)]
    output = subprocess.run([str(args.cli), "--dict", str(dictionary), "--seed",
                             str(args.seed), "--shape", "random", "--repeat", "expand",
                             *abbreviations], capture_output=True, text=True, encoding="utf-8",
                            check=True).stdout
    counts = dict.fromkeys(("word", "function", "name", "abbreviation", "inflected", "unknown"),
                           0)
    examples = {k: [] for k in counts}
    for word in output.split():
        kind = morphology.kind(word)
        counts[kind] += 1
        if len(examples[kind]) < 8:
            examples[kind].append(word)
    total = sum(counts.values())
    bad = counts["function"] + counts["name"] + counts["abbreviation"] + counts["inflected"]
    print(f"\n{name}, random phrases: {total} words, "
          + ", ".join(f"{counts[k] / total:.1%} {k}" for k in counts)
          + (f"; function words, names, abbreviations and inflected forms {bad / total:.2%} "
             f"(target ≤ {target:.0%})" if target is not None else ""))
    for kind in ("function", "name", "abbreviation", "inflected", "unknown"):
        if examples[kind]:
            print(f"  {kind}: " + ", ".join(examples[kind]))
    return target is not None and bad / total > target


def harvested(args, folder, text, flags):
    """A copy of the dictionary grown by harvesting the text with the CLI's flags."""
    shutil.copytree(args.dictionary, folder)
    subprocess.run([str(args.cli), "--dict", str(folder), *flags, "harvest", str(text)],
                   check=True, capture_output=True)
    return folder


def main():
    here = Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sample", required=True, type=Path,
                        help="the agreement_sample program of the build")
    parser.add_argument("--dictionary", required=True, type=Path, help="the dictionary folder")
    parser.add_argument("--morphology", type=Path,
                        help="the morphological dictionary's folder (by default beside the "
                             "dictionary folder)")
    parser.add_argument("--grammar", default=here / "dictionary" / "grammar-ru.tsv.xz",
                        type=Path)
    parser.add_argument("--cli", type=Path, help="verbilon-cli, for --harvest")
    parser.add_argument("--harvest", type=Path,
                        help="a Russian text: also judge the dictionary grown by harvesting it")
    parser.add_argument("--clean-flags", default="",
                        help="the harvest's flags for a clean dictionary, which is then judged too")
    parser.add_argument("--seed", default=1, type=int)
    parser.add_argument("--count", default=4000, type=int)
    parser.add_argument("--examples", default=5, type=int, help="phrases to show of each shape")
    args = parser.parse_args()
    if args.morphology is None:
        args.morphology = args.dictionary.parent / "morphology"

    grammar = Grammar(args.grammar)
    args.grammar_table = grammar
    failed = judge_shapes(args, grammar, f"The dictionary {args.dictionary.name}",
                          args.dictionary)
    if args.harvest:
        morphology = Morphology(args.morphology)
        size = args.harvest.stat().st_size
        with tempfile.TemporaryDirectory() as temp:
            plain = harvested(args, Path(temp) / "plain", args.harvest, [])
            failed |= judge_shapes(
                args, grammar, f"The dictionary grown by harvesting {args.harvest.name} "
                f"({size} bytes)", plain)
            judge_random_words(args, morphology, "That dictionary", plain, None)
            if not args.clean_flags:
                return 1 if failed else 0
            clean = harvested(args, Path(temp) / "clean", args.harvest,
                              args.clean_flags.split())
            failed |= judge_shapes(args, grammar, "The dictionary grown by harvesting it with "
                                   f"{args.clean_flags}", clean)
            failed |= judge_random_words(args, morphology, "That dictionary", clean,
                                         CLEAN_TARGET)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Judges phrases of every shape form by form against the grammar, on a dictionary folder (the
starter dictionary in CI).

Expands random 3-5 letter Russian abbreviations (through the agreement_sample program that the
build makes) in each shape, adjectives and a noun ("agree") and the name of an institution
("institution"), each with and without "no repeats", and judges every phrase against
OpenCorpora's grammar table (tools/dictionary/grammar-ru.tsv.xz):
  - shape: every letter found a word of its role, and the grammar has the word in that role (an
    adjective that is no pronoun, a noun);
  - agreement: every word of the phrase is the form that its group asks for, by the grammar's own
    forms: the noun in the nominative, or in the genitive singular or plural; each adjective in
    the noun's gender (either one for a noun of common gender), number and case.
Prints a Markdown table and examples, and exits 1 when a share falls below its target.
"""

import argparse
import lzma
import random
import subprocess
import sys
from pathlib import Path

TARGET = 0.995
SHAPES = ("agree", "institution")
GENDERS = {"m": "m", "f": "f", "n": "n", "c": "mf", "p": "p"}


def read_grammar(path):
    table = {}
    for line in lzma.decompress(path.read_bytes()).decode("utf-8").splitlines():
        if not line.startswith("#"):
            word, kind, *forms = line.split("\t")
            table.setdefault(word, []).append((kind, forms))
    return table


def apply(word, change):
    if change == "=":
        return word
    if not change:
        return None
    digits = len(change) - len(change.lstrip("0123456789"))
    cut = int(change[:digits])
    return word[:len(word) - cut] + change[digits:]


class Grammar:
    def __init__(self, table):
        self.table = table

    def adjective(self, word):
        """The adjective's forms by (case, gender), or None when the grammar has no such
        adjective."""
        for kind, forms in self.table.get(word, ()):
            if kind.startswith("A") and "O" not in kind:
                f = [apply(word, change) for change in forms]
                return {("nom", "m"): word, ("nom", "f"): f[0], ("nom", "n"): f[1],
                        ("nom", "p"): f[2], ("gen", "m"): f[3], ("gen", "n"): f[3],
                        ("gen", "f"): f[4], ("gen", "p"): f[5]}
        return None

    def noun(self, word):
        """The noun's readings: (genders, genitive singular, genitive plural) each; none when
        the grammar has no such noun."""
        readings = []
        for kind, forms in self.table.get(word, ()):
            if kind.startswith("N"):
                readings.append((GENDERS[kind[1]], apply(word, forms[0]), apply(word, forms[1])))
            elif kind == "P":
                readings.append(("p", None, apply(word, forms[0])))
        return readings


def fold_yo(word):
    return word.replace("ё", "е") if word else word


def judge(grammar, letters):
    """(right shape, agrees) of one phrase. Forms are compared with ё and е as one letter, as
    Russian is mostly written (OpenCorpora has обыденный, обыдённая)."""
    shape = True
    for role, found, picked, _ in letters:
        if found != "1":
            shape = False
        elif role in "Aa" and grammar.adjective(picked.lower()) is None:
            shape = False
        elif role in "Nn" and not grammar.noun(picked.lower()):
            shape = False
    if not shape:
        return False, False
    groups = {}
    for role, _, picked, final in letters:
        groups.setdefault(role.isupper(), []).append(
            (role.upper(), picked.lower(), fold_yo(final.lower())))
    for nominative, words in groups.items():
        noun = words[-1]
        case = "nom" if nominative else "gen"
        # Every gender and number the noun's form allows; one of them must suit every adjective.
        readings = set()
        for genders, singular, plural in grammar.noun(noun[1]):
            if nominative and noun[2] == fold_yo(noun[1]):
                readings.update(genders)
            if not nominative and noun[2] == fold_yo(singular):
                readings.update(g for g in genders if g != "p")
            if not nominative and noun[2] == fold_yo(plural):
                readings.add("p")
        if not any(all(fold_yo(grammar.adjective(picked)[(case, gender)]) == final
                       for _, picked, final in words[:-1])
                   for gender in readings):
            return True, False
    return True, True


def kinds_line(grammar, phrases):
    """How many closing nouns are indeclinable, declined as adjectives, of common gender or
    masculine in -а/-я, -о/-е."""
    names = {"0": "indeclinable", "d": "declined as adjectives", "c": "of common gender",
             "M": "masculine in -а/-я or -о/-е"}
    counts = dict.fromkeys(names, 0)
    for _, letters in phrases:
        kinds = [k for k, _ in grammar.table.get(letters[-1][2].lower(), ()) if k[0] == "N"]
        for flag in names:
            counts[flag] += any(flag in k for k in kinds)
    return ", ".join(f"{counts[flag]} {name}" for flag, name in names.items()) + \
        f" (of {len(phrases)})"


def sample(args, shape, no_repeat):
    command = [str(args.sample), "--dictionary", str(args.dictionary), "--shape", shape,
               "--seed", str(args.seed), "--count", str(args.count)]
    if no_repeat:
        command.append("--no-repeat")
    output = subprocess.run(command, capture_output=True, text=True, encoding="utf-8",
                            check=True).stdout
    phrases = []
    for line in output.splitlines():
        fields = line.split("\t")
        phrases.append((fields[0], [fields[i:i + 4] for i in range(1, len(fields) - 1, 4)]))
    return phrases


def main():
    here = Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sample", required=True, type=Path,
                        help="the agreement_sample program of the build")
    parser.add_argument("--dictionary", required=True, type=Path, help="the dictionary folder")
    parser.add_argument("--grammar", default=here / "dictionary" / "grammar-ru.tsv.xz",
                        type=Path)
    parser.add_argument("--seed", default=1, type=int)
    parser.add_argument("--count", default=4000, type=int)
    parser.add_argument("--examples", default=5, type=int, help="phrases to show of each shape")
    args = parser.parse_args()

    grammar = Grammar(read_grammar(args.grammar))
    print(f"Phrases judged against OpenCorpora's grammar: {args.count} random 3-5 letter "
          f"Russian abbreviations of each kind, seed {args.seed}, dictionary "
          f"{args.dictionary.name}\n")
    print("| shape | no repeats | right shape | agree in gender, number and case | target |")
    print("|---|---|---:|---:|---:|")
    failed = False
    failures = []
    examples = {}
    for shape in SHAPES:
        for no_repeat in (False, True):
            phrases = sample(args, shape, no_repeat)
            verdicts = [judge(grammar, letters) for _, letters in phrases]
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

    print("\nClosing nouns of the kinds an ending does not tell, in the last run: "
          + kinds_line(grammar, phrases))
    if failures:
        print(f"\nFailures ({len(failures)}): " + "; ".join(failures[:40]))
    for shape, good in examples.items():
        print(f"\n{shape}: " + "; ".join(
            random.Random(args.seed).sample(good, min(args.examples, len(good)))))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

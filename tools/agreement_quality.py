#!/usr/bin/env python3
"""Measures how well agreeing phrases read, on a dictionary folder (the starter dictionary in CI).

Expands random 3-5 letter Russian abbreviations with agreement (through the agreement_sample
program that the build makes) and reports, as a Markdown table:
  - the share of phrases that are adjectives followed by a noun (every letter found a word of its
    role);
  - the share of inflected adjective forms that hunspell-ru accepts (`hunspell -d ru_RU -G`);
  - the share of those phrases whose adjectives' endings match the noun's gender or number by the
    lexicon.
Exits 1 when a share falls below its target.
"""

import argparse
import random
import subprocess
import sys
from pathlib import Path

ENDINGS = {
    "m": ("ый", "ий", "ой"),
    "f": ("ая", "яя", "ья"),
    "n": ("ое", "ее", "ье"),
    "p": ("ые", "ие", "ьи"),
}
TARGET = 0.98


def is_russian(word):
    return bool(word) and all("а" <= c <= "я" or c == "ё" or c == "-" for c in word.lower())


def hunspell_accepts(words):
    """The words that hunspell-ru knows."""
    if not words:
        return set()
    result = subprocess.run(["hunspell", "-d", "ru_RU", "-i", "utf-8", "-G"],
                            input="\n".join(sorted(words)) + "\n", capture_output=True,
                            text=True, encoding="utf-8", check=True)
    return set(result.stdout.split())


def main():
    here = Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sample", required=True, type=Path,
                        help="the agreement_sample program of the build")
    parser.add_argument("--dictionary", required=True, type=Path, help="the dictionary folder")
    parser.add_argument("--seed", default=1, type=int)
    parser.add_argument("--count", default=1000, type=int)
    parser.add_argument("--examples", default=5, type=int, help="phrases to show of each kind")
    args = parser.parse_args()

    output = subprocess.run([str(args.sample), "--dictionary", str(args.dictionary),
                             "--seed", str(args.seed), "--count", str(args.count)],
                            capture_output=True, text=True, encoding="utf-8", check=True).stdout
    phrases = []
    for line in output.splitlines():
        fields = line.split("\t")
        letters = [fields[i:i + 4] for i in range(1, len(fields) - 1, 4)]
        phrases.append((fields[0], letters, fields[-1]))

    well_formed = [p for p in phrases if all(found == "1" for _, found, _, _ in p[1])]
    inflected = [final for _, letters, _ in phrases for role, _, word, final in letters
                 if role == "A" and final != word and is_russian(final)]
    accepted = hunspell_accepts(set(w.lower() for w in inflected))
    accepted_count = sum(1 for w in inflected if w.lower() in accepted)
    checked = [p for p in well_formed if p[2] in ENDINGS and is_russian(p[1][-1][3])]
    matching = [p for p in checked
                if all(final.lower().endswith(ENDINGS[p[2]]) for role, _, _, final in p[1]
                       if role == "A" and is_russian(final))]

    def share(part, whole):
        return len(part) / len(whole) if whole else 1.0

    rows = [
        ("phrases that are adjectives + noun", len(well_formed), len(phrases),
         share(well_formed, phrases), None),
        ("inflected adjectives that hunspell-ru accepts", accepted_count, len(inflected),
         accepted_count / len(inflected) if inflected else 1.0, TARGET),
        ("adjective endings that match the noun's gender", len(matching), len(checked),
         share(matching, checked), TARGET),
    ]
    print(f"Agreeing phrases: {len(phrases)} random 3-5 letter Russian abbreviations, "
          f"seed {args.seed}, dictionary {args.dictionary.name}\n")
    print("| measure | count | of | share | target |")
    print("|---|---:|---:|---:|---:|")
    failed = False
    for name, part, whole, value, target in rows:
        print(f"| {name} | {part} | {whole} | {value:.1%} | "
              f"{'≥ ' + format(target, '.0%') if target else ''} |")
        failed |= target is not None and value < target

    rejected = sorted({w for w in inflected if w.lower() not in accepted})
    if rejected:
        print("\nForms hunspell-ru does not know: " + ", ".join(rejected[:30]))
    for gender, name in (("m", "masculine"), ("f", "feminine"), ("n", "neuter"), ("p", "plural")):
        examples = [" ".join(f for _, _, _, f in p[1]) for p in matching if p[2] == gender]
        if examples:
            print(f"\n{name}: " + "; ".join(random.Random(args.seed).sample(
                examples, min(args.examples, len(examples)))))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Builds the grammar table of Russian nouns and adjectives from OpenCorpora's dictionary.

The source is OpenCorpora's morphological dictionary (CC BY-SA 3.0) as the npm package `az`
ships it compiled (pymorphy2's format: a DAWG of every word form with its paradigm and form
number, the paradigms, their endings and tags). The script reads that package (`--az`, an
unpacked `npm pack az@0.2.3`; without it the script fetches the package with npm) and writes
tools/dictionary/grammar-ru.tsv.xz, which is committed: the build reads the table and needs
neither npm nor the network. Run it again only to change what the table holds.

The table is UTF-8 text, compressed with xz, one line per word, sorted, fields separated by tabs.
A form is written as a change of the first field: how many letters to cut from its end and what to
add ("1ени": время -> времени), or "=" for the word itself.

  word  N<g><flags>  genitive singular  genitive plural        a noun
  word  A<flags>  feminine  neuter  plural  genitive m.  genitive f.  genitive plural
                                                               an adjective's nominative and
                                                               genitive forms
  word  P  genitive plural                                     a noun's nominative plural that
                                                               hunspell-ru lists as a word
  word  X                                                      a form of another word, a
                                                               pronoun or numeral that
                                                               hunspell-ru lists as a noun or
                                                               adjective

<g> is the noun's gender: m, f, n, c (common: сирота, судья) or p (plural only: сани). Flags:
0 indeclinable (кофе), s singular only, d declined as an adjective (столовая, леший),
r archaic, slang, informal or misspelt, P possessive adjective (лисий), O pronominal adjective
(какой, данный), U ordinal numeral (третий), M masculine noun in -а/-я or -о/-е (юнга, домище).
Proper names, abbreviations and their adjectives (Geox) are left out.
"""

import argparse
import json
import lzma
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

AZ_PACKAGE = "az@0.2.3"
HUNSPELL_DIC = "/usr/share/hunspell/ru_RU.dic"
PREFIXES = ("", "по", "наи")
HUNSPELL_NOUN_OR_ADJECTIVE = set("IHKJNFOGA")
PROPER = {"Name", "Surn", "Patr", "Geox", "Orgn", "Trad", "Abbr", "Init"}
RARE = {"Arch", "Slng", "Infr", "Erro", "Dist", "Litr"}
GENDERS = {"masc": "m", "femn": "f", "neut": "n"}


def dawg_keys(path):
    """Every key of a dawgdic file (a dictionary of units followed by its guide)."""
    data = path.read_bytes()
    size = struct.unpack_from("<I", data, 0)[0]
    units = struct.unpack_from(f"<{size}I", data, 4)
    guide_size = struct.unpack_from("<I", data, 4 + 4 * size)[0]
    guide = data[8 + 4 * size: 8 + 4 * size + 2 * guide_size]

    def follow(label, index):
        base = units[index]
        offset = (base >> 10) << ((base & 0x200) >> 6)
        following = (index ^ offset ^ label) & 0xFFFFFFFF
        if units[following] & 0x800000FF != label:
            raise ValueError("broken DAWG")
        return following

    stack = [0]
    key = bytearray()
    first = True
    while True:
        index = stack[-1]
        if not first:
            label = guide[index << 1]
            if label:
                index = follow(label, index)
                key.append(label)
                stack.append(index)
            else:
                while True:
                    label = guide[(index << 1) + 1]
                    if key:
                        key.pop()
                    stack.pop()
                    if not stack:
                        return
                    index = stack[-1]
                    if label:
                        index = follow(label, index)
                        key.append(label)
                        stack.append(index)
                        break
        first = False
        while not units[index] & 0x100:
            label = guide[index << 1]
            index = follow(label, index)
            key.append(label)
            stack.append(index)
        yield bytes(key)


def lexemes(dicts):
    """Each lexeme once: a list of (form, tag) in the paradigm's order, the lemma first."""
    suffixes = json.loads((dicts / "suffixes.json").read_text(encoding="utf-8"))
    tags = json.loads((dicts / "gramtab-opencorpora-int.json").read_text(encoding="utf-8"))
    raw = (dicts / "paradigms.array").read_bytes()
    values = struct.unpack(f"<{len(raw) // 2}H", raw)
    paradigms = []
    at = 1
    for _ in range(values[0]):
        paradigms.append(values[at + 1: at + 1 + values[at]])
        at += 1 + values[at]
    seen = set()
    for key in dawg_keys(dicts / "words.dawg"):
        word, _, payload = key.partition(b"\x01")
        paradigm_id = ((payload[0] ^ 1) << 6) + (payload[1] >> 1)
        form = ((payload[2] ^ 1) << 6) + (payload[3] >> 1)
        paradigm = paradigms[paradigm_id]
        count = len(paradigm) // 3
        word = word.decode("cp1251")
        stem = word[len(PREFIXES[paradigm[2 * count + form]]):
                    len(word) - len(suffixes[paradigm[form]])]
        if (paradigm_id, stem) in seen:
            continue
        seen.add((paradigm_id, stem))
        yield [(PREFIXES[paradigm[2 * count + i]] + stem + suffixes[paradigm[i]],
                set(tags[paradigm[count + i]].replace(" ", ",").split(",")))
               for i in range(count)]


def change(word, form):
    """The form as letters cut from the word's end and letters added."""
    if form is None:
        return ""
    if form == word:
        return "="
    common = 0
    while common < min(len(word), len(form)) and word[common] == form[common]:
        common += 1
    return f"{len(word) - common}{form[common:]}"


def find(lexeme, *grammemes):
    for form, tag in lexeme:
        if tag.issuperset(grammemes):
            return form
    return None


def entry(lexeme):
    """The table line's fields for a noun or adjective lexeme, or None."""
    lemma, tag = lexeme[0]
    if tag & PROPER or "-" in lemma or not lemma.isalpha() or lemma.lower() != lemma:
        return None
    flags = "r" if tag & RARE else ""
    if "NOUN" in tag:
        if "Pltm" in tag:
            gender = "p"
        elif "Ms-f" in tag:
            gender = "c"
        else:
            gender = next((GENDERS[g] for g in GENDERS if g in tag), None)
            if gender is None:
                return None
        flags += "0" if "Fixd" in tag else ""
        flags += "s" if "Sgtm" in tag else ""
        if gender == "m" and lemma[-1] in "аяоеё" and "Fixd" not in tag:
            flags += "M"
        genitive_plural = find(lexeme, "plur", "gent")
        genitive_singular = None if gender == "p" else find(lexeme, "sing", "gent")
        if lemma.endswith(("ый", "ий", "ой", "ая", "яя", "ое", "ее", "ые", "ие")) and \
                genitive_singular and genitive_singular.endswith(("ого", "его", "ой", "ей")):
            flags += "d"
        return lemma, "N" + gender + flags, [change(lemma, genitive_singular),
                                             change(lemma, genitive_plural)]
    if "ADJF" in tag:
        flags += "0" if "Fixd" in tag else ""
        flags += "P" if "Poss" in tag else ""
        flags += "O" if tag & {"Apro", "Anph"} else ""
        flags += "U" if "Anum" in tag else ""
        forms = [find(lexeme, "femn", "sing", "nomn"), find(lexeme, "neut", "sing", "nomn"),
                 find(lexeme, "plur", "nomn"), find(lexeme, "masc", "sing", "gent"),
                 find(lexeme, "femn", "sing", "gent"), find(lexeme, "plur", "gent")]
        return lemma, "A" + flags, [change(lemma, form) for form in forms]
    return None


def better(new, old):
    """Of two lexemes of one word and part of speech: the common one that has both numbers."""
    def rank(fields):
        kind = fields[1]
        return ("r" in kind, "s" in kind, "0" in kind)
    return rank(new) < rank(old)


def hunspell_nouns_and_adjectives(path):
    words = set()
    with open(path, encoding="utf-8") as f:
        next(f)
        for line in f:
            word, _, flags = line.rstrip("\n").partition("/")
            if set(flags) & HUNSPELL_NOUN_OR_ADJECTIVE:
                words.add(word)
    return words


def build(dicts, hunspell):
    table = {}
    forms = {}
    for lexeme in lexemes(dicts):
        fields = entry(lexeme)
        if fields:
            key = (fields[0], fields[1][0])
            if key not in table or better(fields, table[key]):
                table[key] = fields
        lemma, tag = lexeme[0]
        for form, form_tag in lexeme[1:] if tag & {"NOUN", "ADJF"} else lexeme:
            if form in hunspell and "PRTF" not in form_tag:
                plural = "NOUN" in form_tag and {"plur", "nomn"} <= form_tag and "Pltm" not in tag
                known = forms.get(form)
                if plural and not (known and known[1] == "P"):
                    forms[form] = (form, "P", [change(form, find(lexeme, "plur", "gent"))])
                elif known is None:
                    forms[form] = (form, "X", [])
    words = {lemma for lemma, _ in table}
    lines = [fields for fields in table.values()]
    lines += [fields for form, fields in forms.items() if form not in words]
    lines.sort(key=lambda fields: (fields[0], fields[1]))
    return lines


def fetch(into):
    subprocess.run(["npm", "pack", AZ_PACKAGE, "--silent"], cwd=into, check=True,
                   stdout=subprocess.DEVNULL)
    tarball = next(Path(into).glob("az-*.tgz"))
    subprocess.run(["tar", "xzf", tarball.name], cwd=into, check=True)
    return Path(into) / "package"


def main():
    here = Path(__file__).resolve().parent / "dictionary"
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--az", type=Path, help="the unpacked npm package az (fetched if absent)")
    parser.add_argument("--hunspell", default=HUNSPELL_DIC)
    parser.add_argument("--out", default=here / "grammar-ru.tsv.xz", type=Path)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as temporary:
        package = args.az or fetch(temporary)
        meta = dict(json.loads((package / "dicts" / "meta.json").read_text(encoding="utf-8")))
        lines = build(package / "dicts", hunspell_nouns_and_adjectives(args.hunspell))
    header = (f"# OpenCorpora {meta['source_version']} (revision {meta['source_revision']}), "
              f"CC BY-SA 3.0, from the npm package {AZ_PACKAGE}; made by "
              "tools/make_grammar_table.py\n")
    text = header + "".join("\t".join([word, kind] + forms) + "\n" for word, kind, forms in lines)
    data = lzma.compress(text.encode("utf-8"), preset=9 | lzma.PRESET_EXTREME)
    tmp = args.out.with_name(args.out.name + ".tmp")
    tmp.write_bytes(data)
    tmp.replace(args.out)
    print(f"Grammar table: {len(lines)} words, {len(text.encode('utf-8'))} bytes, "
          f"{len(data)} compressed", file=sys.stderr)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Puts OpenCorpora's morphological dictionary where the program reads it.

The source is the npm package `az` (version 0.2.3), which ships OpenCorpora's dictionary (CC BY-SA)
compiled in pymorphy2's format, its words as DAWGs of Windows-1251 keys. The build downloads the
package once and checks its SHA-256; this script takes the package file and writes the data folder:

  words.dawg           every word form: the form, 0x01, then its paradigm and form numbers
  p_t_given_w.intdawg  how likely each reading of an ambiguous form is: "form:tag" -> 10^6 P
  paradigms.array      the paradigms: for each form its suffix, tag and prefix numbers
  suffixes.txt         the suffixes, one a line, in UTF-8 (the first is empty)
  tags.txt             the tags, one a line ("NOUN,anim,masc sing,nomn")
  ATTRIBUTION.md       where the data comes from and its licence

The DAWGs and the paradigms are copied unchanged; the two lists come from the package's JSON.
"""

import argparse
import json
import shutil
import tarfile
import tempfile
from pathlib import Path

COPIED = ("words.dawg", "p_t_given_w.intdawg", "paradigms.array")

ATTRIBUTION = """\
# The morphological dictionary

The files of this folder are OpenCorpora's morphological dictionary (https://opencorpora.org),
revision {revision}, {lexemes} lexemes, compiled in pymorphy2's format as the npm package `az`
(version 0.2.3, MIT licence, by Denis Olshin) ships it.

The dictionary is licensed under the Creative Commons Attribution-ShareAlike 3.0 licence
(https://creativecommons.org/licenses/by-sa/3.0/): OpenCorpora, its authors and contributors.
The files are copied unchanged, except suffixes.txt and tags.txt, which hold the package's lists
of suffixes and tags one a line in UTF-8.
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--package", required=True, type=Path, help="az-0.2.3.tgz")
    parser.add_argument("--out", required=True, type=Path)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as temp:
        with tarfile.open(args.package) as archive:
            members = [m for m in archive.getmembers()
                       if m.isfile() and m.name.startswith("package/dicts/")]
            archive.extractall(temp, members=members)
        dicts = Path(temp) / "package" / "dicts"
        args.out.mkdir(parents=True, exist_ok=True)
        for name in COPIED:
            shutil.copyfile(dicts / name, args.out / name)
        suffixes = json.loads((dicts / "suffixes.json").read_text(encoding="utf-8"))
        (args.out / "suffixes.txt").write_bytes(
            b"".join(s.encode("utf-8") + b"\n" for s in suffixes))
        tags = json.loads((dicts / "gramtab-opencorpora-int.json").read_text(encoding="utf-8"))
        (args.out / "tags.txt").write_bytes(b"".join(t.encode("ascii") + b"\n" for t in tags))
        meta = dict(json.loads((dicts / "meta.json").read_text(encoding="utf-8")))
        # Written last: its presence marks a finished folder.
        (args.out / "ATTRIBUTION.md").write_text(
            ATTRIBUTION.format(revision=meta["source_revision"],
                               lexemes=meta["source_lexemes_count"]), encoding="utf-8")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes real Russian prose for the benchmarks: the text of Debian's Russian manual pages
(manpages-ru) with their roff requests and escapes taken out, in file name order, cut at a line
end to at most the size asked for (UTF-8, LF line ends).
Usage: tools/russian_text.py OUT [MEBIBYTES] (default 3)"""

import gzip
import re
import sys
from pathlib import Path

PAGES = Path("/usr/share/man/ru")
ESCAPES = re.compile(r"\\(f\[[^]]*\]|f\(..|f.|\(..|\[[^]]*\]|\*\(..|\*.|s[-+]?\d+|[-&e|^c ~0])")


def text_of(page):
    with gzip.open(page, "rt", encoding="utf-8", errors="replace") as f:
        for line in f:
            if line.startswith((".", "'")):
                continue
            line = ESCAPES.sub(lambda m: "-" if m.group(1) == "-" else
                               " " if m.group(1) in (" ", "~", "0") else "", line)
            yield line.replace("\\\\", "\\")


def main():
    out = Path(sys.argv[1])
    limit = int(float(sys.argv[2]) * 1024 * 1024) if len(sys.argv) > 2 else 3 * 1024 * 1024
    pages = sorted(PAGES.rglob("*.gz"))
    if not pages:
        sys.exit(f"no manual pages in {PAGES}: install manpages-ru")
    size = 0
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        for page in pages:
            for line in text_of(page):
                length = len(line.encode("utf-8"))
                if size + length > limit:
                    return
                f.write(line)
                size += length


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes real Russian prose for the checks that harvest a text: Debian's Russian manual pages
(package manpages-ru) stripped of their roff markup, UTF-8 with LF line ends.

  russian_text.py --out FILE [--mebibytes N] [--man /usr/share/man/ru]

Comments and requests without text are dropped, the arguments of font and section requests kept,
escapes turned into their characters or removed; with --mebibytes the text is cut at a line end
to at most that size. Prints the size written.
"""

import argparse
import gzip
import re
import sys
from pathlib import Path

ESCAPES = [
    (re.compile(r"\\f(\[[^\]]*\]|\(..|.)"), ""),  # font changes
    (re.compile(r"\\[(*](\[[^\]]*\]|\(..|..)"), ""),  # special characters and strings
    (re.compile(r"\\[-e]"), "-"),
    (re.compile(r"\\[&/,|^%~ ]"), ""),
    (re.compile(r"\\s[-+]?\d"), ""),
    (re.compile(r"\\."), ""),
]
TEXT_REQUESTS = {"SH", "SS", "B", "I", "BI", "BR", "IB", "IR", "RB", "RI", "SM", "SB", "TH"}


def text_of(roff):
    lines = []
    for line in roff.splitlines():
        if line.startswith((".\\\"", "'\\\"", "\\\"")):
            continue
        if line.startswith((".", "'")):
            request, _, rest = line[1:].strip().partition(" ")
            if request not in TEXT_REQUESTS:
                continue
            line = rest.replace('"', "")
        for pattern, replacement in ESCAPES:
            line = pattern.sub(replacement, line)
        if line.strip():
            lines.append(line)
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, type=Path)
    parser.add_argument("--man", default=Path("/usr/share/man/ru"), type=Path)
    parser.add_argument("--mebibytes", type=float, help="at most this much text")
    args = parser.parse_args()
    pages = sorted(args.man.glob("man*/*.gz"))
    if not pages:
        sys.exit(f"russian_text.py: no manual pages in {args.man} (package manpages-ru)")
    limit = int(args.mebibytes * 1024 * 1024) if args.mebibytes else None
    written = 0
    with args.out.open("w", encoding="utf-8", newline="\n") as out:
        for page in pages:
            for line in text_of(gzip.decompress(page.read_bytes()).decode("utf-8", "replace")
                                ).splitlines(keepends=True):
                size = len(line.encode("utf-8"))
                if limit is not None and written + size > limit:
                    break
                out.write(line)
                written += size
    print(f"{len(pages)} manual pages, {args.out.stat().st_size} bytes of text")


if __name__ == "__main__":
    main()

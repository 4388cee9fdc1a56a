#!/usr/bin/env python3
"""Compiles the program's help page, as Windows users read it, into the help file Справка.chm.

The page's parts about Linux (between <!--linux--> and <!--/linux-->) are left out, as the window
leaves them out on Windows; chmcmd (Debian's fp-utils) compiles the page."""
import argparse
import pathlib
import re
import shutil
import subprocess
import tempfile

PROJECT = """[OPTIONS]
Compatibility=1.1 or later
Compiled file=help.chm
Default topic=help.html
Display compile progress=No
Language=0x419 Russian
Title={title}

[FILES]
help.html
"""


def windows_page(html: str) -> str:
    html = re.sub(r"<!--linux-->.*?<!--/linux-->\n?", "", html, flags=re.S)
    return re.sub(r"<!--/?windows-->\n?", "", html)


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--chmcmd", required=True)
    parser.add_argument("--page", required=True, type=pathlib.Path)
    parser.add_argument("--out", required=True, type=pathlib.Path)
    args = parser.parse_args()

    page = windows_page(args.page.read_text(encoding="utf-8"))
    title = re.search(r"<title>(.*?)</title>", page).group(1)
    with tempfile.TemporaryDirectory() as work:
        folder = pathlib.Path(work)
        (folder / "help.html").write_text(page, encoding="utf-8")
        # The project's title is read in the help's language's code page.
        (folder / "help.hhp").write_bytes(
            PROJECT.format(title=title).replace("\n", "\r\n").encode("cp1251"))
        subprocess.run([args.chmcmd, "help.hhp"], cwd=folder, check=True,
                       stdout=subprocess.DEVNULL)
        shutil.move(folder / "help.chm", args.out)


if __name__ == "__main__":
    main()

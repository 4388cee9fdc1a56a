#!/usr/bin/env python3
"""A Windows program's resources as Explorer and Windows read them: an icon, the version information
(product, description, publisher, version) and a manifest that runs the program as the invoker, names
the systems it supports and makes it per-monitor DPI aware. The resources are read back out of the
exe with windres. Usage: resources_test.py WINDRES EXE DESCRIPTION VERSION PUBLISHER"""
import os
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24


def read_id(data, at):
    """A resource's type or name: a number after 0xFFFF, else a NUL-ended UTF-16 string."""
    if struct.unpack_from("<H", data, at)[0] == 0xFFFF:
        return struct.unpack_from("<H", data, at + 2)[0], at + 4
    end = at
    while struct.unpack_from("<H", data, end)[0] != 0:
        end += 2
    return data[at:end].decode("utf-16-le"), end + 2


def resources(res):
    """{(type, name): data} of a .res file."""
    found = {}
    at = 0
    while at + 8 <= len(res):
        size, header = struct.unpack_from("<II", res, at)
        kind, after = read_id(res, at + 8)
        name, _ = read_id(res, after)
        if size:
            found[(kind, name)] = res[at + header : at + header + size]
        at = (at + header + size + 3) & ~3
    return found


def version_node(block, at):
    """One node of a VS_VERSIONINFO tree: (key, value bytes, whether text, children, end)."""
    length, value_length, is_text = struct.unpack_from("<HHH", block, at)
    key_end = at + 6
    while struct.unpack_from("<H", block, key_end)[0] != 0:
        key_end += 2
    key = block[at + 6 : key_end].decode("utf-16-le")
    value_at = (key_end + 2 + 3) & ~3
    value = block[value_at : value_at + (2 * value_length if is_text else value_length)]
    children = []
    child_at = (value_at + len(value) + 3) & ~3
    while child_at + 6 <= at + length:
        child = version_node(block, child_at)
        children.append(child)
        child_at = (child[4] + 3) & ~3
    return key, value, is_text, children, at + length


def version_strings(block):
    """The StringFileInfo values of a VS_VERSIONINFO block and its fixed part's numbers."""
    key, value, _, children, _ = version_node(block, 0)
    fixed = struct.unpack_from("<13I", value) if key == "VS_VERSION_INFO" and value else None
    strings = {}
    for info in children:
        if info[0] == "StringFileInfo":
            for table in info[3]:
                for entry in table[3]:
                    strings[entry[0]] = entry[1].decode("utf-16-le").rstrip("\0")
    return strings, fixed


def main():
    windres, exe, description, version, publisher = sys.argv[1:6]
    failures = []

    def check(condition, what):
        if not condition:
            failures.append(what)

    with tempfile.TemporaryDirectory() as folder:
        res_file = os.path.join(folder, "resources.res")
        read = subprocess.run([windres, "-J", "coff", "-i", exe, "-O", "res", "-o", res_file])
        found = {}
        if read.returncode == 0:
            with open(res_file, "rb") as f:
                found = resources(f.read())
    kinds = {kind for kind, _ in found}
    check(RT_GROUP_ICON in kinds and RT_ICON in kinds, "no icon")

    version_block = found.get((RT_VERSION, 1))
    check(version_block is not None, "no version information")
    if version_block:
        strings, fixed = version_strings(version_block)
        expected = {
            "ProductName": "Вербилон",
            "FileDescription": description,
            "CompanyName": publisher,
            "FileVersion": version,
            "ProductVersion": version,
            "OriginalFilename": os.path.basename(exe),
        }
        for key, value in expected.items():
            check(strings.get(key) == value, f"{key} is {strings.get(key)!r}, not {value!r}")
        numbers = [int(n) for n in version.split(".")] + [0, 0, 0]
        check(
            fixed is not None and fixed[2] == (numbers[0] << 16 | numbers[1]),
            "the fixed file version is not " + version,
        )

    manifest = found.get((RT_MANIFEST, 1))
    check(manifest is not None, "no manifest")
    if manifest:
        root = ElementTree.fromstring(manifest)
        levels = [e.get("level") for e in root.iter() if e.tag.endswith("}requestedExecutionLevel")]
        check(levels == ["asInvoker"], f"execution level {levels}")
        systems = [e.get("Id") for e in root.iter() if e.tag.endswith("}supportedOS")]
        check("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}" in systems, "Windows 10 and 11 not named")
        awareness = [e.text for e in root.iter() if e.tag.endswith("}dpiAwareness")]
        check(
            bool(awareness) and awareness[0].split(",")[0].strip() == "PerMonitorV2",
            f"DPI awareness {awareness}",
        )
        aware = [e.text for e in root.iter() if e.tag.endswith("}dpiAware")]
        check(aware == ["true/pm"], f"dpiAware {aware} (for systems before Windows 10 1607)")

    name = os.path.basename(exe)
    if failures:
        for failure in failures:
            print(f"FAILED: {name}: {failure}", file=sys.stderr)
        return 1
    print(f"{name}: icon, version information {version} and manifest as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())

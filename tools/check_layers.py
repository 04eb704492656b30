#!/usr/bin/env python3
"""Fails when a folder includes a header of a layer it may not see.

Each folder may include only the folders listed for it below (and itself).
The table mirrors the folder map of README.md. Given a build folder as
well, it also runs the README's cheap commands against it
(tools/readme_commands.py).
"""
import os
import re
import sys

ALLOWED = {
    "platform/rtl": [],
    "platform/gdi": ["platform/rtl"],
    "platform/vcl": ["platform/rtl", "platform/gdi"],
    "platform/backend": ["platform/rtl", "platform/gdi", "platform/vcl"],
    "platform/ribbon": ["platform/rtl", "platform/gdi", "platform/vcl"],
    "platform/cab": ["platform/rtl"],
    "core": ["platform/rtl", "platform/gdi", "platform/vcl"],
    "graphics": ["platform/rtl", "platform/gdi", "platform/vcl", "core"],
    "fill": ["platform/rtl", "platform/gdi", "platform/vcl", "core", "graphics"],
    "xml": ["platform/rtl"],
    "archive": ["platform/rtl", "platform/gdi", "platform/vcl", "platform/cab", "core", "xml"],
    "themes": ["platform/rtl", "platform/gdi", "platform/vcl", "core", "graphics", "fill", "xml", "archive"],
    "ribbon": ["platform/rtl", "platform/gdi", "platform/vcl", "platform/ribbon", "core", "graphics",
               "fill", "xml", "archive", "themes"],
    "controls": ["platform/rtl", "platform/gdi", "platform/vcl", "core", "graphics", "fill", "xml", "archive",
                 "themes"],
    "html": ["platform/rtl", "platform/gdi", "platform/vcl", "core", "graphics", "fill", "xml", "archive",
             "themes", "controls"],
    "cli": ["platform/rtl", "platform/gdi", "platform/vcl", "platform/backend", "platform/ribbon", "platform/cab",
            "core", "graphics", "fill", "xml", "archive", "themes", "ribbon", "controls", "html"],
}
FOLDERS = sorted(ALLOWED, key=len, reverse=True)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path):
    for f in FOLDERS:
        if path == f or path.startswith(f + "/"):
            return f
    return None


def main(root):
    bad = []
    for folder in ALLOWED:
        base = os.path.join(root, folder)
        if not os.path.isdir(base):
            continue
        for dirpath, dirnames, files in os.walk(base):
            rel_dir = os.path.relpath(dirpath, root)
            if folder_of(rel_dir) != folder:
                continue  # a nested folder that is a layer of its own
            for name in files:
                if not name.endswith((".h", ".cpp", ".inc")):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8", errors="replace") as fh:
                    for lineno, line in enumerate(fh, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = folder_of(m.group(1))
                        if target and target != folder and target not in ALLOWED[folder]:
                            bad.append(f"{os.path.relpath(path, root)}:{lineno}: {folder} may not include {m.group(1)}")
    for b in bad:
        print(b)
    if bad:
        return 1
    print("layering: ok")
    return 0


def main_with_readme(root, build):
    """The layering check, then the README's cheap commands against build."""
    status = main(root)
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import readme_commands
    return readme_commands.main(root, build) or status


if __name__ == "__main__":
    if len(sys.argv) > 2:
        sys.exit(main_with_readme(sys.argv[1], sys.argv[2]))
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))

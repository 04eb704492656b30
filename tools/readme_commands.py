#!/usr/bin/env python3
"""Runs the cheap commands of README.md against a build and fails when one
does not work as written.

Checked: every `ctest --test-dir build -R '...'` selects at least one test;
every `./build/tests/.../<program> --gtest_filter='...'` selects at least
one test case; every `./build/examples/<program> <file>.png` writes its PNG
(into a scratch folder), and every other example command names a built
program; every `make <target>` is a target of the Makefile; a compile command
writes its program under build/;
every file of the tree, script and test named in backticks exists; every KYT_ setting the
README names is read somewhere.

Usage: readme_commands.py ROOT BUILD
"""
import os
import re
import shlex
import subprocess
import sys
import tempfile


def code_lines(text):
    """Lines of the fenced sh blocks and the backticked commands of tables."""
    lines, inside = [], False
    for line in text.splitlines():
        if line.startswith("```"):
            inside = not inside
            continue
        if inside:
            lines.append(line.split("  #")[0].strip())
        elif line.startswith("|"):
            lines += re.findall(r"`([^`]+)`", line)
    return [l for l in lines if l]


def run(cmd, cwd=None):
    return subprocess.run(cmd, cwd=cwd, capture_output=True, text=True, timeout=120)


def check(root, build):
    with open(os.path.join(root, "README.md"), encoding="utf-8") as fh:
        text = fh.read()
    bad = []

    def local(path):  # a README path under build/ in this build folder
        return os.path.abspath(os.path.join(build, os.path.relpath(path, "build")) if path.startswith("build/") else path)

    listed = run(["ctest", "--test-dir", build, "-N"]).stdout
    test_names = set(re.findall(r"Test\s+#\d+: (\S+)", listed))
    with open(os.path.join(root, "Makefile"), encoding="utf-8") as fh:
        make_targets = set(re.findall(r"^([\w-]+):", fh.read(), re.M))

    for line in code_lines(text):
        try:
            words = shlex.split(line)
        except ValueError:
            continue
        if not words:
            continue
        if words[0] == "ctest" and "-R" in words:
            pattern = words[words.index("-R") + 1]
            out = run(["ctest", "--test-dir", build, "-N", "-R", pattern]).stdout
            m = re.search(r"Total Tests: (\d+)", out)
            if not m or int(m.group(1)) == 0:
                bad.append(f"`{line}` selects no test")
        elif words[0].startswith("./build/tests/"):
            prog = local(words[0][2:])
            filters = [w for w in words if w.startswith("--gtest_filter=")]
            if not os.access(prog, os.X_OK):
                bad.append(f"`{line}`: {words[0]} is not built")
                continue
            out = run([prog, "--gtest_list_tests"] + filters).stdout
            if not any(l.startswith("  ") for l in out.splitlines()):
                bad.append(f"`{line}` selects no test")
        elif words[0].startswith("./build/examples/"):
            prog = local(words[0][2:])
            if not os.access(prog, os.X_OK):
                bad.append(f"`{line}`: {words[0]} is not built")
                continue
            if len(words) != 2 or not words[1].endswith(".png"):
                continue  # other forms (a window, a folder of sheets) are only checked to be built
            with tempfile.TemporaryDirectory() as scratch:
                out_file = os.path.join(scratch, os.path.basename(words[1]))
                r = run([prog, out_file], cwd=scratch)
                if r.returncode != 0 or not os.path.exists(out_file) or os.path.getsize(out_file) == 0:
                    bad.append(f"`{line}` failed: {r.stderr.strip()[:200]}")
        elif "-o" in words[:-1] and any(w in ("c++", "g++", "clang++") for w in words):
            # A compile line of the README leaves its program in the build folder.
            target = words[words.index("-o") + 1]
            if not target.startswith("build/"):
                bad.append(f"`{line}` writes {target} into the source tree (use build/)")
        elif words[0] == "make" and len(words) > 1:
            if words[1] not in make_targets:
                bad.append(f"`{line}`: no make target {words[1]}")
        elif words[0] == "bash" and len(words) > 1:
            if not os.path.exists(os.path.join(root, words[1])):
                bad.append(f"`{line}`: {words[1]} does not exist")

    # Tests and scripts named in backticks in the text.
    for name in re.findall(r"`([a-z]+_[a-z_]+|layering)`", text):
        if (name.startswith("backend_") or name == "layering") and name not in test_names:
            bad.append(f"the README names the test `{name}`, which does not exist")
    # Every file or folder of the tree named in backticks, alone or at the
    # start of a command (`scripts/setup`, `fill/figures.h`).
    tree = r"(?:app|archive|bench|cli|cmake|controls|core|examples|fill|fuzz|graphics|html|platform|ribbon|scripts|tests|themes|tools|xml)"
    for path in re.findall(r"`(" + tree + r"/[\w./-]*[\w/])(?:`| )", text):
        if not os.path.exists(os.path.join(root, path)):
            bad.append(f"the README names {path}, which does not exist")

    # Every KYT_ setting the README names is read by the code or the scripts.
    sources = []
    for folder in ("platform", "app", "scripts", ".ci", "tests", "examples", "fuzz", "bench", "tools"):
        for dirpath, _, files in os.walk(os.path.join(root, folder)):
            for f in files:
                if f.endswith((".cpp", ".h", ".sh", ".txt", ".cmake", ".py")) or folder in ("scripts", ".ci"):
                    try:
                        with open(os.path.join(dirpath, f), encoding="utf-8", errors="replace") as fh:
                            sources.append(fh.read())
                    except OSError:
                        pass
    for top in ("Makefile", "CMakeLists.txt"):
        with open(os.path.join(root, top), encoding="utf-8") as fh:
            sources.append(fh.read())
    blob = "\n".join(sources)
    for setting in sorted(set(re.findall(r"\bKYT_[A-Z_]+\b", text))):
        if setting not in blob:
            bad.append(f"the README names {setting}, which nothing reads")
    return bad


def main(root, build):
    bad = check(root, build)
    for b in bad:
        print("README: " + b)
    if bad:
        return 1
    print("README commands: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))

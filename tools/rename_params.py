#!/usr/bin/env python3
"""Renames the parameters of the functions in the given files to the
project's rule: aName (a lower-case a, then PascalCase).

  tools/rename_params.py [--names FILE] [--dry-run] FILE...
  tools/rename_params.py --self-test

A parameter is renamed in its parameter list and, for a definition, in the
constructor's initializer list and the body; comments and string literals
are left alone, as are member accesses (x.Name, p->Name, T::Name), lambda
parameters and function types (void(int v)). A parameter keeps its name
when the new one is already used in the same function, and when FILE of
--names lists "Function: Name" for it (a name that the pack's documented
interface gives, kept as it is). Build and run the tests afterwards: the
compiler finds what a rename missed.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_function_length import blank  # noqa: E402

KEYWORDS = {"if", "for", "while", "switch", "return", "sizeof", "catch", "decltype", "static_cast",
            "dynamic_cast", "reinterpret_cast", "const_cast", "alignof", "noexcept", "void", "new", "delete",
            "throw", "case", "typeid", "alignas", "static_assert", "requires", "co_return", "else", "do",
            "operator", "template", "typename", "using", "auto"}
TYPE_WORDS = {"const", "unsigned", "signed", "long", "short", "int", "char", "bool", "float", "double",
              "struct", "class", "enum", "volatile", "char16_t", "char32_t", "char8_t", "wchar_t"}
PARAM = re.compile(r"^(?P<type>(?:const\s+)?[A-Za-z_][\w:]*(?:\s*<.*>)?(?:\s*(?:const|[*&]))*[\s*&]+)"
                   r"(?P<name>[A-Za-z_]\w*)\s*(?:=.*)?$", re.S)


def new_name(name):
    if re.match(r"^a[A-Z]", name):
        return name
    if name == "v":
        return "aValue"
    if name.lower() == "dc":
        return "aDC"
    if re.match(r"^A[A-Z][a-z]", name):
        name = name[1:]
    return "a" + name[0].upper() + name[1:]


def split_params(text):
    """Top-level comma-separated pieces with their start offsets."""
    pieces, depth, start = [], 0, 0
    for k, c in enumerate(text):
        if c in "(<[{":
            depth += 1
        elif c in ")>]}":
            depth -= 1
        elif c == "," and depth == 0:
            pieces.append((start, text[start:k]))
            start = k + 1
    pieces.append((start, text[start:]))
    return pieces


def matching(code, i, open_c, close_c):
    depth = 0
    for j in range(i, len(code)):
        if code[j] == open_c:
            depth += 1
        elif code[j] == close_c:
            depth -= 1
            if depth == 0:
                return j
    return -1


def function_name_before(code, i):
    m = re.search(r"(~?[A-Za-z_]\w*)\s*$", code[:i])
    return m.group(1) if m else None


def body_span(code, close):
    """The span after a parameter list that its names reach: through a
    constructor's initializer list to the end of the body, or nothing for
    a declaration."""
    j = close + 1
    n = len(code)
    while j < n:
        c = code[j]
        if c == ";":
            return None
        if c == "{":
            # A brace initializer of a member in the initializer list goes
            # on to the next one; the body ends the definition.
            before = code[close + 1:j].rstrip()
            if re.search(r":[^:]", code[close + 1:j] + " ") and re.search(r"[\w>]$", before) and \
                    not re.search(r"\b(?:const|override|final|noexcept|mutable)$", before):
                j = matching(code, j, "{", "}") + 1
                continue
            return close + 1, matching(code, j, "{", "}") + 1
        if c == "(":
            j = matching(code, j, "(", ")") + 1
            continue
        if c in "=)}":
            return None
        j += 1
    return None


def rename_file(path, keep, dry_run):
    text = open(path, encoding="utf-8").read()
    code = blank(text)
    edits = []  # (start, end, new)
    i = 0
    while True:
        i = code.find("(", i)
        if i < 0:
            break
        name = function_name_before(code, i)
        prev = code[:i].rstrip()[-1:] if i else ""
        close = matching(code, i, "(", ")")
        if close < 0:
            break
        if not name or name in KEYWORDS or prev == "]" or name[0].isdigit():
            i += 1
            continue
        inner = code[i + 1:close]
        params = []
        ok = inner.strip() != ""
        for off, piece in split_params(inner):
            m = PARAM.match(piece.strip())
            if not m or m.group("name") in TYPE_WORDS or m.group("type").split()[0] in KEYWORDS:
                ok = False
                break
            lead = len(piece) - len(piece.lstrip())
            start = i + 1 + off + lead + m.start("name")
            params.append((m.group("name"), start))
        if not ok:
            i += 1
            continue
        span = body_span(code, close)
        scope_end = span[1] if span else close
        scope = code[i:scope_end]
        for pname, pstart in params:
            target = new_name(pname)
            kept = keep.get(name, set()) | keep.get("*", set())
            if re.match(r"^T[A-Z]", name):
                kept = kept | keep.get("Create", set())  # a constructor
            if target == pname or pname in kept:
                continue
            if re.search(r"\b%s\b" % re.escape(target), scope):
                continue
            edits.append((pstart, pstart + len(pname), target))
            if span:
                for m in re.finditer(r"\b%s\b" % re.escape(pname), code[span[0]:span[1]]):
                    k = span[0] + m.start()
                    before = code[:k].rstrip()
                    if before.endswith((".", "->", "::")) or code[k + len(pname):].lstrip().startswith("::"):
                        continue
                    edits.append((k, k + len(pname), target))
        i = close + 1
    if not edits:
        return 0
    edits = sorted(set(edits))
    out, last = [], 0
    for s, e, new in edits:
        out.append(text[last:s])
        out.append(new)
        last = e
    out.append(text[last:])
    if not dry_run:
        with open(path, "w", encoding="utf-8") as fh:
            fh.write("".join(out))
    return len(edits)


def read_keep(path):
    keep = {}
    if not path:
        return keep
    for line in open(path, encoding="utf-8"):
        line = line.split("#")[0].strip()
        if ":" in line:
            func, names = line.split(":", 1)
            keep.setdefault(func.strip(), set()).update(names.split())
    return keep


def self_test():
    """The renamer against a made-up source: what it renames and what it
    leaves."""
    import tempfile
    source = (
        "// Sets v.\n"
        "void TFoo::SetWidth(Integer v) { FWidth = v; Other.v = v; }\n"
        "TFoo::TFoo(TComponent* AOwner, Integer Size) : TBase(AOwner), FSize(Size), FRect{0, 0, Size} {\n"
        "  auto f = [](int Size) { return Size; };\n"
        "  Log(u\"Size\", Size, T::Size);\n"
        "}\n"
        "void Draw(HDC DC, const TRect& R, int aValue, int Value);\n"
        "void Keep(int x, int aX) { Use(x, aX); }\n"
        "bool operator==(const TFoo& a, const TFoo& b);\n")
    expected = (
        "// Sets v.\n"
        "void TFoo::SetWidth(Integer aValue) { FWidth = aValue; Other.v = aValue; }\n"
        "TFoo::TFoo(TComponent* AOwner, Integer aSize) : TBase(AOwner), FSize(aSize), FRect{0, 0, aSize} {\n"
        "  auto f = [](int aSize) { return aSize; };\n"
        "  Log(u\"Size\", aSize, T::Size);\n"
        "}\n"
        "void Draw(HDC DC, const TRect& aR, int aValue, int Value);\n"
        "void Keep(int x, int aX) { Use(x, aX); }\n"
        "bool operator==(const TFoo& a, const TFoo& b);\n")
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "sample.cpp")
        with open(path, "w", encoding="utf-8") as fh:
            fh.write(source)
        rename_file(path, {"Draw": {"DC"}, "Create": {"AOwner"}}, False)
        got = open(path, encoding="utf-8").read()
    if got != expected:
        print("self test: got\n" + got)
        return 1
    return 0


def main(argv):
    if "--self-test" in argv:
        return self_test()
    args = argv[1:]
    names = None
    if "--names" in args:
        k = args.index("--names")
        names = args[k + 1]
        del args[k:k + 2]
    dry_run = "--dry-run" in args
    args = [a for a in args if a != "--dry-run"]
    keep = read_keep(names)
    for path in args:
        count = rename_file(path, keep, dry_run)
        print(f"{path}: {count} replacements")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

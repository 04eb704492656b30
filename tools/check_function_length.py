#!/usr/bin/env python3
"""Fails when a function of the pack is longer than 150 lines.

Scans the .cpp files of the pack's folders (not tests, benchmarks, fuzz
targets, examples or tools) with a simple brace matcher: comments, string
and character literals and preprocessor lines are blanked, then every
brace block at namespace or class level whose head ends like a function
(a parameter list, a constructor's initializer list, const, override ...)
is a function body. A function's length runs from the line its head starts
on to its closing brace. Lines inside data tables (a brace initializer
after '=') do not count, so a table of data may be as long as it needs.

  tools/check_function_length.py ROOT [--max N]
  tools/check_function_length.py --self-test

prints path:line: name (lines) for each longer function and fails when
there is one that is not in EXEMPT.
"""
import os
import re
import sys

MAX_LINES = 150
FOLDERS = ["app", "archive", "cli", "controls", "core", "fill", "graphics", "html", "platform", "ribbon",
           "themes", "xml"]
# Functions allowed to run longer for a while (while being split elsewhere);
# the check says when one of them is short enough to leave the set.
EXEMPT = set()

SCOPE_KEYWORDS = re.compile(r"^(?:template\s*<.*>\s*)?(?:class|struct|union|enum|namespace|extern)\b", re.S)
FUNCTION_TAIL = re.compile(r"(?:\)|\bconst|\boverride|\bfinal|\bnoexcept|\bmutable|\btry)\s*$")


def blank(text):
    """The text with comments, literals and preprocessor lines replaced by
    spaces; newlines are kept, so line numbers stay."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == "#":
            # A preprocessor line, with its continuations.
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append(" \n")
                    i += 2
                    continue
                out.append(" ")
                i += 1
            continue
        if c == "\n":
            line_start = True
            out.append(c)
            i += 1
            continue
        if not c.isspace():
            line_start = False
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                out.append(" ")
                i += 1
            continue
        if text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
            continue
        raw = re.match(r'(?:u8|u|U|L)?R"([^(\s]*)\(', text[i:i + 24])
        if raw and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            end = text.find(")" + raw.group(1) + '"', i + raw.end())
            j = n if end < 0 else end + len(raw.group(1)) + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
            continue
        if c == '"' or (c == "'" and not is_digit_separator(text, i)):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
            continue
        out.append(c)
        i += 1
    return "".join(out)


def is_digit_separator(text, i):
    """A quote inside a number (1'000), not one that opens a character."""
    j = i
    while j > 0 and (text[j - 1].isalnum() or text[j - 1] == "_"):
        j -= 1
    word = text[j:i]
    return bool(word) and word not in ("u", "U", "L", "u8") and word[0].isdigit()


def strip_groups(head):
    """The head with the insides of parentheses and angle-free brackets
    removed, keeping the parentheses."""
    out, depth = [], 0
    for c in head:
        if c == "(":
            if depth == 0:
                out.append("(")
            depth += 1
        elif c == ")":
            depth = max(depth - 1, 0)
            if depth == 0:
                out.append(")")
        elif depth == 0:
            out.append(c)
    return "".join(out)


def has_initializer_list(flat):
    return re.search(r"\)\s*:(?!:)", flat) is not None


def is_data(flat):
    """A head that starts an initializer: an '=' that is no operator."""
    flat = re.sub(r"\boperator\s*(?:[=!<>+\-*/%^&|]=?|==|\(\)|\[\]|<<=?|>>=?)", "operator", flat)
    flat = re.sub(r"[=!<>]=", " ", flat)
    return "=" in flat


def function_name(head):
    flat = strip_groups(head)
    flat = re.sub(r"->.*$", "", flat, flags=re.S)
    flat = re.sub(r"\)\s*:(?!:).*$", ")", flat, flags=re.S)
    flat = re.sub(r"\bnoexcept\s*\(\)", "", flat)
    m = re.search(r"((?:[A-Za-z_~]\w*\s*(?:<[^()]*>)?\s*::\s*)*(?:operator\s*\S+?|~?[A-Za-z_]\w*))\s*\(\)[^()]*$",
                  flat)
    return re.sub(r"\s+", "", m.group(1)) if m else flat.strip()[-60:]


def scan(text):
    """Yields (line, name, length) for every function body."""
    code = blank(text)
    n = len(code)
    line_of = [0] * (n + 1)
    line = 1
    for k, c in enumerate(code):
        line_of[k] = line
        if c == "\n":
            line += 1
    line_of[n] = line

    def match(i):
        """Index of the brace that closes the one at i, and the number of
        lines inside data initializers in between."""
        depth, data_lines, data_start, j = 0, 0, [], i
        while j < n:
            c = code[j]
            if c == "{":
                prev = code[:j].rstrip()[-1:] if j else ""
                if depth > 0 and prev == "=" and not data_start:
                    data_start.append((depth + 1, j))
                depth += 1
            elif c == "}":
                if data_start and data_start[0][0] == depth:
                    data_lines += line_of[j] - line_of[data_start[0][1]] + 1
                    data_start.clear()
                depth -= 1
                if depth == 0:
                    return j, data_lines
            j += 1
        return n - 1, data_lines

    found = []
    head_start = 0
    i = 0
    while i < n:
        c = code[i]
        if c in ";}":
            head_start = i + 1
        elif c == "{":
            head = code[head_start:i]
            stripped = head.strip()
            flat = strip_groups(stripped)
            if not stripped or (SCOPE_KEYWORDS.match(stripped) and not FUNCTION_TAIL.search(flat)):
                # A namespace, class or enumeration: its members are heads
                # of their own.
                head_start = i + 1
            elif is_data(flat):
                i, _ = match(i)
                head_start = i + 1
            elif has_initializer_list(flat) and re.search(r"[\w>]\s*$", flat) and \
                    not FUNCTION_TAIL.search(flat):
                # A member's brace initializer in a constructor's list.
                i, _ = match(i)
            elif "(" in flat and (FUNCTION_TAIL.search(flat) or re.search(r"->", flat) or
                                  (has_initializer_list(flat) and flat.rstrip().endswith("}"))):
                end, data_lines = match(i)
                first = head_start + (len(head) - len(head.lstrip()))
                length = line_of[end] - line_of[first] + 1 - data_lines
                found.append((line_of[first], function_name(stripped), length))
                i = end
                head_start = i + 1
            else:
                # Anything else (an initializer without '=', a lambda
                # outside a function): skipped whole.
                i, _ = match(i)
                head_start = i + 1
        i += 1
    return found


def self_test():
    """The scanner against made-up sources: a long function in each of the
    shapes a head takes, a short one, and long data tables."""
    body = "  x += 1;\n" * 150
    table = "  {1, 2},\n" * 300
    text = (
        "namespace kyt {\n"
        "namespace {\n"
        "const int kTable[][2] = {\n" + table + "};\n"
        "int Short(int a) { return a; }\n"
        "}  // namespace\n"
        "TLong::TLong(int a) : TBase(a), FX{a} {\n" + body + "}\n"
        "bool TLong::operator==(const TLong& a) const {\n" + body + "}\n"
        "struct TLocal {\n  void Run() override {\n" + body + "  }\n};\n"
        "int WithTable(char c = '{') {\n  static const int k[] = {\n" + table + "  };\n  return k[0];\n}\n"
        "auto Trailing() -> int {\n  const char* s = \"}}\";  // }\n" + body + "}\n"
        "}  // namespace kyt\n")
    found = {name: length for _, name, length in scan(text)}
    expected = {"Short": 1, "TLong::TLong": 152, "TLong::operator==": 152, "Run": 152, "WithTable": 3,
                "Trailing": 153}
    if found != expected:
        print(f"self test: found {found}, expected {expected}")
        return 1
    return 0


def main(argv):
    if "--self-test" in argv:
        return self_test()
    root = argv[1] if len(argv) > 1 else "."
    limit = int(argv[argv.index("--max") + 1]) if "--max" in argv else MAX_LINES
    long_ones, exempted = [], []
    for folder in FOLDERS:
        for dirpath, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if not name.endswith(".cpp"):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8", errors="replace") as fh:
                    text = fh.read()
                for line, func, length in scan(text):
                    if length <= limit:
                        continue
                    entry = f"{os.path.relpath(path, root)}:{line}: {func} ({length} lines)"
                    (exempted if func in EXEMPT else long_ones).append(entry)
    for entry in exempted:
        print(f"exempt until split: {entry}")
    still_long = {entry.split(": ", 1)[1].rsplit(" (", 1)[0] for entry in exempted}
    for func in sorted(EXEMPT - still_long):
        print(f"{func} is short enough now: remove it from EXEMPT")
    for entry in long_ones:
        print(entry)
    if long_ones:
        print(f"{len(long_ones)} function(s) longer than {limit} lines; split them into named steps")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

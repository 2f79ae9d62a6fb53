#!/usr/bin/env python3
"""Lists the Russian string literals of C++ sources that do not go through Qt's translation.

    untranslated_texts.py ROOT FOLDER...   every .cpp and .h under ROOT/FOLDER
    untranslated_texts.py --files FILE...  those files

A literal with a Cyrillic letter passes when the innermost call or macro around it is tr,
translate, QT_TR_NOOP, QT_TRANSLATE_NOOP or QT_TRANSLATE_NOOP3 (so that lupdate finds it),
or when a comment "untranslated: <why>" stands on its line or the line before. Comments are
not texts. Exits 1 and prints FILE:LINE: LITERAL for each literal that fails, 0 when none.
"""
import pathlib
import re
import sys

TRANSLATING = {"tr", "translate", "QT_TR_NOOP", "QT_TRANSLATE_NOOP", "QT_TRANSLATE_NOOP3"}
MARKER = "untranslated:"
CYRILLIC = re.compile("[\u0400-\u04ff]")
IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z_0-9]*")
# An encoding prefix or raw marker before a quote: u8"", u"", U"", L"", R"(...)", u8R"(...)".
PREFIX = re.compile(r"(?:u8|u|U|L)?R?$")


def literals(text):
    """Yields (line, literal text, innermost call name) for each string literal."""
    calls = []  # per open bracket: the name before it, or None
    pending_name = None
    line = 1
    at = 0
    n = len(text)
    while at < n:
        c = text[at]
        if c == "\n":
            line += 1
            at += 1
        elif text.startswith("//", at):
            end = text.find("\n", at)
            at = n if end < 0 else end
        elif text.startswith("/*", at):
            end = text.find("*/", at + 2)
            end = n if end < 0 else end + 2
            line += text.count("\n", at, end)
            at = end
        elif c == '"' or c == "'":
            start_line = line
            raw = c == '"' and pending_name is not None and PREFIX.fullmatch(pending_name) \
                and pending_name.endswith("R")
            if raw:
                close = text.find("(", at)
                delimiter = ")" + text[at + 1:close] + '"'
                end = text.find(delimiter, close)
                end = n if end < 0 else end + len(delimiter)
                body = text[close + 1:end - len(delimiter)]
            else:
                end = at + 1
                while end < n and text[end] != c:
                    end += 2 if text[end] == "\\" else 1
                end += 1
                body = text[at + 1:end - 1]
            line += text.count("\n", at, end)
            if c == '"':
                # A prefix is no call: the call is the one around the literal.
                yield start_line, body, next((name for name in reversed(calls) if name != "("), None) \
                    if calls else None
            pending_name = None
            at = end
        elif c == "(":
            calls.append(pending_name if pending_name and not PREFIX.fullmatch(pending_name) else "(")
            pending_name = None
            at += 1
        elif c == ")":
            if calls:
                calls.pop()
            pending_name = None
            at += 1
        elif c.isalpha() or c == "_":
            match = IDENTIFIER.match(text, at)
            pending_name = match.group(0)
            at = match.end()
        elif c.isspace():
            at += 1
        else:
            if c not in ":":
                pending_name = None if c not in "<>" else pending_name
            at += 1



def check(path):
    text = path.read_text(encoding="utf-8")
    lines = text.split("\n")
    faults = []
    for line, body, call in literals(text):
        if not CYRILLIC.search(body):
            continue
        if call in TRANSLATING:
            continue
        around = lines[line - 1] + (lines[line - 2] if line >= 2 else "")
        if MARKER in around:
            continue
        faults.append(f"{path}:{line}: \"{body}\"")
    return faults


def main(argv):
    if len(argv) >= 2 and argv[1] == "--files":
        files = [pathlib.Path(f) for f in argv[2:]]
    elif len(argv) >= 3:
        root = pathlib.Path(argv[1])
        files = sorted(f for folder in argv[2:] for f in (root / folder).rglob("*")
                       if f.suffix in (".cpp", ".h"))
    else:
        print(__doc__, file=sys.stderr)
        return 2
    faults = [fault for f in files for fault in check(f)]
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

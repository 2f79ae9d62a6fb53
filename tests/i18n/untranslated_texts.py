#!/usr/bin/env python3
"""Lists the Russian string literals of C++ sources that lupdate would not find.

    untranslated_texts.py ROOT FOLDER...   every .cpp and .h under ROOT/FOLDER
    untranslated_texts.py --files FILE...  those files

A literal with a Cyrillic letter passes when the innermost call or macro around it is tr,
QT_TR_NOOP, or translate, QT_TRANSLATE_NOOP or QT_TRANSLATE_NOOP3 with the context written
out as a literal (lupdate reads no variable), or when a comment "untranslated: <why>" stands
on its line or the line before. Comments are not texts. A class whose Q_DECLARE_TR_FUNCTIONS
names a context other than the class's own name is reported too: lupdate files the texts of
Class::tr("...") under the class's name where it cannot see the declaration.
Exits 1 and prints FILE:LINE: WHAT for each fault, 0 when there is none.
"""
import pathlib
import re
import sys

NO_CONTEXT = {"tr", "QT_TR_NOOP"}
WITH_CONTEXT = {"translate", "QT_TRANSLATE_NOOP", "QT_TRANSLATE_NOOP3"}
MARKER = "untranslated:"
CYRILLIC = re.compile("[\u0400-\u04ff]")
IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z_0-9]*")
# An encoding prefix or raw marker before a quote: u8"", u"", U"", L"", R"(...)", u8R"(...)".
PREFIX = re.compile(r"(?:u8|u|U|L)?R?")
DECLARED_CONTEXT = re.compile(r"(?:struct|class)\s+(\w+)\s*\{\s*Q_DECLARE_TR_FUNCTIONS\((\w+)\)")


class Bracket:
    def __init__(self, name):
        self.name = name  # the call's name; "(" or "{" for brackets of no call
        self.argument = 0
        self.first = None  # "literal" or "other": what the first argument starts with


def literals(text):
    """Yields (line, literal text, call) for each string literal; call is the innermost named
    call around it (a Bracket) or None, and the literal's argument is call.argument."""
    brackets = []
    pending = None  # the identifier just read
    line = 1
    at = 0
    n = len(text)

    def innermost_call():
        return next((b for b in reversed(brackets) if b.name not in "({"), None)

    def starts_argument(kind):
        if brackets and brackets[-1].name not in "({" and brackets[-1].argument == 0 \
                and brackets[-1].first is None:
            brackets[-1].first = kind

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
        elif c in "\"'":
            start_line = line
            prefix = pending if pending is not None and PREFIX.fullmatch(pending) else ""
            if c == '"' and prefix.endswith("R"):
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
                starts_argument("literal")
                yield start_line, body, innermost_call()
            else:
                starts_argument("other")
            pending = None
            at = end
        elif c in "({":
            name = pending if c == "(" and pending and not PREFIX.fullmatch(pending) else c
            if name == c:
                starts_argument("other")
            brackets.append(Bracket(name))
            pending = None
            at += 1
        elif c in ")}":
            if brackets:
                brackets.pop()
            pending = None
            at += 1
        elif c == ",":
            if brackets:
                brackets[-1].argument += 1
            pending = None
            at += 1
        elif c.isalpha() or c == "_":
            match = IDENTIFIER.match(text, at)
            pending = match.group(0)
            at = match.end()
            # A name starts an argument unless it is a call's own name or a literal's prefix.
            if not text.startswith(("(", '"', "'"), at):
                starts_argument("other")
        elif c.isspace():
            at += 1
        else:
            if c != ":":
                pending = None
            starts_argument("other")
            at += 1


def check(path):
    text = path.read_text(encoding="utf-8")
    lines = text.split("\n")
    faults = []
    for line, body, call in literals(text):
        if not CYRILLIC.search(body):
            continue
        if call is not None and call.name in NO_CONTEXT:
            continue
        if call is not None and call.name in WITH_CONTEXT:
            if call.first == "literal" and call.argument >= 1:
                continue
            faults.append(f"{path}:{line}: \"{body}\" (the context is no literal)")
            continue
        around = lines[line - 1] + (lines[line - 2] if line >= 2 else "")
        if MARKER in around:
            continue
        faults.append(f"{path}:{line}: \"{body}\"")
    for match in DECLARED_CONTEXT.finditer(text):
        if match.group(1) != match.group(2):
            line = text.count("\n", 0, match.start()) + 1
            faults.append(f"{path}:{line}: {match.group(1)} declares the context {match.group(2)}")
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

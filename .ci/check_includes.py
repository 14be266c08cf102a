#!/usr/bin/env python3
"""Checks the include directions of the tree (docs/decisions.md says why).

Inside platform/, a file may include a header of another folder only where the allowed list
names that direction; platform/ includes nothing of app/ or hosts/. app/ includes nothing of
hosts/. A header of a library the platform wraps (SDL, curl, libpng, libjpeg, zlib, SQLite,
libzip, RE2, OpenSSL) is included only in the folders the library list names for it; tests/,
fuzz/ and bench/ are not checked. Only direct `#include` lines count. The build refuses most
wrong directions itself (each folder compiles against its own include tree); this sees the rest.

Usage: check_includes.py [--root DIR] [--allowed FILE] [--libraries FILE]
"""
import argparse
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCES = {".h", ".hpp", ".cpp", ".cc"}
# Headers of the libraries the platform wraps: every one of them must be named in the library list.
WRAPPED = re.compile(r"^(SDL|curl/|openssl/|png\.h$|pngconf|pnglibconf|jpeglib\.h$|jerror\.h$|jconfig|"
                     r"jmorecfg|zlib\.h$|zconf\.h$|zip\.h$|zipconf|re2/|sqlite3)")
# The top folders whose files are checked; tests/, fuzz/ and bench/ may include anything.
CHECKED = ("platform", "app", "hosts")


def read_allowed(path):
    """Lines 'from -> to to ...'; '#' starts a comment. Returns {from: {to, ...}}."""
    allowed = {}
    for n, line in enumerate(path.read_text().splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        src, arrow, dsts = line.partition("->")
        if not arrow or not src.strip() or not dsts.split():
            raise SystemExit(f"{path}:{n}: expected 'folder -> folder ...'")
        allowed.setdefault(src.strip(), set()).update(dsts.split())
    return allowed


def read_libraries(path):
    """Lines 'header -> folder ...'; '#' starts a comment. Returns [(header, [folder, ...])]."""
    entries = []
    for n, line in enumerate(path.read_text().splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        header, arrow, folders = line.partition("->")
        if not arrow or not header.strip() or not folders.split():
            raise SystemExit(f"{path}:{n}: expected 'header -> folder ...'")
        entries.append((header.strip(), [f.strip("/") for f in folders.split()]))
    return entries


def library_problem(rel, target, libraries):
    """Why `rel` may not include the library header `target`, or None when it may."""
    for header, folders in libraries:
        if target == header or (header.endswith("/") and target.startswith(header)):
            if any(rel.parts[:len(Path(f).parts)] == Path(f).parts for f in folders):
                return None
            return f"only {' '.join(folders)} may include it (the folders that wrap the library)"
    return "a wrapped library's header that the library list names for no folder"


def find_cycle(allowed):
    """The folders of a cycle in the allowed list, or None: the list itself must be one-way."""
    done, trail = set(), []

    def visit(node):
        if node in trail:
            return trail[trail.index(node):] + [node]
        if node in done:
            return None
        trail.append(node)
        for nxt in sorted(allowed.get(node, ())):
            found = visit(nxt)
            if found:
                return found
        trail.pop()
        done.add(node)
        return None

    for node in sorted(allowed):
        found = visit(node)
        if found:
            return found
    return None


def platform_folder(rel):
    """The folder of platform/ a path lies in; '.' for files directly in platform/."""
    parts = rel.parts
    return parts[1] if len(parts) > 2 else "."


def check(root, allowed, libraries):
    problems = []
    for top in CHECKED:
        for path in sorted((root / top).rglob("*")):
            if path.suffix not in SOURCES or not path.is_file():
                continue
            rel = path.relative_to(root)
            lines = path.read_text(errors="replace").splitlines()
            for n, line in enumerate(lines, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                quote, target = m.groups()
                where = f"{rel}:{n}: includes {target}"
                head = target.split("/", 1)[0]
                if WRAPPED.match(target):
                    why = library_problem(rel, target, libraries)
                    if why:
                        problems.append(f"{where}: {why}")
                elif top == "platform":
                    if quote == '"' and head in ("app", "hosts"):
                        problems.append(f"{where}: platform -> {head} points up the layers")
                    elif quote == '"' and head == "platform":
                        src = platform_folder(rel)
                        dst = platform_folder(Path(target))
                        if src != dst and dst not in allowed.get(src, ()):
                            problems.append(
                                f"{where}: platform/{src} -> platform/{dst} is not an allowed "
                                f"direction")
                elif top == "app" and quote == '"' and head == "hosts":
                    problems.append(f"{where}: app -> hosts points up the layers")
    return problems


def main():
    here = Path(__file__).resolve().parent
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", type=Path, default=here.parent)
    parser.add_argument("--allowed", type=Path, default=None)
    parser.add_argument("--libraries", type=Path, default=None)
    args = parser.parse_args()
    allowed_file = args.allowed or args.root / ".ci" / "include_directions.txt"
    allowed = read_allowed(allowed_file)
    cycle = find_cycle(allowed)
    if cycle:
        print(f"{allowed_file}: the allowed list has a cycle: {' -> '.join(cycle)}")
        return 1
    libraries_file = args.libraries or args.root / ".ci" / "library_headers.txt"
    problems = check(args.root, allowed, read_libraries(libraries_file))
    for p in problems:
        print(p)
    if problems:
        print(f"include check: {len(problems)} include(s) against the directions in {allowed_file} "
              f"or the library list {libraries_file}")
        return 1
    print("include check: every include follows the allowed directions")
    return 0


if __name__ == "__main__":
    sys.exit(main())

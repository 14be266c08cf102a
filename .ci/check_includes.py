#!/usr/bin/env python3
"""Checks the include directions of the tree (docs/decisions.md says why).

Inside platform/, a file may include a header of another folder only where the allowed list
names that direction; platform/ includes nothing of app/ or hosts/. app/ includes nothing of
hosts/ and no header of the libraries the platform wraps. Only direct `#include` lines count.

Usage: check_includes.py [--root DIR] [--allowed FILE]
"""
import argparse
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCES = {".h", ".hpp", ".cpp", ".cc"}
# Headers of the libraries that only the platform may see.
WRAPPED = re.compile(r"^(SDL2?/|SDL[_.]|SDL$|curl/|sqlite3|zip\.h$|zipconf|re2/)")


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


def check(root, allowed):
    problems = []
    for top in ("platform", "app"):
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
                if top == "platform":
                    if quote == '"' and head in ("app", "hosts"):
                        problems.append(f"{where}: platform -> {head} points up the layers")
                    elif quote == '"' and head == "platform":
                        src = platform_folder(rel)
                        dst = platform_folder(Path(target))
                        if src != dst and dst not in allowed.get(src, ()):
                            problems.append(
                                f"{where}: platform/{src} -> platform/{dst} is not an allowed "
                                f"direction")
                else:
                    if quote == '"' and head == "hosts":
                        problems.append(f"{where}: app -> hosts points up the layers")
                    elif WRAPPED.match(target):
                        problems.append(f"{where}: app -> a wrapped library's header; "
                                        f"ask the platform for the facility instead")
    return problems


def main():
    here = Path(__file__).resolve().parent
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", type=Path, default=here.parent)
    parser.add_argument("--allowed", type=Path, default=None)
    args = parser.parse_args()
    allowed_file = args.allowed or args.root / ".ci" / "include_directions.txt"
    allowed = read_allowed(allowed_file)
    cycle = find_cycle(allowed)
    if cycle:
        print(f"{allowed_file}: the allowed list has a cycle: {' -> '.join(cycle)}")
        return 1
    problems = check(args.root, allowed)
    for p in problems:
        print(p)
    if problems:
        print(f"include check: {len(problems)} include(s) against the directions in {allowed_file}")
        return 1
    print("include check: every include follows the allowed directions")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Runs the include checker on tiny trees, one per case, and reads its verdict and message."""
import subprocess
import sys
import tempfile
from pathlib import Path

CHECKER = Path(__file__).resolve().parents[2] / ".ci" / "check_includes.py"
ALLOWED = "ui -> core\nrender -> ui core\n"
LIBRARIES = "SDL.h -> platform/render platform/window\ncurl/ -> platform/net\nzip.h -> platform/files\n"

# name, files {path: text}, allowed list, expected exit code, text the output must hold; the
# library list is LIBRARIES unless a case gives its own as a sixth field.
CASES = [
    ("downward includes pass",
     {"platform/ui/a.h": '#include "platform/core/b.h"\n#include <string>\n',
      "platform/render/r.cpp": '#include "platform/ui/a.h"\n#include "platform/render/r.h"\n',
      "app/x.cpp": '#include "platform/ui/a.h"\n#include <nlohmann/json.hpp>\n'},
     ALLOWED, 0, "every include follows"),
    ("an include against the list names file, line and direction",
     {"platform/ui/a.h": '#pragma once\n\n#include "platform/render/r.h"\n'},
     ALLOWED, 1, "platform/ui/a.h:3: includes platform/render/r.h: platform/ui -> platform/render"),
    ("a folder missing from the list may include nothing outside itself",
     {"platform/net/n.cpp": '#include "platform/core/b.h"\n'},
     ALLOWED, 1, "platform/net/n.cpp:1: includes platform/core/b.h: platform/net -> platform/core"),
    ("platform includes nothing of app",
     {"platform/core/c.cpp": '#include "app/thing.h"\n'},
     ALLOWED, 1, "platform/core/c.cpp:1: includes app/thing.h: platform -> app"),
    ("platform includes nothing of hosts",
     {"platform/ui/a.cpp": '  #  include "hosts/tessary/main.h"\n'},
     ALLOWED, 1, "platform/ui/a.cpp:1: includes hosts/tessary/main.h: platform -> hosts"),
    ("app includes nothing of hosts",
     {"app/ui/page.cpp": '#include "hosts/tessary/script.h"\n'},
     ALLOWED, 1, "app/ui/page.cpp:1: includes hosts/tessary/script.h: app -> hosts"),
    ("app sees no SDL header",
     {"app/audio/a.cpp": '#include <SDL.h>\n'}, ALLOWED, 1, "app/audio/a.cpp:1: includes SDL.h"),
    ("app sees no curl header",
     {"app/net.cpp": '#include <curl/curl.h>\n'}, ALLOWED, 1, "app/net.cpp:1: includes curl/curl.h"),
    ("app sees no SQLite header",
     {"app/db.h": '#include <sqlite3.h>\n'}, ALLOWED, 1, "app/db.h:1: includes sqlite3.h"),
    ("app sees no libzip header",
     {"app/z.cpp": '#include <zip.h>\n'}, ALLOWED, 1, "app/z.cpp:1: includes zip.h"),
    ("app sees no RE2 header",
     {"app/r.cpp": '#include "re2/re2.h"\n'}, ALLOWED, 1, "app/r.cpp:1: includes re2/re2.h"),
    ("the folders that wrap a library include its headers, a prefix entry all under it",
     {"platform/render/r.cpp": '#include <SDL.h>\n',
      "platform/window/sub/w.cpp": '#include <SDL.h>\n',
      "platform/net/n.cpp": '#include <curl/curl.h>\n#include <curl/easy.h>\n'},
     ALLOWED, 0, "every include follows"),
    ("another platform folder may not, and the message names who may",
     {"platform/ui/a.cpp": '#include <string>\n#include <SDL.h>\n'},
     ALLOWED, 1, "platform/ui/a.cpp:2: includes SDL.h: only platform/render platform/window may"),
    ("a folder is matched whole, not as the start of a name",
     {"platform/network/n.cpp": '#include <curl/curl.h>\n'},
     ALLOWED, 1, "platform/network/n.cpp:1: includes curl/curl.h: only platform/net may"),
    ("an exact entry is not a prefix: zipconf.h is a header no line names",
     {"platform/files/z.cpp": '#include <zip.h>\n#include <zipconf.h>\n'},
     ALLOWED, 1, "platform/files/z.cpp:2: includes zipconf.h: a wrapped library's header that"),
    ("every wrapped library counts, listed or not: PNG, JPEG, zlib, OpenSSL, SQLite, SDL2/",
     {"platform/files/p.cpp": '#include <png.h>\n#include <jpeglib.h>\n#include <zlib.h>\n'
                              '#include <openssl/ssl.h>\n#include <sqlite3.h>\n'
                              '#include <SDL2/SDL.h>\n'},
     ALLOWED, 1, "include check: 6 include(s)"),
    ("hosts sees no wrapped header",
     {"hosts/tessary/main.cpp": '#include <SDL.h>\n'},
     ALLOWED, 1, "hosts/tessary/main.cpp:1: includes SDL.h: only platform/render"),
    ("tests, fuzz targets and benchmarks may include any library",
     {"tests/platform/t.cpp": '#include <png.h>\n#include <SDL.h>\n',
      "fuzz/targets/f.cpp": '#include <zip.h>\n', "bench/b.cpp": '#include <curl/curl.h>\n'},
     ALLOWED, 0, "every include follows"),
    ("a library line without folders is refused",
     {"platform/net/n.cpp": '#include <curl/curl.h>\n'},
     ALLOWED, 1, "libraries.txt:2: expected 'header -> folder ...'", "# wraps\ncurl/ ->\n"),
    ("a two-way list is refused",
     {"platform/ui/a.h": '#include "platform/core/b.h"\n'},
     "ui -> core\ncore -> render\nrender -> ui\n", 1, "the allowed list has a cycle"),
]


def run_case(files, allowed, libraries):
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files.items():
            path = Path(root) / rel
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        (Path(root) / "app").mkdir(exist_ok=True)
        (Path(root) / "platform").mkdir(exist_ok=True)
        (Path(root) / "allowed.txt").write_text(allowed)
        (Path(root) / "libraries.txt").write_text(libraries)
        done = subprocess.run(
            [sys.executable, str(CHECKER), "--root", root, "--allowed", str(Path(root) / "allowed.txt"),
             "--libraries", str(Path(root) / "libraries.txt")],
            capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


def main():
    failed = 0
    for name, files, allowed, code, text, *libraries in CASES:
        got_code, out = run_case(files, allowed, libraries[0] if libraries else LIBRARIES)
        if got_code != code or text not in out:
            failed += 1
            print(f"FAIL {name}: exit {got_code} (want {code}), output:\n{out}")
    print(f"{len(CASES) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

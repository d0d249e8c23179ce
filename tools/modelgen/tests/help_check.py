#!/usr/bin/env python3
"""modelgen --help names every option that modelgen takes.

Reads the options the program compares its arguments with (a == "--name") from its
source and checks that `modelgen --help` exits with status 0 and names each of them,
so that an option added later cannot be left out of the help.
"""
import re
import subprocess
import sys


def main() -> int:
    program, source = sys.argv[1], sys.argv[2]
    with open(source, encoding="utf-8") as f:
        options = sorted(set(re.findall(r'a == "(--[a-z0-9-]+)"', f.read())))
    if not options:
        print("no options found in", source)
        return 1
    run = subprocess.run([program, "--help"], capture_output=True, text=True)
    if run.returncode != 0:
        print("modelgen --help exited with", run.returncode)
        return 1
    missing = [o for o in options if not re.search(re.escape(o) + r"\b", run.stdout)]
    for o in missing:
        print("not in the help:", o)
    print(f"{len(options) - len(missing)} of {len(options)} options in the help")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())

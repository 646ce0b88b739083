#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Tovarin-32 developers
"""Runs clang-tidy over the program's own sources in a build's compile_commands.json, several files
at a time, and fails on any finding (.clang-tidy makes every warning an error).

A source file that passed before is not analysed again while nothing that decides its result has
changed. The key of a file's result is the SHA-256 of:
  - the source as the preprocessor gives it, comments kept (NOLINT lives in them) and every header
    it includes with it, with the clone's folder taken out so that a clone elsewhere hits the entry;
  - its compile flags, with the clone's folder taken out the same way;
  - .clang-tidy;
  - the version clang-tidy gives.
Only passes are kept (one empty file per key, in TOVARIN_TIDY_CACHE); a finding is reported and
analysed again next time. Without TOVARIN_TIDY_CACHE, or with TOVARIN_NO_CACHE=1, every file is
analysed.

Usage: scripts/clang-tidy-cached.py BUILD_FOLDER SOURCE_ROOT FILE_REGEX [JOBS]
"""
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys

CLANG_TIDY = "clang-tidy"
CLANG = "clang++"


def arguments_of(entry):
    if "arguments" in entry:
        return list(entry["arguments"])
    return shlex.split(entry["command"])


def preprocess_arguments(arguments):
    """The compile's arguments turned into a run of clang's preprocessor to standard output,
    comments kept: no object file, no dependency file, no warnings."""
    out = [CLANG]
    skip = False
    for argument in arguments[1:]:
        if skip:
            skip = False
            continue
        if argument in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if argument in ("-c", "-MD", "-MMD") or argument.startswith("-W"):
            continue
        out.append(argument)
    return out + ["-E", "-C", "-w", "-o", "-"]


def cache_key(entry, root, common):
    arguments = arguments_of(entry)
    # The launcher (ccache) and the compiler's own name decide nothing of clang-tidy's result.
    while arguments and os.path.basename(arguments[0]) == "ccache":
        arguments.pop(0)
    run = subprocess.run(preprocess_arguments(arguments), cwd=entry["directory"], capture_output=True)
    if run.returncode != 0:
        return None  # analysed, and clang-tidy says what is wrong
    digest = hashlib.sha256(common)
    digest.update(" ".join(arguments[1:]).replace(root, "@ROOT@").encode())
    digest.update(b"\0")
    digest.update(entry["directory"].replace(root, "@ROOT@").encode())
    digest.update(b"\0")
    digest.update(run.stdout.replace(root.encode(), b"@ROOT@"))
    return digest.hexdigest()


def main():
    if len(sys.argv) not in (4, 5):
        print(__doc__, file=sys.stderr)
        return 2
    build, root, pattern = os.path.realpath(sys.argv[1]), os.path.realpath(sys.argv[2]), re.compile(sys.argv[3])
    jobs = int(sys.argv[4]) if len(sys.argv) == 5 else os.cpu_count() or 1
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = [e for e in json.load(f) if pattern.search(os.path.realpath(os.path.join(e["directory"], e["file"])))]
    if not entries:
        print(f"no source file in {build}/compile_commands.json matches {pattern.pattern}", file=sys.stderr)
        return 1

    cache = os.environ.get("TOVARIN_TIDY_CACHE", "")
    if os.environ.get("TOVARIN_NO_CACHE") == "1":
        cache = ""
    if cache:
        os.makedirs(cache, exist_ok=True)
    version = subprocess.run([CLANG_TIDY, "--version"], capture_output=True, check=True).stdout
    with open(os.path.join(root, ".clang-tidy"), "rb") as f:
        common = version + b"\0" + f.read() + b"\0"

    def check(entry):
        source = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        key = cache_key(entry, root, common) if cache else None
        if key and os.path.exists(os.path.join(cache, key)):
            return source, "kept", ""
        run = subprocess.run([CLANG_TIDY, "-p", build, "--quiet", source], capture_output=True, text=True)
        output = (run.stdout + run.stderr).strip()
        if run.returncode != 0:
            return source, "failed", output
        if key:
            open(os.path.join(cache, key), "wb").close()
        return source, "passed", output

    counts = {"kept": 0, "passed": 0, "failed": 0}
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for source, outcome, output in pool.map(check, entries):
            counts[outcome] += 1
            if outcome == "failed":
                print(f"--- clang-tidy: {os.path.relpath(source, root)}", file=sys.stderr)
                print(output, file=sys.stderr)
    print(f"clang-tidy: {len(entries)} files, {counts['passed']} analysed and passed, "
          f"{counts['kept']} unchanged since they passed, {counts['failed']} with findings")
    return 1 if counts["failed"] else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Builds web/compat_test.cpp natively and for the browser (with cmake/web/compat), runs both
(the browser one under node) and compares their answers case by case.

    compat_test.py OUTPUT_FOLDER

Prints one line per case that differs and ends with "N passed, N failed".
"""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
COMPAT = os.path.join(os.path.dirname(HERE), "cmake", "web", "compat")
SOURCE = os.path.join(HERE, "compat_test.cpp")


def answers(command):
    output = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    result = {}
    for line in output.splitlines():
        name, _, answer = line.partition("\t")
        result[name] = answer
    return result


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    out = argv[1]
    os.makedirs(out, exist_ok=True)
    native = os.path.join(out, "compat_test_native")
    web = os.path.join(out, "compat_test.js")
    try:
        subprocess.run(["c++", "-std=c++20", "-O1", SOURCE, "-o", native], check=True)
        subprocess.run(["em++", "-std=c++20", "-O1", "-sUSE_SDL=0", "-fexceptions", "-Wall", "-Wextra", "-Werror",
                        "-include", os.path.join(COMPAT, "toolchain_compat.h"), "-isystem", COMPAT, SOURCE,
                        "-o", web], check=True)
        expected = answers([native])
        seen = answers(["node", "--no-experimental-fetch", web])
    except (OSError, subprocess.CalledProcessError) as e:
        print(f"FAIL  building or running the shims' test: {e}")
        print("0 passed, 1 failed")
        return 1
    passed = failed = 0
    for name, answer in expected.items():
        if seen.get(name) == answer:
            passed += 1
        else:
            failed += 1
            print(f"FAIL  {name}: the browser build answers {seen.get(name)!r}, the native library {answer!r}")
    for name in seen.keys() - expected.keys():
        failed += 1
        print(f"FAIL  {name}: only the browser build answers")
    print(f"compat: {passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))

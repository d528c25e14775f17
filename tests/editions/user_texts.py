#!/usr/bin/env python3
"""What a user reads of the editions, against the build's list of editions: the launcher's
--help, the man pages, the README, the distribution diskette's README.TXT and the package's
description each name every edition (README.TXT by its DOS file), and none of them counts
the programs with another number than the list's.

    user_texts.py SOURCE-DIR BUILD-DIR LAUNCHER EDITION-LIST-TOOL
"""
import os
import re
import subprocess
import sys

NUMBERS = ["no", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
           "eleven", "twelve"]
# "six programs", "Six text-mode programs", "the other five names": a count of the editions.
COUNTED = re.compile(r"\b(" + "|".join(NUMBERS[2:]) + r")\s+(?:small\s+)?(?:text-mode\s+)?"
                     r"(?:programs|editions|deliverables|names)\b", re.IGNORECASE)


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def words(text):
    """The text with roff's escapes of a hyphen and its font changes taken out, and runs of
    blanks and line ends made one blank, so that a name split over lines is still found."""
    text = text.replace("\\-", "-").replace("\\e", "\\")
    text = re.sub(r"^\.[A-Z]{1,2}\s*", "", text, flags=re.MULTILINE)
    return re.sub(r"\s+", " ", text)


def main():
    source, build, launcher, edition_list = sys.argv[1:5]
    listed = subprocess.run([edition_list], capture_output=True, text=True, check=True).stdout
    editions = [line.split()[:2] for line in listed.splitlines() if line.strip()]
    count = len(editions)

    package = read(os.path.join(build, "CPackConfig.cmake"))
    description = re.search(r'set\(CPACK_DEBIAN_PACKAGE_DESCRIPTION "((?:[^"\\]|\\.)*)"\)', package, re.S)
    help_text = subprocess.run([launcher, "--help"], capture_output=True, text=True).stdout
    texts = {
        "keltro-run --help": help_text,
        "the man page keltro(1)": read(os.path.join(source, "hostdos/man/keltro.1")),
        "the man page keltro-run(1)": read(os.path.join(source, "hostdos/man/keltro-run.1")),
        "README.md": read(os.path.join(source, "README.md")),
        "the package description": description.group(1) if description else "",
        "README.TXT": read(os.path.join(source, "dist/readme.txt")),
    }
    failures = []
    for what, text in texts.items():
        if not text:
            failures.append(f"{what}: empty, or not found")
            continue
        flat = words(text)
        for name, dos in editions:
            wanted = dos + ".COM" if what == "README.TXT" else name
            if not re.search(r"(?<![\w-])" + re.escape(wanted) + r"(?![\w-])", flat):
                failures.append(f"{what} does not name {wanted}")
        for m in COUNTED.finditer(flat):
            number = NUMBERS.index(m.group(1).lower())
            # "the other five names" counts all but one.
            other = flat[max(0, m.start() - 6):m.start()].lower().endswith("other ")
            if number != (count - 1 if other else count):
                failures.append(f"{what} says '{m.group(0)}', but the list has {count} editions")
    for f in failures:
        print("FAIL", f)
    print(f"{count} editions in {len(texts)} texts: " + ("every one named" if not failures else "not all named"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

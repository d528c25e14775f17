#!/usr/bin/env python3
"""The build's test registries against the build's list of editions: every edition of
cmake/editions.cmake has its cases in every table-driven suite, its DOSBox case, and a full
list wherever a test is handed the list (KELTRO_EDITIONS); and every test's name starts with
its area, so that `ctest -R '^AREA\\.'` runs exactly that area's tests.

    registries.py BUILD-DIR EDITION-LIST-TOOL AREA...
"""
import json
import re
import subprocess
import sys


def main():
    build, edition_list, areas = sys.argv[1], sys.argv[2], sys.argv[3:]
    listed = subprocess.run([edition_list], capture_output=True, text=True, check=True).stdout
    editions = [(line.split()[0], line.split()[1]) for line in listed.splitlines() if line.strip()]
    shown = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"],
                           capture_output=True, text=True, check=True).stdout
    tests = {t["name"]: {p["name"]: p["value"] for p in t.get("properties", [])}
             for t in json.loads(shown)["tests"]}
    # A parameterised case's name carries its parameter after the name proper: "  # GetParam() = ..."
    proper = [re.sub(r"\s+#.*$", "", name) for name in tests]
    failures = []

    for name in sorted(tests):
        if not any(name.startswith(area + ".") for area in areas):
            failures.append(f"{name}: the name does not start with an area ({', '.join(areas)})")

    # Each suite that runs per edition, with the edition's name as its cases' last part
    # (letters, digits and '_'), and the cases named by the edition itself.
    suites = sorted({m.group(1) for name in tests
                     for m in [re.match(r"(editions\.Editions/\w+)\.", name)] if m})
    if not suites:
        failures.append("no table-driven suite of the editions (editions.Editions/...) is registered")
    for edition, dos in editions:
        label = re.sub(r"[^A-Za-z0-9]", "_", edition)
        for suite in suites:
            if not any(n.startswith(suite + ".") and n.endswith("/" + label) for n in proper):
                failures.append(f"{edition}: no case in the suite {suite}")
        if f"dos.edition.{edition}" not in tests:
            failures.append(f"{edition}: no DOSBox case dos.edition.{edition}")

    # A test handed the list is handed all of it, with the DOS names.
    pairs = " ".join(f"{edition}={dos}" for edition, dos in editions)
    handed = 0
    for name, properties in sorted(tests.items()):
        for setting in properties.get("ENVIRONMENT", []):
            if setting.startswith("KELTRO_EDITIONS="):
                handed += 1
                if setting != "KELTRO_EDITIONS=" + pairs:
                    failures.append(f"{name}: handed {setting}, not the build's list {pairs}")
    if not handed:
        failures.append("no test is handed the list of editions (KELTRO_EDITIONS)")

    for f in failures:
        print("FAIL", f)
    print(f"{len(editions)} editions, {len(tests)} tests looked at: "
          + ("all registries hold every edition" if not failures else "incomplete"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

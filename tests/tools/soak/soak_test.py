#!/usr/bin/env python3
"""tools/soak.sh on stand-in programs: a sanitizer report fails it, and so does resident memory
that grows over the second half of a short run or after round 100 of a long one.
Usage: soak_test.py PATH_TO_soak.sh"""

import os
import stat
import subprocess
import sys
import tempfile

SOAK = sys.argv[1]

# A stand-in for the program: it plays --rounds N rounds, each reported as the bot does, with
# the resident memory of MEMORY (a Python expression of the round r) and then the output
# of LAST.
PROGRAM = """#!/usr/bin/env python3
import sys
rounds = int(sys.argv[sys.argv.index("--rounds") + 1])
for r in range(1, rounds + 1):
    print(f"bot: round {r} finished, 3 hits of 5 shots, resident memory {int(%s)} kB")
print(%r)
"""

# A cmake that builds nothing: the stand-ins are there already.
CMAKE = "#!/bin/sh\nexit 0\n"


def write_program(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)


def soak(work, rounds, memory, sanitizer_says=""):
    for name, last in (("asan", sanitizer_says), ("release", "")):
        write_program(os.path.join(work, name, "app", "fieldshot"), PROGRAM % (memory, last))
    write_program(os.path.join(work, "bin", "cmake"), CMAKE)
    env = dict(os.environ, PATH=os.path.join(work, "bin") + os.pathsep + os.environ["PATH"],
               FIELDSHOT_ASAN_DIR=os.path.join(work, "asan"),
               FIELDSHOT_RELEASE_DIR=os.path.join(work, "release"))
    run = subprocess.run(["bash", SOAK, str(rounds)], env=env, capture_output=True, text=True)
    return run.returncode, run.stdout + run.stderr


# (name, rounds, resident memory in kB after round r, the sanitizer run's last words, passes)
CASES = [
    ("flat memory", 100, "40000", "", True),
    ("growth in the second half of 100 rounds", 100, "40000 + max(0, r - 50) * 100", "", False),
    ("growth in the second half of 60 rounds", 60, "40000 + max(0, r - 30) * 200", "", False),
    ("growth after round 100 of 400", 400, "40000 + max(0, r - 100) * 20", "", False),
    ("settling early in a long run", 400, "30000 + min(r, 50) * 200", "", True),
    ("a sanitizer report", 10, "40000",
     "==7==ERROR: AddressSanitizer: heap-use-after-free on address 0x1", False),
    ("undefined behaviour", 10, "40000", "a.cpp:3:5: runtime error: signed integer overflow",
     False),
]

failures = 0
for name, rounds, memory, says, passes in CASES:
    with tempfile.TemporaryDirectory() as work:
        status, output = soak(work, rounds, memory, says)
    if (status == 0) != passes:
        failures += 1
        print(f"FAIL {name}: status {status}, expected {'0' if passes else 'a failure'}\n{output}")
    else:
        print(f"ok   {name}")
sys.exit(1 if failures else 0)

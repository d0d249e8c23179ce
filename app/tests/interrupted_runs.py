# app/tests/interrupted_runs.py
#
# What the end-to-end checks of a run that is killed or signalled share: the
# generated model of 2,000 shells and its first run, the program's arguments for a
# command file, its start with no input, the progress line of a run, and the list of
# failed checks.
import os
import re
import subprocess

# The first session: the model transferred, its wave data assigned, one run.
FIRST = """FILE OPEN BXN-DIRECT-ACCESS './' 'plate'
FILE TRANSFER 1 MODEL LOADS 'None'
ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5
ASSIGN WAVE-DIRECTION-PROBABILITY 180 0.5
ASSIGN WAVE-STATISTICS 0 ZRV-NA
ASSIGN WAVE-STATISTICS 180 ZRV-NA
SELECT ELEMENTS INCLUDE ALL
RUN FATIGUE-CHECK FIRST 'first run' ELEMENT-FATIGUE-CHECK YES ALL
FILE EXIT
"""

# The run's progress, in per cent of its elements.
PROGRESS = re.compile(r"\(\s*(\d+)%\)")

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


def arguments(tarvik, work, name, command_file=None, text=None, status="Old"):
    # The program on the model NAME in WORK; with a command file, the file is
    # written with the text and named to the program.
    args = [tarvik, "-L", "/PREFIX=" + work + "/", "/NAME=" + name, "/STATUS=" + status]
    if command_file:
        with open(os.path.join(work, command_file), "w") as f:
            f.write(text)
        args.append("/COMMAND-FILE=" + command_file)
    return args


def run_to_end(args, work, env=None):
    # The program run to its end in WORK with no input: its exit status and its
    # output (standard output and error together).
    r = subprocess.run(args, cwd=work, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT, text=True, timeout=600)
    return r.returncode, r.stdout


def start(args, work, env=None):
    # The program started in WORK with no input, its output read line by line as it
    # comes (standard output and error together).
    return subprocess.Popen(args, cwd=work, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True, bufsize=1)


def generate_plate(modelgen, work):
    # The model's interface file of 40 x 50 shells in WORK, made afresh.
    subprocess.run([modelgen, "generate", "--nx", "40", "--ny", "50", "--directions", "2", "--frequencies", "3",
                    "--bxn", "plate.BXN", "plate.BXF"], cwd=work, check=True, stdout=subprocess.DEVNULL)
    os.remove(os.path.join(work, "plate.BXF"))


def report():
    # Prints the failed checks; answers the exit status of the check.
    for f in failures:
        print("FAILED: " + f)
    return 1 if failures else 0

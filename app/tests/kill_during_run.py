#!/usr/bin/env python3
# app/tests/kill_during_run.py
#
# End-to-end: the program killed (SIGKILL, as a cluster's time limit or a machine that
# goes down ends it) in the middle of a run on a generated model of 2,000 shells, at
# five moments spread over the run. Each time the model is started again: the start
# says that the model was not closed and the run in progress was undone, PRINT RUN
# lists the earlier run alone, and a new run of the same name completes and prints
# what the run of a session that was never killed printed. What the killed session
# completed before the run is kept: its print file holds the print of the command
# before the run, and its command journal that command but not the run. Then the
# program is killed at moments spread over a DELETE RUN of the saved first run: each
# time the model opens again with the run or without it, never in between, and a
# command journal that keeps the deletion comes with a model without the run. Nothing
# but the user's files is left in the work folder (scratch files go to the system's
# temporary folder).
#
#   kill_during_run.py TARVIK MODELGEN WORK
#
# WORK is made afresh and removed when every check holds.
import os
import re
import shutil
import signal
import sys
import time

from interrupted_runs import FIRST, PROGRESS, arguments, check, failures, generate_plate, report, run_to_end, start

# How far the run had come, in per cent of its elements, when it was killed.
MOMENTS = [6, 23, 41, 62, 79]

SECOND = """SET PRINT FILE 60 24 './' 'killed' LANDSCAPE
PRINT RUN
RUN FATIGUE-CHECK SECOND 'second run' ELEMENT-FATIGUE-CHECK YES ALL
FILE EXIT
"""

# The run of the name again, and its print; before it, the list of runs.
AGAIN = """SET PRINT FILE 60 24 './' 'runs' LANDSCAPE
PRINT RUN
SET PRINT FILE 60 24 './' '{print}' LANDSCAPE
RUN FATIGUE-CHECK SECOND 'second run' ELEMENT-FATIGUE-CHECK YES ALL
PRINT FATIGUE-CHECK-RESULTS SECOND ELEMENT WORST-USAGE-FACTOR FULL ABOVE 0 : : :
FILE EXIT
"""


def tarvik(work, command_file, text, status="Old"):
    return arguments(sys.argv[1], work, "KILL", command_file, text, status)


def session(work, command_file, text, status="Old"):
    return run_to_end(tarvik(work, command_file, text, status), work)


def masked_print(path):
    # From the first page heading on (the banner page names the user and the
    # computer); the dates and times of the headings masked.
    with open(path) as f:
        text = f.read()
    at = text.find(" DATE:")
    text = text[at:] if at >= 0 else text
    text = re.sub(r"\d\d-[A-Z][A-Z][A-Z]-\d\d\d\d", "DD-MON-YYYY", text)
    return re.sub(r"\d\d:\d\d:\d\d", "HH:MM:SS", text)


def killed_at(work, moment):
    # Starts the second run and kills the program once the run's progress reaches
    # the moment; answers the last progress seen and how the program ended.
    p = start(tarvik(work, "second.cmd", SECOND), work)
    seen = -1
    for line in p.stdout:
        m = PROGRESS.search(line)
        if m:
            seen = int(m.group(1))
            if seen >= moment:
                p.send_signal(signal.SIGKILL)
                break
    p.stdout.close()
    return seen, p.wait()


# Seconds after the start of the session of the deletion, when it was killed.
DELETION_MOMENTS = [0.0, 0.05, 0.1, 0.15, 0.2, 0.3, 0.4, 0.6]

DELETION = """DELETE RUN ( FIRST )
FILE EXIT
"""

LIST = """SET PRINT FILE 60 24 './' 'runs' LANDSCAPE
PRINT RUN
FILE EXIT
"""


def killed_in_deletion(work, moment):
    # Starts the deletion and kills the program the moment after its start-up is
    # over; answers how the program ended.
    p = start(tarvik(work, "deletion.cmd", DELETION), work)
    for line in p.stdout:
        if "Current Graphics Device" in line:
            time.sleep(moment)
            p.send_signal(signal.SIGKILL)
            break
    p.stdout.close()
    return p.wait()


def check_deletions(work, model, base):
    kept = deleted = 0
    for moment in DELETION_MOMENTS:
        where = "killed %.2f s into the deletion: " % moment
        shutil.copyfile(base, model)
        for name in ("KILL.MOD-journal", "runs.LIS", "KILL.JNL"):
            if os.path.exists(os.path.join(work, name)):
                os.remove(os.path.join(work, name))
        how = killed_in_deletion(work, moment)
        journal = ""
        if os.path.exists(os.path.join(work, "KILL.JNL")):
            with open(os.path.join(work, "KILL.JNL")) as f:
                journal = f.read()
        status, out = session(work, "list.cmd", LIST)
        check(status == 0, where + "the start after the kill ended with %d:\n%s" % (status, out))
        with open(os.path.join(work, "runs.LIS")) as f:
            runs = f.read()
        listed = "Run Name : FIRST" in runs
        kept += listed
        deleted += not listed
        # The command journal never says more than the model holds.
        check(not (listed and "DELETE RUN ( FIRST )" in journal),
              where + "the journal keeps the deletion, the model the run (the program ended %d)" % how)
        if "the changes of the command in progress were undone;" in out:
            check(listed, where + "the deletion was undone, but the run is gone")
        check(not os.path.exists(model + "-journal"), where + "the journal stayed after the session")
    print("deletions killed: %d left the run, %d had deleted it" % (kept, deleted))


def main():
    work = sys.argv[3]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    generate_plate(sys.argv[2], work)
    status, out = session(work, "first.cmd", FIRST, "New")
    if not check(status == 0 and "Run FIRST completed." in out, "the first run failed:\n" + out):
        return
    model = os.path.join(work, "KILL.MOD")
    base = os.path.join(work, "base.MOD")
    shutil.copyfile(model, base)

    # The session that is never killed.
    status, out = session(work, "again.cmd", AGAIN.format(print="uncut"))
    if not check(status == 0 and "Run SECOND completed." in out, "the uncut run failed:\n" + out):
        return
    uncut = masked_print(os.path.join(work, "uncut.LIS"))

    for moment in MOMENTS:
        where = "killed at %d%%: " % moment
        shutil.copyfile(base, model)
        for name in ("KILL.MOD-journal", "runs.LIS", "again.LIS", "killed.LIS", "KILL.JNL"):
            if os.path.exists(os.path.join(work, name)):
                os.remove(os.path.join(work, name))
        seen, how = killed_at(work, moment)
        if not check(how == -signal.SIGKILL and moment <= seen < 100,
                     where + "the program was not killed in the run (progress %d, end %d)" % (seen, how)):
            continue
        check(os.path.exists(model + "-journal"), where + "no journal beside the model")
        with open(os.path.join(work, "killed.LIS")) as f:
            check("Run Name : FIRST" in f.read(), where + "the print of the command before the run was lost")
        with open(os.path.join(work, "KILL.JNL")) as f:
            journal = f.read()
        check("PRINT RUN" in journal and "RUN FATIGUE-CHECK SECOND" not in journal and "SECOND completed" not in journal,
              where + "the command journal does not end with the last completed command:\n" + journal)
        status, out = session(work, "again.cmd", AGAIN.format(print="again"))
        check(status == 0, where + "the start after the kill ended with %d:\n%s" % (status, out))
        check("KILL.MOD was not closed;" in out and "the changes of the command in progress were undone;" in out,
              where + "the start did not say that the run was undone:\n" + out)
        check("that command was:" in out and "RUN FATIGUE-CHECK SECOND 'second run' ELEMENT-FATIGUE-CHECK YES ALL" in out,
              where + "the start did not name the run it undid:\n" + out)
        check("Run SECOND completed." in out, where + "the new run did not complete:\n" + out)
        with open(os.path.join(work, "runs.LIS")) as f:
            runs = f.read()
        check("Run Name : FIRST" in runs and "Run Name : SECOND" not in runs,
              where + "PRINT RUN did not list the first run alone:\n" + runs)
        again = masked_print(os.path.join(work, "again.LIS"))
        check(again == uncut, where + "the new run prints otherwise than the uncut one")
        check(not os.path.exists(model + "-journal"), where + "the journal stayed after the session")

    check_deletions(work, model, base)

    known = {"plate.BXN", "base.MOD", "KILL.MOD", "KILL.JNL", "first.cmd", "second.cmd", "again.cmd",
             "uncut.LIS", "again.LIS", "runs.LIS", "killed.LIS", "deletion.cmd", "list.cmd"}
    left = sorted(n for n in os.listdir(work) if n not in known and not n.endswith(".bak"))
    check(not left, "files left in the work folder: " + ", ".join(left))
    if not failures:
        shutil.rmtree(work, ignore_errors=True)


main()
sys.exit(report())

#!/usr/bin/env python3
# app/tests/memory_limit_run.py
#
# End-to-end: the main job under limits of memory (the address space of the process,
# as "ulimit -v" sets it) on two threads. A run that cannot get its memory must end,
# never wait without end: it completes (on fewer threads when the memory left holds
# the linear-algebra buffers of fewer), or it ends saying that it cannot get the
# memory it needs, with exit status 1 and the model as before the run: a start without
# the limit finds no run in it, and the run made then completes. A start that cannot
# get the memory it needs ends saying so, with exit status 1.
#
#   memory_limit_run.py TARVIK MODELGEN PLATE_BXF FATIGUE_CMD WORK
#
# WORK is made afresh and removed when every check holds.
import os
import resource
import shutil
import subprocess
import sys

LIMITS_KB = [250000, 400000]

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


def tarvik(work, status, command_file, limit_kb=None):
    # The program on the model "example" of WORK, on two threads, under the limit.
    def limited():
        if limit_kb:
            resource.setrlimit(resource.RLIMIT_AS, (limit_kb * 1024, limit_kb * 1024))
    env = dict(os.environ, TARVIK_THREADS="2")
    try:
        r = subprocess.run([sys.argv[1], "-L", "/PREFIX=" + work + "/", "/NAME=example", "/STATUS=" + status,
                            "/COMMAND-FILE=" + command_file], cwd=work, env=env, preexec_fn=limited,
                           stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                           timeout=300)
    except subprocess.TimeoutExpired as e:
        return None, (e.stdout or b"").decode(errors="replace") if isinstance(e.stdout, bytes) else (e.stdout or "")
    return r.returncode, r.stdout


def main():
    work_root = sys.argv[5]
    shutil.rmtree(work_root, ignore_errors=True)
    for limit in LIMITS_KB:
        where = "limit %d KB: " % limit
        work = os.path.join(work_root, str(limit))
        os.makedirs(work)
        subprocess.run([sys.argv[2], "convert", sys.argv[3], "example.BXN"], cwd=work, check=True,
                       stdout=subprocess.DEVNULL)
        shutil.copyfile(sys.argv[4], os.path.join(work, "fatigue.cmd"))
        status, out = tarvik(work, "New", "fatigue.cmd", limit)
        if not check(status is not None, where + "the main job did not end:\n" + out[-3000:]):
            continue
        check(status in (0, 1), where + "the main job ended with %d:\n%s" % (status, out[-3000:]))
        check("unexpected failure" not in out, where + "an unexpected failure:\n" + out[-3000:])
        if status == 0:
            check("Run PLATE completed." in out, where + "the run did not complete:\n" + out[-3000:])
            continue
        if "The fatigue check cannot get the memory it needs" not in out:
            # The start itself could not get its memory.
            check("the program cannot get the memory it needs" in out,
                  where + "the failure does not say that memory was missing:\n" + out[-3000:])
            continue
        check("Run PLATE completed." not in out, where + "a refused run completed:\n" + out[-3000:])
        # The model as before the run: no run in it; the run, without the limit, completes.
        with open(os.path.join(work, "again.cmd"), "w") as f:
            f.write("SET PRINT FILE 60 24 './' 'again' LANDSCAPE\n"
                    "RUN FATIGUE-CHECK PLATE 'plate run' ELEMENT-FATIGUE-CHECK YES ALL\nFILE EXIT\n")
        status, again = tarvik(work, "Old", "again.cmd")
        check(status == 0, where + "the start after the refused run ended with %s:\n%s" % (status, again[-3000:]))
        check("No Fatigue Check Results exist." in again, where + "the refused run is in the model:\n" + again[-3000:])
        check("was not closed" not in again, where + "the model was not closed:\n" + again[-3000:])
        check("Run PLATE completed." in again, where + "the run without the limit did not complete:\n" + again[-3000:])
    for f in failures:
        print("FAILED: " + f)
    if not failures:
        shutil.rmtree(work_root, ignore_errors=True)
    return 1 if failures else 0


sys.exit(main())

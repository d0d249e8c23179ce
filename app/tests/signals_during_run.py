#!/usr/bin/env python3
# app/tests/signals_during_run.py
#
# End-to-end: the program in line mode sent real signals, as a user's Ctrl-C or a
# batch system's SIGTERM sends them, on a generated model of 2,000 shells.
#
# - SIGINT in the middle of a run (on one thread and on all): the run ends after the
#   element at hand, fails and leaves nothing (its work is rolled back: the model file
#   is as long as before the run); the rest of the command file is not read and said
#   so; the program ends in order with exit status 1.
# - SIGTERM in the middle of a run: the same, then the program says why it ends and
#   ends in order with exit status 143: the model is closed (the next start finds
#   nothing to undo), the journal is closed, the print file keeps the print before.
# - SIGINT in a run whose standard input stays open: the interrupted command file
#   ends the program in order (exit status 1) without waiting for input.
# - A SIGTERM and a SIGINT after a SIGTERM that the run has taken are ignored: the
#   program ends in order with exit status 143.
# - SIGINT at the prompt asks for the line again and the session goes on; SIGTERM at
#   the prompt ends the program in order.
# - The scratch name of a process killed with SIGKILL is left in the temporary folder
#   (TMPDIR); the next start removes it, and nothing is left after the last session.
#
#   signals_during_run.py TARVIK MODELGEN WORK
#
# WORK is made afresh and removed when every check holds.
import os
import re
import shutil
import signal
import subprocess
import sys
import threading
import time

import interrupted_runs
from interrupted_runs import FIRST, PROGRESS, check, failures, generate_plate, report, run_to_end, start

# The run that the signal meets, between two commands.
SECOND = """SET PRINT FILE 60 24 './' 'signalled' LANDSCAPE
PRINT RUN
RUN FATIGUE-CHECK SECOND 'second run' ELEMENT-FATIGUE-CHECK YES ALL
PRINT RUN
FILE EXIT
"""

CHECK = """SET PRINT FILE 60 24 './' 'runs' LANDSCAPE
PRINT RUN
FILE EXIT
"""

INTERRUPTED = re.compile(r"The fatigue check was interrupted after (\d+) of 2000 elements\.")
TERM_MESSAGE = "The program received the signal SIGTERM: it ends in order after the command in progress,"


def arguments(work, command_file=None, text=None, status="Old"):
    return interrupted_runs.arguments(sys.argv[1], work, "SIG", command_file, text, status)


def session(work, env, command_file, text, status="Old"):
    return run_to_end(arguments(work, command_file, text, status), work, env)


def signalled_run(work, env, sig, moment=20):
    # Starts the second run and sends the signal once its progress reaches the
    # moment; answers the progress seen, the output and the exit status.
    p = start(arguments(work, "second.cmd", SECOND), work, env)
    seen, out = -1, []
    for line in p.stdout:
        out.append(line)
        m = PROGRESS.search(line)
        if m and seen < moment:
            seen = int(m.group(1))
            if seen >= moment:
                p.send_signal(sig)
    return seen, "".join(out), p.wait()


def signalled_run_with_open_input(work, env):
    # The second run's command file started with a standard input that stays open (a
    # pipe nobody writes to), SIGINT in the run: the interrupted command file ends the
    # program; it must not wait for a line from the pipe. Answers the output and the
    # exit status (None when it waited).
    p = subprocess.Popen(arguments(work, "second.cmd", SECOND), cwd=work, env=env, stdin=subprocess.PIPE,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, bufsize=1)
    out = []
    for line in p.stdout:
        out.append(line)
        m = PROGRESS.search(line)
        if m and int(m.group(1)) >= 20:
            p.send_signal(signal.SIGINT)
            break
    # The output is read on by a thread, and the pipe is kept open until the program
    # has ended or has waited too long.
    reader = threading.Thread(target=lambda: out.extend(p.stdout))
    reader.start()
    try:
        status = p.wait(timeout=120)
    except subprocess.TimeoutExpired:
        p.kill()
        status = None
    p.stdin.close()
    reader.join()
    return "".join(out), status


def terminated_twice(work, env):
    # SIGTERM in the run; once the run has taken it (its interruption is reported),
    # a second SIGTERM and a SIGINT arrive during the orderly end: both are ignored.
    p = start(arguments(work, "second.cmd", SECOND), work, env)
    out, sent = [], False
    for line in p.stdout:
        out.append(line)
        m = PROGRESS.search(line)
        if m and not sent and int(m.group(1)) >= 20:
            p.send_signal(signal.SIGTERM)
            sent = True
        if INTERRUPTED.search(line):
            p.send_signal(signal.SIGTERM)
            p.send_signal(signal.SIGINT)
    return "".join(out), p.wait()


def run_further_signals(work, env, base):
    where = "SIGINT with the input left open: "
    shutil.copyfile(base, os.path.join(work, "SIG.MOD"))
    out, status = signalled_run_with_open_input(work, env)
    check(status == 1, where + "exit status %s (None: it waited for input):\n%s" % (status, out))
    check("The reading of the command input file second.cmd was interrupted after line 3:" in out,
          where + "the unread rest of the command file was not reported:\n" + out)
    check("Your TARVIK session is terminated" in out, where + "the session did not end in order:\n" + out)
    closed_in_order(work, env, where)

    where = "signals after a SIGTERM taken: "
    shutil.copyfile(base, os.path.join(work, "SIG.MOD"))
    out, status = terminated_twice(work, env)
    check(status == 143, where + "exit status %d:\n%s" % (status, out))
    check(TERM_MESSAGE in out and "Your TARVIK session is terminated" in out,
          where + "the program did not end in order:\n" + out)
    closed_in_order(work, env, where)


def closed_in_order(work, env, where):
    # The next start finds a closed model: nothing to undo, no run SECOND.
    check(not os.path.exists(os.path.join(work, "SIG.MOD-journal")), where + "the model's journal was left")
    status, out = session(work, env, "check.cmd", CHECK)
    check(status == 0 and "was not closed" not in out, where + "the next start found the model unclosed:\n" + out)
    with open(os.path.join(work, "runs.LIS")) as f:
        runs = f.read()
    check("Run Name : FIRST" in runs and "Run Name : SECOND" not in runs,
          where + "the interrupted run was kept:\n" + runs)


def run_signals(work, env, base):
    model = os.path.join(work, "SIG.MOD")
    for threads, sig in (("1", signal.SIGINT), ("", signal.SIGINT), ("", signal.SIGTERM)):
        where = "%s on %s: " % (signal.Signals(sig).name, "one thread" if threads else "all threads")
        shutil.copyfile(base, model)
        run_env = dict(env)
        if threads:
            run_env["TARVIK_THREADS"] = threads
        seen, out, status = signalled_run(work, run_env, sig)
        m = INTERRUPTED.search(out)
        if not check(m is not None and 20 <= seen < 100, where + "the run was not interrupted:\n" + out):
            continue
        # The element at hand is finished: at least the elements reported before.
        check(int(m.group(1)) >= 400 and int(m.group(1)) < 2000, where + "interrupted after %s elements" % m.group(1))
        check("Run attempt SECOND failed!!." in out, where + "the run did not fail:\n" + out)
        check("The reading of the command input file second.cmd was interrupted after line 3:" in out,
              where + "the unread rest of the command file was not reported:\n" + out)
        if sig == signal.SIGTERM:
            check(status == 143, where + "exit status %d" % status)
            check(TERM_MESSAGE in out, where + "no message of the signal:\n" + out)
        else:
            check(status == 1, where + "exit status %d" % status)
            check(TERM_MESSAGE not in out, where + "an interrupt ended the program as a termination")
        check("Your TARVIK session is terminated" in out, where + "the session did not end in order:\n" + out)
        with open(os.path.join(work, "SIG.JNL")) as f:
            journal = f.read()
        check("PRINT RUN" in journal and "%% Closed" in journal and "RUN FATIGUE-CHECK SECOND" not in journal,
              where + "the journal was not closed after the last completed command:\n" + journal)
        with open(os.path.join(work, "signalled.LIS")) as f:
            check("Run Name : FIRST" in f.read(), where + "the print of the command before the run was lost")
        # The run's pages went with the roll-back of its work; a deletion of what it
        # wrote would have left them in the file, released.
        check(os.path.getsize(model) == os.path.getsize(base),
              where + "the model file is %d bytes, %d before the run" % (os.path.getsize(model), os.path.getsize(base)))
        closed_in_order(work, run_env, where)


# The pauses of a prompt session are this many times longer where the program runs
# slower (a sanitizer's build sets TARVIK_TEST_PACE), so that each signal still meets
# the prompt.
PACE = float(os.environ.get("TARVIK_TEST_PACE", "1"))


def pause(seconds):
    time.sleep(seconds * PACE)


class Screen:
    # The program's screen output, read by a thread of its own as it comes, so that
    # the test can wait for a text before it sends the next signal or line.
    def __init__(self, stream):
        self.text = ""
        self.lock = threading.Lock()
        self.thread = threading.Thread(target=self.read, args=(stream,), daemon=True)
        self.thread.start()

    def read(self, stream):
        for chunk in iter(lambda: stream.read(1), ""):
            with self.lock:
                self.text += chunk

    def wait_for(self, text, after=0, timeout=60):
        # The position past the first occurrence of text at or after the position
        # after (None when it does not come in time).
        end = time.monotonic() + timeout * PACE
        while time.monotonic() < end:
            with self.lock:
                at = self.text.find(text, after)
            if at >= 0:
                return at + len(text)
            time.sleep(0.02)
        return None


def prompt_session(work, env, base, sig):
    # A session that reads its commands from a pipe: a SIGINT at the prompt, a
    # command, then the signal; FILE EXIT when the signal is SIGINT. Each step waits
    # for the screen to show that the program is at its prompt again.
    shutil.copyfile(base, os.path.join(work, "SIG.MOD"))
    p = subprocess.Popen(arguments(work), cwd=work, env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, text=True)
    screen = Screen(p.stdout)
    at = screen.wait_for("Current Graphics Device")
    at = screen.wait_for("#", at or 0) if at else None
    pause(0.3)
    p.send_signal(signal.SIGINT)
    at = screen.wait_for("#", at or 0) if at else None
    p.stdin.write("PRINT RUN\n")
    p.stdin.flush()
    at = screen.wait_for("Print Run finished", at or 0) if at else None
    at = screen.wait_for("#", at or 0) if at else None
    pause(0.3)
    p.send_signal(sig)
    if sig == signal.SIGINT:
        screen.wait_for("#", at or 0, timeout=10)
        p.stdin.write("FILE EXIT\n")
        p.stdin.flush()
    p.wait(timeout=60 * PACE)
    p.stdin.close()
    screen.thread.join(timeout=10)
    return p.returncode, screen.text


def run_prompts(work, env, base):
    status, out = prompt_session(work, env, base, signal.SIGINT)
    where = "SIGINT at the prompt: "
    check(status == 0 and "Print Run finished" in out and "Your TARVIK session is terminated" in out,
          where + "the session did not go on (%d):\n%s" % (status, out))
    closed_in_order(work, env, where)
    status, out = prompt_session(work, env, base, signal.SIGTERM)
    where = "SIGTERM at the prompt: "
    check(status == 143 and TERM_MESSAGE in out and "Print Run finished" in out,
          where + "the program did not end in order (%d):\n%s" % (status, out))
    with open(os.path.join(work, "SIG.JNL")) as f:
        journal = f.read()
    check("PRINT RUN" in journal and "%% Closed" in journal, where + "the journal was not closed:\n" + journal)
    closed_in_order(work, env, where)


def run_scratch(work, env, base, scratch):
    # A session killed in its run leaves its scratch name; the next start removes it.
    shutil.copyfile(base, os.path.join(work, "SIG.MOD"))
    p = start(arguments(work, "second.cmd", SECOND), work, env)
    for line in p.stdout:
        if PROGRESS.search(line):
            p.send_signal(signal.SIGKILL)
            break
    p.stdout.close()
    check(p.wait() == -signal.SIGKILL, "the session to kill was not killed")
    left = os.listdir(scratch)
    check(len(left) == 1, "the killed session left %s in the temporary folder" % left)
    status, out = session(work, env, "check.cmd", CHECK)
    check(status == 0, "the start after the kill ended with %d:\n%s" % (status, out))


def main():
    work = sys.argv[3]
    shutil.rmtree(work, ignore_errors=True)
    scratch = os.path.join(work, "tmp")
    os.makedirs(scratch)
    env = dict(os.environ, TMPDIR=scratch)
    env.pop("TARVIK_THREADS", None)
    generate_plate(sys.argv[2], work)
    status, out = session(work, env, "first.cmd", FIRST, "New")
    if not check(status == 0 and "Run FIRST completed." in out, "the first run failed:\n" + out):
        return
    base = os.path.join(work, "base.MOD")
    shutil.copyfile(os.path.join(work, "SIG.MOD"), base)
    run_signals(work, env, base)
    run_prompts(work, env, base)
    run_further_signals(work, env, base)
    run_scratch(work, env, base, scratch)
    left = os.listdir(scratch)
    check(not left, "files left in the temporary folder: " + ", ".join(left))
    if not failures:
        shutil.rmtree(work, ignore_errors=True)


main()
sys.exit(report())

#!/usr/bin/python3
"""The whole run of the program beside a numpy program of the same formulas, in
interleaved rounds: in each round the program's whole-run benchmark (the run without
saving, on one thread and on all cores) and then the numpy program on as many check
points, so that both see the same load of a shared machine. Prints one line per
measurement with the machine's load, and the medians of the rounds: the loop's
seconds, the numpy program's seconds, the ratios and the speed-up.

Usage: interleaved_rounds.py NUMPY_PROGRAM [--bench build/bench/whole_run_bench]
       [--shells 1024,256] [--rounds 3]
NUMPY_PROGRAM is the numpy whole-run program (its path is given, never looked for);
it is run with the system's python3 as --points (8 per shell) --headings 36
--freqs 30 --cells 197 --components 3 --repeat 1.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys


def load():
    with open('/proc/loadavg') as f:
        return ' '.join(f.read().split()[:3])


def program_run(bench, shells):
    """The loop seconds of the no-save run on one thread and on all cores."""
    env = dict(os.environ, TARVIK_BENCH_ELEMENTS=str(shells))
    out = subprocess.run([bench, '--benchmark_filter=WholeRun/save:0/rainflow:0', '--benchmark_format=json'],
                         env=env, capture_output=True, text=True, check=True).stdout
    runs = json.loads(out[out.index('{'):])['benchmarks']
    loops = {}
    for r in runs:
        if 'error_occurred' in r and r['error_occurred']:
            sys.exit('the whole-run benchmark failed: ' + r.get('error_message', ''))
        cores = 'all' if 'all_cores:1' in r['name'] else 'one'
        loops[cores] = r['loop_s']
        loops[cores + '_threads'] = r['threads']
    return loops


def numpy_run(program, points):
    out = subprocess.run(['/usr/bin/python3', program, '--points', str(points), '--headings', '36', '--freqs', '30',
                          '--cells', '197', '--components', '3', '--repeat', '1'],
                         capture_output=True, text=True, check=True).stdout
    return json.loads(out.strip().splitlines()[-1])['total_s']


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('numpy_program')
    ap.add_argument('--bench', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'build', 'bench',
                                                    'whole_run_bench'))
    ap.add_argument('--shells', default='1024,256')
    ap.add_argument('--rounds', type=int, default=3)
    a = ap.parse_args()
    for shells in [int(s) for s in a.shells.split(',')]:
        rows = []
        for n in range(a.rounds):
            program = program_run(a.bench, shells)
            print(f'shells {shells} round {n + 1}: program one thread {program["one"]:.3f} s, '
                  f'{program["all_threads"]:.0f} threads {program["all"]:.3f} s (load {load()})', flush=True)
            numpy_s = numpy_run(a.numpy_program, 8 * shells)
            print(f'shells {shells} round {n + 1}: numpy {numpy_s:.3f} s (load {load()})', flush=True)
            rows.append((program['one'], program['all'], numpy_s))
        one = statistics.median(r[0] for r in rows)
        allc = statistics.median(r[1] for r in rows)
        num = statistics.median(r[2] for r in rows)
        ratio_one = statistics.median(r[2] / r[0] for r in rows)
        ratio_all = statistics.median(r[2] / r[1] for r in rows)
        speedup = statistics.median(r[0] / r[1] for r in rows)
        print(f'shells {shells}: medians of {a.rounds} rounds: one thread {one:.3f} s, all cores {allc:.3f} s, '
              f'numpy {num:.3f} s; one thread {ratio_one:.1f}x numpy, all cores {ratio_all:.1f}x numpy, '
              f'speed-up {speedup:.2f}', flush=True)


if __name__ == '__main__':
    main()

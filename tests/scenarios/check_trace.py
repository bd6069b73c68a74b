#!/usr/bin/env python3
"""Checks a tiara-sim trace against an expectation file.

An expectation file lists JSON objects, one a line (blank lines and lines
starting with # are ignored). They must appear in the trace IN ORDER, other
lines may come between them. A trace line matches an expected object when
every key of the expected object has the same value in the trace line;
nested objects match the same way, lists match element by element and must
have the same length. So an expectation can leave out "frame", "t" or "id".

A line "not {...}" says that no trace line matching the object comes between
the lines matched by its neighbours (from the start of the trace, or up to
its end, when it is the first or the last line).

  check_trace.py TRACE EXPECT
  check_trace.py --sim TIARA_SIM [--assets DIR] SCRIPT EXPECT

The second form runs the simulator on SCRIPT first (it must exit with 0).
Standard library only.
"""

import argparse
import json
import subprocess
import sys


def matches(expected, actual):
    if isinstance(expected, dict):
        return isinstance(actual, dict) and all(
            key in actual and matches(value, actual[key]) for key, value in expected.items())
    if isinstance(expected, list):
        return (isinstance(actual, list) and len(expected) == len(actual)
                and all(matches(e, a) for e, a in zip(expected, actual)))
    # true must not match 1, nor 1 match true.
    if isinstance(expected, bool) or isinstance(actual, bool):
        return isinstance(expected, bool) and isinstance(actual, bool) and expected == actual
    if isinstance(expected, (int, float)) and isinstance(actual, (int, float)):
        return abs(expected - actual) < 1e-9
    return expected == actual


def read_expectations(path):
    expectations = []
    try:
        f = open(path, encoding="utf-8")
    except OSError as error:
        raise SystemExit(f"cannot read the expectations: {error}")
    with f:
        for number, line in enumerate(f, 1):
            text = line.strip()
            if not text or text.startswith("#"):
                continue
            negated = text.startswith("not ")
            if negated:
                text = text[len("not "):].strip()
            try:
                value = json.loads(text)
            except json.JSONDecodeError as error:
                raise SystemExit(f"{path}:{number}: not JSON: {error}")
            if not isinstance(value, dict):
                raise SystemExit(f"{path}:{number}: an expectation is one JSON object")
            expectations.append((number, text, value, negated))
    return expectations


def parse_trace(text, source):
    events = []
    for number, line in enumerate(text.splitlines(), 1):
        if not line.strip():
            continue
        try:
            events.append((number, line, json.loads(line)))
        except json.JSONDecodeError as error:
            raise SystemExit(f"{source}:{number}: the trace line is not JSON: {error}\n  {line}")
    return events


def forbidden_in(events, start, end, forbidden, expect_path):
    for number, text, expected in forbidden:
        hit = next((e for e in events[start:end] if matches(expected, e[2])), None)
        if hit:
            return (f"{expect_path}:{number}: a line that must not appear here does, at trace line {hit[0]}:\n"
                    f"  not {text}\n  found {shorten(hit[1])}")
    return None


def check(events, expectations, expect_path):
    """Returns a failure message, or None when every expectation is found in order."""
    position = 0
    last = None
    forbidden = []
    for number, text, expected, negated in expectations:
        if negated:
            forbidden.append((number, text, expected))
            continue
        found = next((i for i in range(position, len(events)) if matches(expected, events[i][2])), None)
        if found is None:
            message = [f"{expect_path}:{number}: not found in the trace"
                       + (f" after trace line {events[last][0]}" if last is not None else "") + ":",
                       f"  expected {text}"]
            earlier = next((e for e in events[:position] if matches(expected, e[2])), None)
            if earlier:
                message.append(f"  (it does appear earlier, at trace line {earlier[0]}: out of order)")
            same_kind = [e for e in events[position:] if e[2].get("ev") == expected.get("ev")][:5]
            if same_kind:
                message.append("  the next lines of the same kind are:")
                message += [f"    {e[0]}: {shorten(e[1])}" for e in same_kind]
            return "\n".join(message)
        failure = forbidden_in(events, position, found, forbidden, expect_path)
        if failure:
            return failure
        forbidden = []
        last = found
        position = found + 1
    return forbidden_in(events, position, len(events), forbidden, expect_path)


def shorten(line, limit=300):
    return line if len(line) <= limit else line[:limit] + " ..."


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--sim", help="run this tiara-sim on the first argument (a script) first")
    parser.add_argument("--assets", help="asset directory for the simulator")
    parser.add_argument("trace_or_script")
    parser.add_argument("expect")
    args = parser.parse_args()

    if args.sim:
        command = [args.sim]
        if args.assets:
            command += ["--assets", args.assets]
        command.append(args.trace_or_script)
        run = subprocess.run(command, capture_output=True, text=True, encoding="utf-8", errors="replace")
        if run.returncode != 0:
            sys.stderr.write(run.stderr)
            print(f"FAIL: {' '.join(command)} exited with {run.returncode}")
            return 1
        trace_text, source = run.stdout, "trace of " + args.trace_or_script
    else:
        with open(args.trace_or_script, encoding="utf-8") as f:
            trace_text, source = f.read(), args.trace_or_script

    events = parse_trace(trace_text, source)
    expectations = read_expectations(args.expect)
    failure = check(events, expectations, args.expect)
    if failure:
        print("FAIL: " + failure)
        return 1
    print(f"ok: {len(expectations)} expected lines hold in {len(events)} trace lines")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Compares a freshly generated reference set with the committed one.

    compare_reference.py FRESH COMMITTED [--file NAME ...] [--tol NAME=REL ...] [--exact NAME ...]

FRESH and COMMITTED are folders (or two CSV files).  Every CSV file of
COMMITTED that the generator wrote to FRESH is compared row by row, in order:

  * the header and the number of rows must be the same;
  * every field that is not a number must be the same text: the row's key
    (its first two columns) and its words alike (definitions, notes, peer
    calls), so a generator that words a row otherwise than the committed file
    fails the check;
  * a number in the `value` column of a file with `tolerance` and `tol_kind`
    columns (expected.csv and its kin) must agree within that row's own
    tolerance: |fresh - committed| <= tol (abs) or tol |committed| (rel);
  * any other number within the file's relative tolerance, --tol NAME=REL:
    |fresh - committed| <= REL |committed|; without one, within 1e-9 of
    max(1, |committed|);
  * a file named with --exact must be the same text, field by field.

--file limits the comparison to the named files (paths relative to COMMITTED);
a committed file that FRESH lacks counts as a difference.
Prints one line per difference, naming the file, the row's key, the column and
both figures, and a summary line per file.  Exits 1 if anything differs or a
named file is missing, 0 otherwise.
"""
import argparse
import csv
import math
import os
import sys

DEFAULT_REL = 1e-9
MISSING = {"", "NA", "NaN", "nan", "."}


def number(text):
    if text in MISSING:
        return None
    try:
        return float(text)
    except ValueError:
        return None


def read_rows(path):
    with open(path, newline="") as f:
        return list(csv.reader(f))


def within(fresh, committed, tol, kind):
    if math.isnan(fresh) or math.isnan(committed):
        return math.isnan(fresh) and math.isnan(committed)
    if math.isinf(fresh) or math.isinf(committed):
        return fresh == committed
    d = abs(fresh - committed)
    if kind == "abs":
        return d <= tol
    if kind == "rel":
        return d <= tol * abs(committed) if committed != 0 else d <= tol
    # the default for columns without their own tolerance
    return d <= tol * max(1.0, abs(committed))


def compare_file(fresh_path, committed_path, name, rel_own, exact, report):
    fr, cr = read_rows(fresh_path), read_rows(committed_path)
    if not cr:
        report(f"{name}: the committed file is empty")
        return 1
    if fr[0] != cr[0]:
        report(f"{name}: header differs: fresh {fr[0]} against committed {cr[0]}")
        return 1
    if len(fr) != len(cr):
        report(f"{name}: {len(fr) - 1} rows fresh against {len(cr) - 1} committed")
        return 1
    head = cr[0]
    col = {h: i for i, h in enumerate(head)}
    own_tol = {"value", "tolerance", "tol_kind"} <= col.keys()
    bad = 0
    worst = 0.0
    for r, (f, c) in enumerate(zip(fr[1:], cr[1:]), start=2):
        key = ",".join(c[:2])
        if len(f) != len(c):
            report(f"{name} line {r} ({key}): {len(f)} fields fresh against {len(c)} committed")
            bad += 1
            continue
        for i, (fv, cv) in enumerate(zip(f, c)):
            if fv == cv:
                continue
            if exact:
                report(f"{name} line {r} ({key}) {head[i]}: fresh {fv!r} committed {cv!r}")
                bad += 1
                continue
            fn, cn = number(fv), number(cv)
            if fn is None or cn is None:
                report(f"{name} line {r} ({key}) {head[i]}: fresh {fv!r} committed {cv!r}")
                bad += 1
                continue
            if own_tol and head[i] == "value":
                tol = number(c[col["tolerance"]])
                kind = c[col["tol_kind"]]
                if tol is None or kind not in ("abs", "rel"):
                    tol, kind = DEFAULT_REL, "default"
            elif rel_own is not None:
                tol, kind = rel_own, "rel"
            else:
                tol, kind = DEFAULT_REL, "default"
            scale = abs(cn) if kind == "rel" and cn != 0 else (1.0 if kind == "abs" else max(1.0, abs(cn)))
            gap = abs(fn - cn) / scale if math.isfinite(fn - cn) else math.inf
            if not within(fn, cn, tol, kind):
                report(f"{name} line {r} ({key}) {head[i]}: fresh {fv} committed {cv} "
                       f"(difference {abs(fn - cn):.3g}; tolerance {tol:g} {kind})")
                bad += 1
            elif tol > 0 and math.isfinite(gap):
                worst = max(worst, gap / tol)
    with open(fresh_path, "rb") as f, open(committed_path, "rb") as c:
        same_bytes = f.read() == c.read()
    if bad:
        print(f"  {name}: {len(cr) - 1} rows, {bad} differences")
    elif same_bytes:
        print(f"  {name}: {len(cr) - 1} rows, byte for byte the same")
    elif exact:
        print(f"  {name}: {len(cr) - 1} rows, the same text")
    else:
        print(f"  {name}: {len(cr) - 1} rows agree (largest difference {worst:.2g} of its tolerance)")
    return 1 if bad else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("fresh")
    ap.add_argument("committed")
    ap.add_argument("--file", action="append", default=[])
    ap.add_argument("--tol", action="append", default=[], metavar="NAME=REL")
    ap.add_argument("--exact", action="append", default=[])
    a = ap.parse_args()
    tols = {}
    for t in a.tol:
        k, _, v = t.partition("=")
        tols[k] = float(v)
    if os.path.isfile(a.committed):
        pairs = [(os.path.basename(a.committed), a.fresh, a.committed)]
    else:
        names = a.file or sorted(
            os.path.relpath(os.path.join(d, f), a.committed)
            for d, _, fs in os.walk(a.committed) for f in fs if f.endswith(".csv"))
        pairs = [(n, os.path.join(a.fresh, n), os.path.join(a.committed, n)) for n in names]
    failed = 0
    for name, fresh, committed in pairs:
        if not os.path.exists(fresh):
            print(f"DIFFERS {name}: not regenerated")
            failed += 1
            continue
        failed += compare_file(fresh, committed, name, tols.get(name),
                               name in a.exact, lambda m: print("DIFFERS " + m))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Checks data-commands/nist-univariate/ against NIST's certified values.

    /usr/bin/python3 scripts/reference/check_nist_univariate.py [FOLDER]

For each data set the mean, the standard deviation sqrt(sum d^2 / (n - 1)) and
the lag-1 autocorrelation sum_(t>=2) d_t d_(t-1) / sum d_t^2 are computed in
exact rational arithmetic from the decimal text of data.csv (the square root
to 40 digits), and each must round to the certified value as NIST prints it:
within half a unit of its last digit where NIST gives 15 significant digits,
exactly where NIST gives a shorter (exact) value.  The observation count and
the certified columns of datasets.csv must match too.  Exits 1 on any miss.
"""
import csv
import decimal
import os
import sys
from fractions import Fraction

decimal.getcontext().prec = 40


def significant_digits(text):
    digits = text.lstrip("+-").replace(".", "").lstrip("0")
    return len(digits.rstrip("0")) if "." not in text else len(digits)


def half_unit(text):
    decimals = len(text.split(".")[1]) if "." in text else 0
    return Fraction(1, 2 * 10 ** decimals)


def sqrt_fraction(x):
    root = (decimal.Decimal(x.numerator) / decimal.Decimal(x.denominator)).sqrt()
    return Fraction(root)


def statistics(ys):
    n = len(ys)
    mean = sum(ys) / n
    d = [y - mean for y in ys]
    ss = sum(v * v for v in d)
    var = ss / (n - 1)
    sd = sqrt_fraction(var)
    exact_sd = sd * sd == var
    r1 = sum(d[t] * d[t - 1] for t in range(1, n)) / ss
    return {"mean": mean, "sd": sd, "r1": r1, "observations": Fraction(n)}, exact_sd


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        here, "..", "..", "tests", "reference", "data-commands", "nist-univariate")
    bad = []
    with open(os.path.join(folder, "datasets.csv"), newline="") as f:
        listed = list(csv.DictReader(f))
    for row in listed:
        name = row["dataset"]
        with open(os.path.join(folder, name, "data.csv")) as f:
            lines = f.read().split()
        ys = [Fraction(v) for v in lines[1:]]
        with open(os.path.join(folder, name, "certified.csv"), newline="") as f:
            cert = {r["name"]: r["value"] for r in csv.DictReader(f)}
        got, exact_sd = statistics(ys)
        for key in ("mean", "sd", "r1", "observations"):
            text = cert[key]
            c = Fraction(text)
            if significant_digits(text) >= 15:
                ok = abs(got[key] - c) <= half_unit(text)
            elif key == "sd" and not exact_sd:
                ok = abs(got[key] - c) <= Fraction(1, 10 ** 30) * abs(c)
            else:
                ok = got[key] == c
            if not ok:
                bad.append(f"{name} {key}: certified {text}, recomputed {float(got[key])!r}")
        for key, col in (("mean", "certified_mean"), ("sd", "certified_sd"), ("r1", "certified_r1"),
                         ("observations", "observations")):
            if row[col] != cert[key]:
                bad.append(f"{name} {key}: datasets.csv has {row[col]}, certified.csv {cert[key]}")
        print(f"{name:9s} n = {len(ys):5d}  mean, sd and r1 recomputed exactly: "
              f"{'certified digits reproduced' if not any(b.startswith(name + ' ') for b in bad) else 'MISS'}")
    for b in bad:
        print("DIFFERS " + b)
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""The z-scores that GrowthTest.cpp expects, computed here apart from the
program: straight from the WHO's tables in res/who/ by the WHO's published
method (LMS, restricted beyond +-3 SD for weight and BMI, the reference's
parameters interpolated between whole months of 30.4375 days), in Python's
own arithmetic. Run it from the top of the tree and compare its lines with
the table in GrowthTest.cpp.

    python3 tests/src/logic/who_expected.py
"""
import math

def table(name):
    rows = {}
    with open(f"res/who/{name}.txt") as f:
        next(f)
        for line in f:
            sex, age, l, m, s = line.split()[:5]
            rows[(int(sex), int(age))] = (float(l), float(m), float(s))
    return rows

STANDARDS = {"bmi": table("bmianthro"), "height": table("lenanthro"), "weight": table("weianthro")}
REFERENCE = {"bmi": table("bfawho2007"), "height": table("hfawho2007"), "weight": table("wfawho2007")}
LAST_MONTH = {"bmi": 228, "height": 228, "weight": 120}

def lms_at_months(kind, sex, months):
    if months < 60 or months > LAST_MONTH[kind]:
        return None
    low = math.floor(months)
    part = months - low
    a = REFERENCE[kind][(sex, low)]
    if part == 0:
        return a
    b = REFERENCE[kind][(sex, low + 1)]
    return tuple(x + part * (y - x) for x, y in zip(a, b))

def lms_at_days(kind, sex, days):
    if days <= 1826:
        return STANDARDS[kind][(sex, days)]
    return lms_at_months(kind, sex, days / 30.4375)

def value_at(l, m, s, z):
    return m * (1 + l * s * z) ** (1 / l)

def z_of(kind, lms, x):
    l, m, s = lms
    z = ((x / m) ** l - 1) / (l * s)
    if kind != "height" and z > 3:
        sd3, sd2 = value_at(l, m, s, 3), value_at(l, m, s, 2)
        z = 3 + (x - sd3) / (sd3 - sd2)
    elif kind != "height" and z < -3:
        sd3, sd2 = value_at(l, m, s, -3), value_at(l, m, s, -2)
        z = -3 + (x - sd3) / (sd2 - sd3)
    return z

# kind, sex, age in days (an int) or months (a float), value
CASES = [
    ("weight", 1, 0, 3.3), ("height", 2, 0, 49.1), ("bmi", 1, 0, 13.4),
    ("height", 1, 730, 87.0), ("height", 1, 731, 87.0), ("bmi", 2, 730, 16.0), ("bmi", 2, 731, 16.0),
    ("weight", 2, 1826, 18.0), ("weight", 2, 1827, 18.0), ("height", 1, 1826, 110.0), ("height", 1, 1827, 110.0),
    ("bmi", 1, 1826, 15.3), ("bmi", 1, 1827, 15.3), ("bmi", 1, 1856, 15.3), ("bmi", 1, 1857, 15.3),
    ("weight", 2, 3652, 31.0), ("height", 1, 6939, 176.0), ("bmi", 2, 6939, 21.0),
    ("weight", 1, 400, 16.0), ("weight", 1, 400, 5.5), ("bmi", 2, 3000, 30.0), ("bmi", 2, 3000, 11.0),
    ("weight", 2, 2500, 40.0), ("height", 2, 2500, 100.0),
]

for kind, sex, age, x in CASES:
    lms = lms_at_days(kind, sex, age) if isinstance(age, int) else lms_at_months(kind, sex, age)
    raw = z_of(kind, lms, x)
    print(f"{kind:6} sex {sex} age {age:>5} value {x:6}: z {raw:+.6f} rounded {round(raw, 2):+.2f}")

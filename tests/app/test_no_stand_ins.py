#!/usr/bin/env python3
"""The built client links none of the tests' stand-ins, fakes and recording doubles.

The names are gathered from the sources: every class or struct under tests/ whose name says it
is a double (Fake..., ...Fake..., Recording..., ...StandIn..., StandIn...), and the doubles the
product once carried itself (PRODUCT_DOUBLES). Each must be absent from the client's demangled
symbols (`nm -C`): no function, vtable or type information of it.

Product classes once kept lists of their own calls that only tests read
(PRODUCT_RECORDING_MEMBERS): those members must be neither among the client's symbols nor
declared in the class's header.

Usage: test_no_stand_ins.py --client PATH --source-dir DIR
"""
import argparse
import os
import re
import subprocess
import sys

DOUBLE_NAME = re.compile(r"\b(?:class|struct)\s+(\w*(?:Fake|StandIn|Recording)\w*)\b(?!\s*;)")

# Doubles that lived in the product before the real parts replaced them.
PRODUCT_DOUBLES = ["RecordingAlarmFileStore", "SidePanelStandIn"]

# Members of product classes that recorded the calls made to them for tests.
PRODUCT_RECORDING_MEMBERS = [
    ("client/optional/monitoring", "WidgetIntelligentMonitoring_PicturePreview", "calls"),
    ("client/optional/monitoring", "PicturePreviewThread", "calls"),
    ("client/optional/monitoring", "WidgetIntelligentMonitoring_AlarmRecord", "records"),
]

# Product classes whose names only look like doubles (they guard recordings, tell their
# folders' free space, write one AVI recording or own a session's sequence recordings).
PRODUCT_CLASSES = {"RecordingSpaceGuard", "RecordingSpaceNotice", "AviRecordingFile", "SessionRecordings"}


def test_doubles(source_dir):
    names = set()
    for root, _dirs, files in os.walk(os.path.join(source_dir, "tests")):
        for f in files:
            if not f.endswith((".h", ".hpp", ".cpp")):
                continue
            with open(os.path.join(root, f), encoding="utf-8", errors="replace") as fh:
                names.update(DOUBLE_NAME.findall(fh.read()))
    return names


def product_classes(source_dir):
    """Class names the product itself defines (a test may name a helper like one)."""
    names = set()
    for sub in ("client", "libs", "platform"):
        for root, _dirs, files in os.walk(os.path.join(source_dir, sub)):
            for f in files:
                if f.endswith(".h"):
                    with open(os.path.join(root, f), encoding="utf-8", errors="replace") as fh:
                        names.update(DOUBLE_NAME.findall(fh.read()))
    return names


def recording_members_declared(source_dir):
    """The recording members still declared in their class's header ("Class::member")."""
    declared = []
    for folder, cls, member in PRODUCT_RECORDING_MEMBERS:
        header = os.path.join(source_dir, folder, cls + ".h")
        if not os.path.isfile(header):
            declared.append("%s::%s (header %s is gone: update the list)" % (cls, member, header))
            continue
        with open(header, encoding="utf-8", errors="replace") as fh:
            if re.search(r"\b%s\s*\(\s*\)\s*const\b" % re.escape(member), fh.read()):
                declared.append("%s::%s" % (cls, member))
    return declared


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--client", required=True)
    ap.add_argument("--source-dir", required=True)
    args = ap.parse_args()

    from_tests = test_doubles(args.source_dir)
    if not from_tests:
        print("no test doubles found under tests/: the name pattern no longer matches", file=sys.stderr)
        return 1
    in_product = product_classes(args.source_dir)
    unexpected = sorted(n for n in in_product if n not in PRODUCT_CLASSES)
    if unexpected:
        print("product headers define double-like classes: " + ", ".join(unexpected), file=sys.stderr)
        return 1
    names = (from_tests | set(PRODUCT_DOUBLES)) - PRODUCT_CLASSES

    out = subprocess.run(["nm", "-C", args.client], check=True, capture_output=True, text=True).stdout
    symbols = out.splitlines()
    if len(symbols) < 1000:
        print("nm listed only %d symbols of %s" % (len(symbols), args.client), file=sys.stderr)
        return 1
    declared = recording_members_declared(args.source_dir)
    for d in declared:
        print("product header declares the recording member %s" % d, file=sys.stderr)

    found = {}
    patterns = {n: re.compile(r"(?<![\w])%s(?:::|\b(?!\w))" % re.escape(n)) for n in names}
    for line in symbols:
        text = line.split(" ", 2)[-1]
        for n, p in patterns.items():
            if p.search(text):
                found.setdefault(n, text)
    for n in sorted(found):
        print("client links %s: %s" % (n, found[n]), file=sys.stderr)
    members = {"%s::%s()" % (cls, member) for _folder, cls, member in PRODUCT_RECORDING_MEMBERS}
    linked = sorted({m for line in symbols for m in members if m in line.split(" ", 2)[-1]})
    for m in linked:
        print("client links the recording member %s" % m, file=sys.stderr)
    print("%d double names and %d recording members checked against %d symbols"
          % (len(names), len(members), len(symbols)))
    return 1 if found or declared or linked else 0


if __name__ == "__main__":
    sys.exit(main())

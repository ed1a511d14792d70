#!/usr/bin/env python3
"""Groups the allocation stacks the benchmark wrote (GREYHIDE_ALLOC_SITES) by the first frame in
the project's own sources, innermost first, and prints the sites with the most allocations.

Usage: tools/alloc_sites.py SITES_FILE PROGRAM [TOP [TEXT]]
  SITES_FILE  what BM_HostGameFrameAllocSites wrote
  PROGRAM     the benchmark binary that wrote it (built with debug lines)
  TEXT        also print the whole stacks of the sites whose line holds TEXT
"""
import collections
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The recorder's own files are never the site.
SKIPPED = ("bench/alloc_counter.cpp", "bench/alloc_sites.cpp")


def read_sites(path):
    sites = []
    with open(path) as lines:
        for line in lines:
            parts = line.split()
            if len(parts) >= 2:
                sites.append((int(parts[0]), parts[1], parts[2:]))
    return sites


def symbolize(program, offsets):
    """Maps each program offset (a return address) to its inline chain, innermost first, as
    (function, file, line) triples."""
    if not offsets:
        return {}
    # A return address points after its call: look up the call itself.
    queries = ["0x%x" % (int(o, 16) - 1) for o in offsets]
    out = subprocess.run(["addr2line", "-a", "-f", "-C", "-i", "-e", program],
                         input="\n".join(queries) + "\n", capture_output=True, text=True,
                         check=True).stdout.splitlines()
    chains, current, at = {}, None, 0
    while at < len(out):
        line = out[at]
        if line.startswith("0x") and at + 1 < len(out) and not out[at + 1].startswith("0x"):
            current = "0x%x" % (int(line, 16) + 1)
            chains[current] = []
            at += 1
            continue
        function, place = line, out[at + 1] if at + 1 < len(out) else "??:0"
        file, _, number = place.rpartition(":")
        chains[current].append((function, os.path.normpath(file), number.split(" ")[0]))
        at += 2
    return chains


def ours(file):
    if not file.startswith(ROOT + os.sep):
        return None
    relative = os.path.relpath(file, ROOT)
    if relative.startswith("build" + os.sep) or relative in SKIPPED:
        return None
    return relative


def site_of(frames, chains):
    """The first frame in our sources, and the library the allocation happened in if any."""
    library = None
    for frame in frames:
        module, _, offset = frame.partition("+")
        if module != "program":
            if library is None and not module.startswith(("libc.", "libstdc++", "libgcc_s")):
                library = module
            continue
        for function, file, number in chains.get(offset, []):
            relative = ours(file)
            if relative is not None:
                return "%s:%s %s" % (relative, number, function.split("(")[0]), relative, library
    return "(no frame of ours)", "-", library


def print_stack(count, where, frames, chains):
    print("%d x %s" % (count, where))
    for frame in frames:
        module, _, offset = frame.partition("+")
        if module != "program":
            print("    " + frame)
            continue
        for function, file, number in chains.get(offset, []):
            print("    %s  %s:%s" % (function[:100], os.path.relpath(file, ROOT), number))


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    sites = read_sites(sys.argv[1])
    top = int(sys.argv[3]) if len(sys.argv) > 3 else 40
    offsets = sorted({f.partition("+")[2] for _, _, frames in sites for f in frames
                      if f.startswith("program+")})
    chains = symbolize(sys.argv[2], offsets)
    grouped = collections.Counter()
    owners = collections.Counter()
    shown = sys.argv[4] if len(sys.argv) > 4 else None
    for count, owner, frames in sites:
        where, file, library = site_of(frames, chains)
        if shown is not None and shown in where:
            print_stack(count, where, frames, chains)
        kind = "ours" if owner == "ours" else "in " + (library or "a bare thread")
        grouped[(where, file, kind)] += count
        owners["ours" if owner == "ours" else "libraries"] += count
    total = sum(owners.values())
    print("%d allocations: %d ours, %d inside libraries (SDL and what it loads)"
          % (total, owners["ours"], owners["libraries"]))
    print("%8s %6s  %-16s %s" % ("count", "share", "made", "first frame of ours"))
    for (where, _, kind), count in grouped.most_common(top):
        print("%8d %5.1f%%  %-16s %s" % (count, 100.0 * count / max(total, 1), kind, where))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Checks Binaryen's own advice on the page against what its Asyncify pass did: every function
that reaches a wait by direct calls (the advice, linked without a list) must be instrumented in
the page linked with its list (it reads Asyncify's state, the global that Asyncify's own
asyncify_stop_unwind sets), unless its calls lead to a wait only through a function or an
import the page makes return at once (the spec's "plain").

    asyncify_advice_check.py SPEC DIRECT_ADVICE INSTRUMENTED_WASM
"""

import fnmatch
import json
import pathlib
import re
import subprocess
import sys
import tempfile

ADVICE = re.compile(r"\[asyncify\] (.*) can change the state due to (.*)$")
HEX_ESCAPE = re.compile(r"\\([0-9a-fA-F]{2})")


def plain_name(name):
    return HEX_ESCAPE.sub(lambda m: chr(int(m.group(1), 16)), name)


def read_advice(path):
    """Each function the advice names, with the call it gives as the reason."""
    reasons = {}
    for line in pathlib.Path(path).read_text(encoding="utf-8", errors="replace").splitlines():
        match = ADVICE.match(line.strip())
        if match:
            reasons[plain_name(match.group(1))] = plain_name(match.group(2))
    return reasons


def instrumented_functions(wasm):
    """The functions of a wasm that read or write Asyncify's state."""
    with tempfile.TemporaryDirectory() as scratch:
        text = pathlib.Path(scratch) / "page.wat"
        subprocess.run(["wasm-dis", str(wasm), "-o", str(text)], check=True)
        lines = text.read_text(encoding="utf-8", errors="surrogateescape").splitlines()
    if not any(re.match(r" \(func \$asyncify_stop_unwind\b", line) for line in lines):
        sys.exit(f"asyncify_advice_check: {wasm} has no Asyncify (no asyncify_stop_unwind)")
    bodies, current = {}, None
    for line in lines:
        if line.startswith(" (func "):
            current = re.match(r" \(func \$([^\s()]+)", line).group(1)
            bodies[current] = []
        elif line.startswith(" ("):
            current = None
        elif current is not None:
            bodies[current].append(line)
    # Asyncify's own helpers set and read the state; asyncify_stop_unwind sets it first.
    state = re.search(r"global\.set \$([^\s()]+)",
                      "\n".join(bodies["asyncify_stop_unwind"])).group(1)
    uses = re.compile(r"global\.[gs]et \$" + re.escape(state) + r"(?![^\s()])")
    return {plain_name(name) for name, body in bodies.items()
            if not name.startswith("asyncify_") and any(uses.search(line) for line in body)}


def chain(function, reasons):
    """The calls a function's reasons pass through, down to the import."""
    seen = [function]
    while function in reasons and reasons[function] not in seen:
        function = reasons[function]
        seen.append(function)
    return seen


def main(spec_path, direct_path, instrumented_path):
    spec = json.loads(pathlib.Path(spec_path).read_text(encoding="utf-8"))
    direct = read_advice(direct_path)
    instrumented = instrumented_functions(instrumented_path)
    if not direct:
        sys.exit("asyncify_advice_check: the advice named no function that waits: nothing checked")

    def returns_at_once(function):
        for step in chain(function, direct):
            name = step.split()[-1]  # an import may be given as module.name
            if any(fnmatch.fnmatchcase(n, p) for p in spec["plain"] for n in (name, name.split(".")[-1])):
                return True
        return False

    missing = sorted(f for f in direct if f not in instrumented and not returns_at_once(f))
    for function in missing:
        print(f"reaches a wait but Binaryen does not make it able to unwind: {function[:160]}"
              f" (through {direct[function][:80]})")
    if missing:
        sys.exit(1)
    print(f"asyncify_advice_check: the {len(direct)} functions that reach a wait by direct calls"
          f" are among the {len(instrumented)} the page makes able to unwind")


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])

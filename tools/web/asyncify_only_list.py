#!/usr/bin/env python3
"""The page's Asyncify only-list: every function that can be on the stack when the page waits.

Read from the wasm Asyncify's pass sees (the page linked with Binaryen's optimisations, its
functions' names kept and nothing instrumented; tools/web/link_page.sh): a function is listed
when it calls, at any depth, an import that suspends the page. Calls are followed as the wasm
makes them: direct calls; indirect calls (function pointers, virtual calls, std::function) to
every function of the table with the call's type; and Emscripten's invoke_* imports (calls that
catch C++ exceptions), which call back into the table, to every table function of the invoke's
signature.

    asyncify_only_list.py SPEC WASM OUT [ARCHIVE...]
        writes the list as Binaryen reads it (-sASYNCIFY_ONLY=["@OUT"]): names between commas
    asyncify_only_list.py --check SPEC WASM LIST [ARCHIVE...]
        fails, naming them, when a function that can reach a wait is not in LIST

SPEC (platform/web/page_asyncify.json): "waits", patterns of the imports that suspend (by the
wasm's names for them); "plain", the imports and functions that call one of those but return
at once in the page (not followed): fsync, and SDL's spinlock, on which the page's one thread
never waits; "closed", code never on the stack at a wait (not listed, not followed): the
libraries under the game ("libraries", their archives found beside ARCHIVE, every function they
define but "except") and libc++'s containers, strings, streams and locales and SDL's blits
("patterns", on demangled names). They call through pointers only their own functions,
allocators and the font, file and parser callbacks the game hands them, none of which waits;
tools/web/check_asyncify.sh checks with Binaryen's own analysis that none of them reaches a
wait by direct calls.
"""

import fnmatch
import json
import pathlib
import re
import subprocess
import sys
import tempfile

HEX_ESCAPE = re.compile(r"\\([0-9a-fA-F]{2})")
INVOKE_TYPES = {"v": "", "i": "i32", "j": "i64", "f": "f32", "d": "f64"}


def plain_name(name):
    """A name as the name section spells it (the text form escapes some characters)."""
    return HEX_ESCAPE.sub(lambda m: chr(int(m.group(1), 16)), name)


def signature(text):
    params = re.findall(r"\(param(?: \$\S+)?((?: (?:i32|i64|f32|f64|v128|funcref|externref))+)\)", text)
    results = re.findall(r"\(result((?: (?:i32|i64|f32|f64|v128|funcref|externref))+)\)", text)
    return (" ".join(p.strip() for p in params), " ".join(r.strip() for r in results))


def invoke_signature(name):
    """invoke_vii calls the table function at its first argument with the rest: (i32 i32)."""
    letters = name[len("invoke_"):]
    if not letters or any(letter not in INVOKE_TYPES for letter in letters):
        return None
    params = " ".join(INVOKE_TYPES[letter] for letter in letters[1:])
    return (params, INVOKE_TYPES[letters[0]])


class CallGraph:
    """Functions, imports and the calls between them, read from the wasm's text form."""

    def __init__(self, text_lines):
        self.types = {}
        self.imports = set()  # by the names the wasm gives them (an optimised page's module
        # and field names are minified)
        self.signatures = {}  # function -> (params, results)
        self.calls = {}  # function -> set of callees (functions or imports)
        self.indirect = {}  # function -> set of signatures it calls through the table
        self.table = set()
        self.slots = {}  # table index -> function
        current = None
        invoking = None  # the invoke_* whose operands the next lines give
        for line in text_lines:
            if line.startswith(" (func "):
                current = re.match(r" \(func \$([^\s()]+)", line).group(1)
                self.calls[current] = set()
                self.indirect[current] = set()
                typed = re.search(r"\(type \$(\S+?)\)", line)
                self.signatures[current] = (
                    self.types[typed.group(1)] if typed else signature(line))
            elif line.startswith(" ("):
                current = None
                self.read_declaration(line)
            elif current is not None:
                if invoking:
                    self.read_invoke(current, invoking, line)
                    invoking = None
                for callee in re.findall(r"\((?:return_)?call \$([^\s()]+)", line):
                    self.calls[current].add(callee)
                opened = re.search(r"\(call \$(invoke_[a-z]+)(.*)$", line)
                if opened and opened.group(1) in self.imports:
                    if opened.group(2).strip():
                        self.read_invoke(current, opened.group(1), opened.group(2))
                    else:
                        invoking = opened.group(1)
                typed = re.search(r"\((?:return_)?call_indirect(?: \$\S+)? \(type \$(\S+?)\)", line)
                if typed:
                    self.indirect[current].add(self.types[typed.group(1)])

    def read_invoke(self, function, invoke, first_operand):
        """An invoke_* given its callee's table index as a constant (a direct call that may
        throw) calls that one function; given a pointer, any of its signature."""
        constant = re.match(r"\s*\(i32\.const (\d+)\)", first_operand)
        if constant and int(constant.group(1)) in self.slots:
            self.calls[function].add(self.slots[int(constant.group(1))])
            return
        invoked = invoke_signature(invoke)
        if invoked:
            self.indirect[function].add(invoked)

    def read_declaration(self, line):
        if line.startswith(" (type "):
            self.types[line.split()[1][1:]] = signature(line)
        elif line.startswith(" (import "):
            match = re.match(r' \(import "[^"]*" "[^"]*" \(func \$([^\s()]+)', line)
            if match:
                self.imports.add(match.group(1))
        elif line.startswith(" (elem "):
            offset = re.search(r"\(i32\.const (\d+)\)", line)
            names = [name[1:] for name in re.findall(r"\$[^\s()]+", line[offset.end():])]
            self.table.update(names)
            self.slots.update((int(offset.group(1)) + at, name) for at, name in enumerate(names))

    def reaching(self, waits, closed=frozenset()):
        """Every function with a path of calls to one of the imports named in waits, the closed
        ones left out (and not followed)."""
        callers = {}
        for function, callees in self.calls.items():
            for callee in callees:
                callers.setdefault(callee, set()).add(function)
        by_signature = {}
        for function, typed in self.indirect.items():
            for one in typed:
                by_signature.setdefault(one, set()).add(function)
        pending = [name for name in self.imports if name in waits]
        seen = set(pending)
        while pending:
            name = pending.pop()
            next_ones = set(callers.get(name, ()))
            if name in self.table:
                next_ones |= by_signature.get(self.signatures[name], set())
            for caller in next_ones - seen - closed:
                seen.add(caller)
                pending.append(caller)
        return sorted(plain_name(name) for name in seen if name not in self.imports)


def listed_name(name):
    """Binaryen splits the list at commas too, then joins the pieces until their brackets pair
    up, so a name whose brackets do not (operator<, operator->) is listed with its brackets and
    commas as wildcards."""
    depth = sum((c in "(<[{") - (c in ")>]}") for c in name)
    return re.sub(r"[()<>\[\]{},]", "*", name) if depth else name


def covers(entry, name):
    if "*" not in entry:
        return entry == name
    return re.fullmatch(".*".join(re.escape(part) for part in entry.split("*")), name) is not None


def split_list(text):
    """The names of a list, as Binaryen splits it: at the commas outside brackets."""
    names, depth, start = [], 0, 0
    for at, c in enumerate(text):
        depth += (c in "(<[{") - (c in ")>]}")
        if c == "," and depth == 0:
            names.append(text[start:at])
            start = at + 1
    return names + [text[start:]] if text else names


def archive_functions(archive):
    listing = subprocess.run(["emnm", "--defined-only", str(archive)], check=True,
                             capture_output=True, text=True).stdout
    return {fields[2] for fields in (line.split() for line in listing.splitlines())
            if len(fields) == 3 and fields[1] in ("T", "t")}


def closed_functions(graph, closed, archives):
    """The functions of the closed code, by their names in the wasm."""
    # A library linked inside another one (zlib, libpng) is found beside the ones named.
    by_name = {}
    for archive in map(pathlib.Path, archives):
        by_name.update({beside.name: beside for beside in archive.parent.glob("*.a")})
        by_name[archive.name] = archive
    missing = [library for library in closed["libraries"] if library not in by_name]
    if missing:
        sys.exit(f"asyncify_only_list: the link has no {', '.join(missing)}")
    defined = set()
    for library in closed["libraries"]:
        defined |= archive_functions(by_name[library])
    defined -= set(closed["except"])
    patterns = re.compile("|".join(fnmatch.translate(p) for p in closed["patterns"]))
    functions = list(graph.calls)
    return {function for function, readable in zip(functions, demangled(map(plain_name, functions)))
            if plain_name(function) in defined or patterns.match(readable)}


def demangled(names):
    """C++ names as written (the patterns' form); C names stay as they are."""
    names = list(names)
    out = subprocess.run(["c++filt"], input="\n".join(names) + "\n", check=True,
                         capture_output=True, text=True).stdout.splitlines()
    if len(out) != len(names):
        sys.exit("asyncify_only_list: c++filt gave back another number of names")
    return out


def waiting_imports(spec, imports):
    def listed(full, patterns):
        return any(fnmatch.fnmatchcase(full, pattern) for pattern in patterns)
    return {name for name in imports
            if listed(name, spec["waits"]) and not listed(name, spec["plain"])}


def read_graph(wasm):
    with tempfile.TemporaryDirectory() as scratch:
        text = pathlib.Path(scratch) / "page.wat"
        subprocess.run(["wasm-dis", str(wasm), "-o", str(text)], check=True)
        with open(text, encoding="utf-8", errors="surrogateescape") as lines:
            return CallGraph(lines)


def main(arguments):
    check = arguments[:1] == ["--check"]
    if check:
        arguments = arguments[1:]
    if len(arguments) < 3:
        sys.exit(__doc__)
    spec_path, wasm, listed_path, *archives = arguments
    spec = json.loads(pathlib.Path(spec_path).read_text(encoding="utf-8"))
    graph = read_graph(wasm)
    closed = closed_functions(graph, spec["closed"], archives)
    waits = waiting_imports(spec, graph.imports)
    if not waits:
        sys.exit(f"asyncify_only_list: {wasm} imports nothing that waits: nothing to list")
    plain = {f for f in graph.calls if any(fnmatch.fnmatchcase(f, p) for p in spec["plain"])}
    reaching = graph.reaching(waits, closed | plain)
    if not check:
        pathlib.Path(listed_path).write_text(
            ",".join(listed_name(name) for name in reaching) + "\n", encoding="utf-8")
        return
    listed = split_list(pathlib.Path(listed_path).read_text(encoding="utf-8").strip())
    exact = set(listed)
    wild = [entry for entry in listed if "*" in entry]
    missing = [name for name in reaching
               if name not in exact and not any(covers(entry, name) for entry in wild)]
    for name in missing:
        print(f"can reach a wait but is not made able to unwind: {name[:160]}")
    if missing:
        sys.exit(1)
    print(f"asyncify_only_list: all {len(reaching)} functions that can reach a wait are listed")


if __name__ == "__main__":
    main(sys.argv[1:])

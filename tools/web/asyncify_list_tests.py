#!/usr/bin/env python3
"""Tests of the page's Asyncify only-list and its checks on small wasm fixtures: which functions
can be on the stack at a wait (direct calls, calls through the table, invoke_*), which are left
out (plain imports and functions, closed code, other types), and that both checks fail when a
function that can reach a wait is missing.

    python3 tools/web/asyncify_list_tests.py      (needs Binaryen's wasm-as and wasm-dis)
"""

import json
import pathlib
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import asyncify_advice_check  # noqa: E402
import asyncify_only_list  # noqa: E402

# main waits through a direct call; through_table through a call of the type of a table
# function that waits; through_invoke through invoke_vi given that function's table index,
# invoke_through_pointer given a pointer of its type; the others only look alike: an invoke of
# a function that does not wait, another type through the table, a plain import, SDL's
# spinlock, a closed libc++ function, and a table function that does not wait.
FIXTURE = """
(module
 (type $i32_=>_none (func (param i32)))
 (type $i32_i32_=>_none (func (param i32 i32)))
 (import "env" "emscripten_sleep" (func $emscripten_sleep (param i32)))
 (import "wasi_snapshot_preview1" "fd_sync" (func $__wasi_fd_sync (param i32) (result i32)))
 (import "env" "invoke_vi" (func $invoke_vi (param i32 i32)))
 (import "env" "invoke_vii" (func $invoke_vii (param i32 i32 i32)))
 (table 4 4 funcref)
 (elem (i32.const 1) $waits_in_table $quiet_in_table)
 (func $main (call $frame_wait))
 (func $frame_wait (call $emscripten_sleep (i32.const 0)))
 (func $waits_in_table (param $0 i32) (call $emscripten_sleep (local.get $0)))
 (func $quiet_in_table (param $0 i32) (param $1 i32))
 (func $through_table (param $0 i32)
  (call_indirect (type $i32_=>_none) (i32.const 0) (local.get $0)))
 (func $caller_of_through_table (call $through_table (i32.const 1)))
 (func $through_invoke (call $invoke_vi (i32.const 1) (i32.const 0)))
 (func $invoke_through_pointer (param $0 i32) (call $invoke_vi (local.get $0) (i32.const 0)))
 (func $invoke_of_quiet_one (call $invoke_vi (i32.const 2) (i32.const 0)))
 (func $other_type (param $0 i32)
  (call_indirect (type $i32_i32_=>_none) (i32.const 0) (i32.const 0) (local.get $0)))
 (func $other_invoke (call $invoke_vii (i32.const 2) (i32.const 0) (i32.const 0)))
 (func $syncs (drop (call $__wasi_fd_sync (i32.const 3))))
 (func $SDL_AtomicLock (call $emscripten_sleep (i32.const 0)))
 (func $locks (call $SDL_AtomicLock))
 (func $_ZNSt3__26vectorIiNS_9allocatorIiEEE5clearEv (call $emscripten_sleep (i32.const 0)))
 (func $clears (call $_ZNSt3__26vectorIiNS_9allocatorIiEEE5clearEv))
 (export "main" (func $main))
)
"""

SPEC = {
    "waits": ["emscripten_sleep", "__wasi_fd_sync"],
    "plain": ["__wasi_fd_sync", "SDL_AtomicLock"],
    "closed": {"patterns": ["std::__2::vector*"], "libraries": [], "except": []},
}

REACHING = ["caller_of_through_table", "frame_wait", "invoke_through_pointer", "main",
            "through_invoke", "through_table", "waits_in_table"]


class OnlyListTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        folder = pathlib.Path(cls.scratch.name)
        (folder / "fixture.wat").write_text(FIXTURE, encoding="utf-8")
        cls.wasm = folder / "fixture.wasm"
        subprocess.run(["wasm-as", "-g", str(folder / "fixture.wat"), "-o", str(cls.wasm)],
                       check=True)
        cls.spec = folder / "spec.json"
        cls.spec.write_text(json.dumps(SPEC), encoding="utf-8")
        cls.folder = folder

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def run_tool(self, *arguments):
        return subprocess.run([sys.executable, str(HERE / "asyncify_only_list.py"), *arguments],
                              capture_output=True, text=True)

    def written_list(self):
        out = self.folder / "only"
        result = self.run_tool(str(self.spec), str(self.wasm), str(out))
        self.assertEqual(result.returncode, 0, result.stderr)
        return asyncify_only_list.split_list(out.read_text(encoding="utf-8").strip())

    def test_lists_every_function_that_can_reach_a_wait_and_no_other(self):
        self.assertEqual(sorted(self.written_list()), REACHING)

    def test_check_fails_naming_each_function_left_out(self):
        for left_out in ("frame_wait", "through_table", "through_invoke", "invoke_through_pointer",
                         "waits_in_table"):
            with self.subTest(left_out=left_out):
                partial = self.folder / "partial"
                partial.write_text(",".join(n for n in REACHING if n != left_out) + "\n",
                                   encoding="utf-8")
                result = self.run_tool("--check", str(self.spec), str(self.wasm), str(partial))
                self.assertEqual(result.returncode, 1)
                self.assertIn(left_out, result.stdout)
                self.assertEqual(result.stdout.count("not made able to unwind"), 1)

    def test_check_passes_the_written_list(self):
        self.written_list()
        result = self.run_tool("--check", str(self.spec), str(self.wasm), str(self.folder / "only"))
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_a_wasm_without_waits_is_an_error_not_an_empty_list(self):
        spec = self.folder / "no-waits.json"
        spec.write_text(json.dumps({**SPEC, "waits": ["emscripten_wget"]}), encoding="utf-8")
        result = self.run_tool(str(spec), str(self.wasm), str(self.folder / "none"))
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("nothing that waits", result.stderr)


class ListFormTest(unittest.TestCase):
    def test_invoke_signatures(self):
        cases = [("invoke_v", ("", "")), ("invoke_vii", ("i32 i32", "")),
                 ("invoke_iiji", ("i32 i64 i32", "i32")), ("invoke_fid", ("i32 f64", "f32")),
                 ("invoke_", None), ("invoke_vx", None)]
        for name, expected in cases:
            with self.subTest(name=name):
                self.assertEqual(asyncify_only_list.invoke_signature(name), expected)

    def test_names_survive_binaryens_split_at_commas(self):
        names = ["plain", "f(int, char)", "std::map<int, int>::at(int const&)",
                 "operator<(A const&, B const&)", "X::operator->() const", "a,b"]
        text = ",".join(asyncify_only_list.listed_name(n) for n in names)
        entries = asyncify_only_list.split_list(text)
        self.assertEqual(len(entries), len(names) + 1)  # a top-level comma splits "a,b"
        for name in names[:-1]:
            with self.subTest(name=name):
                self.assertTrue(any(asyncify_only_list.covers(e, name) for e in entries))


class AdviceCheckTest(unittest.TestCase):
    DIRECT = """[asyncify] emscripten_sleep is an import that can change the state
[asyncify] main can change the state due to frame_wait
[asyncify] frame_wait can change the state due to emscripten_sleep
[asyncify] locks can change the state due to SDL_AtomicLock
[asyncify] SDL_AtomicLock can change the state due to emscripten_sleep
[asyncify] syncs can change the state due to __wasi_fd_sync
"""

    def check(self, instrumented):
        """Runs the check on a wasm whose functions in instrumented read Asyncify's state."""
        functions = "".join(
            f" (func ${name} (drop (global.get $__asyncify_state)))\n" if name in instrumented
            else f" (func ${name} (nop))\n"
            for name in ("main", "frame_wait", "locks", "syncs"))
        wat = ("(module\n (global $__asyncify_state (mut i32) (i32.const 0))\n"
               " (func $asyncify_stop_unwind (global.set $__asyncify_state (i32.const 0)))\n" +
               functions + ")\n")
        with tempfile.TemporaryDirectory() as scratch:
            folder = pathlib.Path(scratch)
            (folder / "spec.json").write_text(json.dumps(SPEC), encoding="utf-8")
            (folder / "direct.txt").write_text(self.DIRECT, encoding="utf-8")
            (folder / "page.wat").write_text(wat, encoding="utf-8")
            subprocess.run(["wasm-as", "-g", str(folder / "page.wat"), "-o",
                            str(folder / "page.wasm")], check=True)
            try:
                asyncify_advice_check.main(str(folder / "spec.json"), str(folder / "direct.txt"),
                                           str(folder / "page.wasm"))
            except SystemExit as stop:
                return stop.code
            return 0

    def test_fails_when_a_function_reaching_a_wait_is_not_instrumented(self):
        # locks waits only through SDL's spinlock, syncs only at fsync: neither needs it.
        cases = [(["main", "frame_wait"], 0), (["main", "frame_wait", "locks"], 0),
                 (["main"], 1), (["frame_wait"], 1), ([], 1)]
        for instrumented, code in cases:
            with self.subTest(instrumented=instrumented):
                self.assertEqual(self.check(instrumented), code)

    def test_an_empty_advice_is_an_error(self):
        self.DIRECT = ""
        self.assertNotEqual(self.check(["main"]), 0)


if __name__ == "__main__":
    unittest.main()

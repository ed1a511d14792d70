#!/usr/bin/env python3
"""Runs tools/check_layers.py on small trees, each with one kind of wrong include."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHECKER = Path(__file__).resolve().parent.parent / "tools" / "check_layers.py"

# A tree that obeys every rule; each case below adds files to it.
CLEAN_TREE = {
    "platform/core/object.h": "",
    "platform/ui/label.h": '#include "platform/core/object.h"\n',
    "platform/automation/script_runner.h": '#include "platform/ui/label.h"\n',
    "platform/sdl/sdl_host.cpp": '#include "platform/automation/script_runner.h"\n',
    "state/variables.h": '#include "platform/core/object.h"\n',
    "common/localizator.h": '#include "state/variables.h"\n',
    "ads/ads.h": '#include "common/localizator.h"\n',
    "ads/ads.cpp": '#include "ads/ads.h"\n',
    "frontend/rate.h": '#include "ads/ads.h"\n',
    "privacy/set_policy_text.h": '#include "ads/ads.h"\n',
    "play/game_controller.h": '#include "state/variables.h"\n',
    "play/game_controller.cpp": '#include "play/game_controller.h"\n#include "ads/ads.h"\n',
    "scenes/game_setup.cpp": '#include "play/game_controller.h"\n',
    "app/main.cpp": '#include "scenes/game_setup.h"\n#include "platform/sdl/sdl_host.h"\n',
    "tests/anything_test.cpp": '#include "app/main.cpp"\n#include "platform/sdl/sdl_host.h"\n',
}

# (what is wrong, extra files, the fault lines expected, in order)
CASES = [
    ("the runtime includes the game",
     {"platform/ui/button.cpp": '\n#include "play/game_controller.h"\n'},
     ["platform/ui/button.cpp:2: includes play/game_controller.h: "
      "the runtime includes the game (play/)"]),
    ("a runtime layer includes the one above it",
     {"platform/core/engine.cpp": '#include "platform/services/settings_store.h"\n'},
     ["platform/core/engine.cpp:1: includes platform/services/settings_store.h: "
      "platform/core includes platform/services, a layer above it"]),
    ("a lower layer includes the automation",
     {"platform/ui/ui_commands.cpp": '#include "platform/automation/script_runner.h"\n'},
     ["platform/ui/ui_commands.cpp:1: includes platform/automation/script_runner.h: "
      "platform/ui includes platform/automation, a layer above it"]),
    ("one host includes the other",
     {"platform/headless/headless_host.cpp": '#include "platform/sdl/sdl_host.h"\n'},
     ["platform/headless/headless_host.cpp:1: includes platform/sdl/sdl_host.h: "
      "the hosts platform/headless and platform/sdl include each other"]),
    ("a runtime folder that is no layer",
     {"platform/extras/thing.cpp": '#include "platform/core/object.h"\n'},
     ["platform/extras/thing.cpp:1: includes platform/core/object.h: "
      "platform/extras is not a known runtime layer"]),
    ("the game state includes play",
     {"state/shared_statics.h": '#include "play/game_controller.h"\n'},
     ["state/shared_statics.h:1: includes play/game_controller.h: "
      "state/ includes play/, a higher game floor",
      "play/ and state/ include each other"]),
    ("a feature includes the screen builders",
     {"frontend/rate.cpp": '#include "scenes/game_setup.h"\n'},
     ["frontend/rate.cpp:1: includes scenes/game_setup.h: "
      "frontend/ includes scenes/, a higher game floor"]),
    ("the ad manager includes the play screen",
     {"ads/ads.cpp": '#include "ads/ads.h"\n#include "play/game_controller.h"\n'},
     ["ads/ads.cpp:2: includes play/game_controller.h: ads/ includes play/, a higher game floor",
      "ads/ and play/ include each other"]),
    ("a feature includes another on its own floor",
     {"frontend/rate.cpp": '#include "privacy/set_policy_text.h"\n'},
     ["frontend/rate.cpp:1: includes privacy/set_policy_text.h: "
      "frontend/ includes privacy/, a folder on its own floor"]),
    ("two game folders include each other",
     {"frontend/rate.cpp": '#include "privacy/set_policy_text.h"\n',
      "privacy/set_policy_text.cpp": '#include "frontend/rate.h"\n'},
     ["frontend/rate.cpp:1: includes privacy/set_policy_text.h: "
      "frontend/ includes privacy/, a folder on its own floor",
      "privacy/set_policy_text.cpp:1: includes frontend/rate.h: "
      "privacy/ includes frontend/, a folder on its own floor",
      "frontend/ and privacy/ include each other"]),
    ("two headers include each other",
     {"play/character_ctrl.h": '#include "play/sprite_tiling.h"\n',
      "play/sprite_tiling.h": '#include "play/character_ctrl.h"\n'},
     ["play/character_ctrl.h: include cycle: "
      "play/character_ctrl.h -> play/sprite_tiling.h -> play/character_ctrl.h"]),
]


def run_checker(files, *options):
    """The checker's exit code and output lines on a temporary tree holding `files`."""
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = Path(root) / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        result = subprocess.run([sys.executable, str(CHECKER), root, *options],
                                capture_output=True, text=True, check=False)
        return result.returncode, result.stdout.splitlines()


class CheckLayersTest(unittest.TestCase):
    def test_a_tree_that_keeps_the_layers_passes(self):
        code, lines = run_checker(CLEAN_TREE)
        self.assertEqual(lines, [])
        self.assertEqual(code, 0)

    def test_each_wrong_include_is_named_and_fails(self):
        for what, extra, expected in CASES:
            with self.subTest(what):
                code, lines = run_checker({**CLEAN_TREE, **extra})
                self.assertEqual(lines, expected)
                self.assertEqual(code, 1)

    def test_the_game_folder_edges_are_listed_on_request_from_the_top_floor(self):
        code, lines = run_checker(CLEAN_TREE, "--edges")
        self.assertEqual(lines, [
            "game: scenes/ -> play/",
            "game: play/ -> ads/",
            "game: play/ -> state/",
            "game: frontend/ -> ads/",
            "game: privacy/ -> ads/",
            "game: ads/ -> common/",
            "game: common/ -> state/",
        ])
        self.assertEqual(code, 0)


if __name__ == "__main__":
    unittest.main()

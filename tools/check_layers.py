#!/usr/bin/env python3
"""Checks the include layering of the runtime and the game.

Usage: check_layers.py [ROOT] [--edges]

Reads every #include "..." of the runtime (platform/) and the game folders under ROOT (the
source tree by default) and prints one line per include that breaks the layering:
  - the runtime never includes the game;
  - a runtime layer includes only layers below it: core, world, ui, services, automation, then
    the hosts (sdl, headless), which do not include each other, then the web build's own
    pieces (web), which stand in for desktop ones and may use any host;
  - a game folder includes only itself and the folders on floors below its own (GAME_FLOORS):
    the shared state, the shared game services, the features, the built-in player, the screen
    builders, the program; folders on one floor do not include each other, and no two game
    folders include each other;
  - no file reaches itself again through includes.
Exits 1 when something is wrong, 0 otherwise. tests/ and bench/ may include anything and are
not read. --edges also lists the includes between game folders, floor by floor.
"""

import os
import re
import sys
from pathlib import Path

PLATFORM_LAYERS = {
    "core": 0,
    "world": 1,
    "ui": 2,
    "services": 3,
    "automation": 4,
    "sdl": 5,
    "headless": 5,
    "web": 6,
}
# The game's floors, lowest first. The ad manager sits below every screen's controller and
# reaches them only through its callback interfaces; the enemies report to the play screen.
GAME_FLOORS = {
    "state": 0,     # saved progress, stored keys, the statics passed between screens
    "common": 1,    # shared game services: texts, sound, analytics, screen loading, ids
    "ads": 2,       # ads, analytics events, cross-promotion, build configuration
    "frontend": 3,  # the menus around the play screen
    "privacy": 3,   # the consent and policy windows
    "play": 4,      # the play screen
    "enemies": 5,   # enemies and level content
    "autoplay": 6,  # the built-in player
    "scenes": 7,    # the screen and template builders
    "app": 8,       # the program
}
SOURCE_SUFFIXES = (".h", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def area_of(path):
    """('platform', layer) or ('game', folder) for a root-relative path, or None."""
    parts = Path(path).parts
    if len(parts) >= 3 and parts[0] == "platform":
        return ("platform", parts[1])
    if len(parts) >= 2 and parts[0] in GAME_FLOORS:
        return ("game", parts[0])
    return None


def source_files(root):
    folders = ["platform"] + list(GAME_FLOORS)
    for folder in folders:
        base = root / folder
        if not base.is_dir():
            continue
        for directory, _, names in os.walk(base):
            for name in sorted(names):
                if name.endswith(SOURCE_SUFFIXES):
                    yield (Path(directory) / name).relative_to(root).as_posix()


def read_includes(root, path):
    """(line number, included root-relative path) for every quoted include of `path`."""
    found = []
    with open(root / path, encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, start=1):
            match = INCLUDE.match(line)
            if match:
                found.append((number, match.group(1)))
    return found


def layering_fault(source, target):
    """Why `source` may not include `target`, or None when it may."""
    source_area, target_area = area_of(source), area_of(target)
    if source_area is None or target_area is None:
        return None
    (source_kind, source_name), (target_kind, target_name) = source_area, target_area
    if source_kind == "platform":
        if source_name not in PLATFORM_LAYERS:
            return f"platform/{source_name} is not a known runtime layer"
        if target_kind == "game":
            return f"the runtime includes the game ({target_name}/)"
        if target_name not in PLATFORM_LAYERS:
            return f"platform/{target_name} is not a known runtime layer"
        if target_name == source_name:
            return None
        source_rank, target_rank = PLATFORM_LAYERS[source_name], PLATFORM_LAYERS[target_name]
        if target_rank > source_rank:
            return f"platform/{source_name} includes platform/{target_name}, a layer above it"
        if target_rank == source_rank:
            return f"the hosts platform/{source_name} and platform/{target_name} include each other"
        return None
    if target_kind != "game" or target_name == source_name:
        return None
    source_floor, target_floor = GAME_FLOORS[source_name], GAME_FLOORS[target_name]
    if target_floor > source_floor:
        return f"{source_name}/ includes {target_name}/, a higher game floor"
    if target_floor == source_floor:
        return f"{source_name}/ includes {target_name}/, a folder on its own floor"
    return None


def find_cycles(graph):
    """Each include cycle once, as a list of files, found by depth-first search."""
    cycles = []
    state = {}  # file -> "open" while on the search path, "done" after
    path = []

    def visit(node):
        state[node] = "open"
        path.append(node)
        for target in graph.get(node, ()):
            if state.get(target) == "open":
                cycles.append(path[path.index(target):] + [target])
            elif target not in state:
                visit(target)
        path.pop()
        state[node] = "done"

    for node in sorted(graph):
        if node not in state:
            visit(node)
    return cycles


def game_folder_edges(graph):
    """(from folder, to folder) pairs of includes between game folders, highest floor first."""
    edges = set()
    for source, targets in graph.items():
        for target in targets:
            source_area, target_area = area_of(source), area_of(target)
            if (source_area and target_area and source_area[0] == target_area[0] == "game"
                    and source_area[1] != target_area[1]):
                edges.add((source_area[1], target_area[1]))
    return sorted(edges, key=lambda edge: (-GAME_FLOORS[edge[0]], edge[0],
                                           -GAME_FLOORS[edge[1]], edge[1]))


def folder_pairs_both_ways(edges):
    """Each pair of game folders that include each other, once, in name order."""
    return sorted((a, b) for a, b in edges if a < b and (b, a) in edges)


def check(root):
    """The fault lines and the include graph of the tree under `root`."""
    faults = []
    graph = {}
    for source in source_files(root):
        graph[source] = []
        for number, target in read_includes(root, source):
            why = layering_fault(source, target)
            if why:
                faults.append(f"{source}:{number}: includes {target}: {why}")
            if (root / target).is_file():
                graph[source].append(target)
    for first, second in folder_pairs_both_ways(set(game_folder_edges(graph))):
        faults.append(f"{first}/ and {second}/ include each other")
    for cycle in find_cycles(graph):
        faults.append(f"{cycle[0]}: include cycle: {' -> '.join(cycle)}")
    return faults, graph


def main(argv):
    args = [a for a in argv if a != "--edges"]
    root = Path(args[0]) if args else Path(__file__).resolve().parent.parent
    if not (root / "platform").is_dir():
        print(f"check_layers: {root} has no platform/ folder", file=sys.stderr)
        return 2
    faults, graph = check(root)
    for fault in faults:
        print(fault)
    if "--edges" in argv:
        for source, target in game_folder_edges(graph):
            print(f"game: {source}/ -> {target}/")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

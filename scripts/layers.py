"""The include graph of the tree and the layer tables of docs/ARCHITECTURE.md,
shared by scripts/layer-report (counts) and scripts/check-layers (the CI gate).

Only quoted includes that name a file of the tree are followed; the include
root is the repository root, as in cmake/JV.cmake.
"""
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE_DIRS = ["platform", "foundation", "uikit", "modulekit", "sdk", "features", "app", "extension", "tools"]
EXTENSIONS = (".h", ".hpp", ".cpp", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

# Top-level layers, lowest first. A file may include its own layer and the
# ones before it. uikit/core is its own layer between foundation and modulekit.
LAYERS = [
    ("platform", "platform/"),
    ("foundation", "foundation/"),
    ("uikit/core", "uikit/core/"),
    ("modulekit", "modulekit/"),
    ("sdk", "sdk/"),
    ("uikit", "uikit/"),
    ("features", "features/"),
    ("app", "app/"),
]
# Built on their own; each may include every layer above but nothing from the
# other programs' folders.
SIDE_ROOTS = {"extension/": "extension", "tools/": "tools"}

# Folders of sdk/base, lowest first (sdk/base/README.md).
SDK_BASE_ORDER = ["log", "core", "api", "env", "interprocess", "settings", "session", "dns", "pinning",
                  "mqtt", "lan", "upload", "speech", "account", "push", "entry"]
# Former names, so the counts of an older tree can be taken with the same table.
SDK_BASE_ALIASES = {"device_id": "interprocess", "sdk": "entry"}


def source_files(dirs=SOURCE_DIRS):
    for top in dirs:
        base = os.path.join(ROOT, top)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames[:] = sorted(d for d in dirnames if not d.startswith("build"))
            for name in sorted(filenames):
                if name.endswith(EXTENSIONS):
                    yield os.path.relpath(os.path.join(dirpath, name), ROOT)


def includes(path):
    """(line number, '"' or '<', included name) of every include of a file."""
    out = []
    with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                out.append((number, m.group(1), m.group(2)))
    return out


def resolve(path, name):
    """The tree file a quoted include names, or None."""
    for candidate in (name, os.path.normpath(os.path.join(os.path.dirname(path), name))):
        if os.path.isfile(os.path.join(ROOT, candidate)):
            return candidate
    return None


def include_graph(files):
    """file -> [(line, included file)] for includes inside the tree."""
    graph = {}
    for path in files:
        edges = []
        for number, kind, name in includes(path):
            if kind == '"':
                target = resolve(path, name)
                if target:
                    edges.append((number, target))
        graph[path] = edges
    return graph


def layer_of(path):
    """(rank, name) of a file's top-level layer; rank None for side roots."""
    for prefix, name in SIDE_ROOTS.items():
        if path.startswith(prefix):
            return None, name
    best = None
    for rank, (name, prefix) in enumerate(LAYERS):
        if path.startswith(prefix) and (best is None or len(prefix) > len(LAYERS[best][1])):
            best = rank
    return (best, LAYERS[best][0]) if best is not None else (None, None)


def sdk_base_folder(path):
    parts = path.split("/")
    if len(parts) >= 4 and parts[0] == "sdk" and parts[1] == "base":
        return parts[2]
    return None


def sdk_base_rank(folder):
    folder = SDK_BASE_ALIASES.get(folder, folder)
    return SDK_BASE_ORDER.index(folder) if folder in SDK_BASE_ORDER else None


def unit_of(path):
    """A header and its source are one unit."""
    return os.path.splitext(path)[0]


def strongly_connected(nodes, edges):
    """Tarjan's components of a graph given as node -> set of nodes."""
    index, low, on_stack, stack, out = {}, {}, set(), [], []
    counter = [0]
    for start in nodes:
        if start in index:
            continue
        work = [(start, iter(sorted(edges.get(start, ()))))]
        index[start] = low[start] = counter[0]; counter[0] += 1
        stack.append(start); on_stack.add(start)
        while work:
            node, it = work[-1]
            advanced = False
            for nxt in it:
                if nxt not in index:
                    index[nxt] = low[nxt] = counter[0]; counter[0] += 1
                    stack.append(nxt); on_stack.add(nxt)
                    work.append((nxt, iter(sorted(edges.get(nxt, ())))))
                    advanced = True
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                comp = []
                while True:
                    top = stack.pop(); on_stack.discard(top); comp.append(top)
                    if top == node:
                        break
                out.append(sorted(comp))
    return out

"""The table of scripts/trace-set.sh from a callgrind profile of the one traced
set (counters zeroed before traceTheSet, dumped after it) and what gdb saw in
it (trace-set-gdb.py); either may be missing ("-"). Project code only: the
functions whose source file lies under framework/, applets/ or include/.

    python3 trace-set-report.py <source tree> <callgrind profile or -> <gdb output or -> <details 0|1>
                                <own instructions of a pure forward at most>
"""
import collections
import os
import re
import sys

root = os.path.realpath(sys.argv[1])
profile, gdb_out, details = sys.argv[2], sys.argv[3], sys.argv[4] == "1"
PROJECT = tuple(os.path.join(root, top) + os.sep for top in ("framework", "applets", "include"))
SDK = os.path.join(root, "sim", "velmsdk5") + os.sep
# A pure forward: its only callee is one project function, entered once per
# entry of the forward, and it runs at most this many instructions of its own
# per entry (an unoptimised build spends more on its frame).
FORWARD_INSTRUCTIONS = int(sys.argv[5])


def project(path):
    return bool(path) and os.path.realpath(path).startswith(PROJECT)


def project_function(f):
    # Standard library code inlined into a project header counts as the library's.
    return project(f[0]) and not re.match(r"(\w+ )*(std|__gnu_cxx)::", f[1])


def short(path):
    return os.path.relpath(os.path.realpath(path), root)


def bare(name):
    """A callgrind name without its parameter list and clone suffix, as gdb names frames."""
    name = re.sub(r" \[clone [^\]]*\]$", "", name)
    if not name.endswith(")"):
        return name
    depth = 0
    for i in range(len(name) - 1, -1, -1):
        depth += {")": 1, "(": -1}.get(name[i], 0)
        if depth == 0:
            return name[:i]
    return name


# --- callgrind: (file, function) -> own instructions, callees, entries --------
own = collections.Counter()
calls = collections.defaultdict(collections.Counter)
entries = collections.Counter()
if profile != "-":
    fl = fn = cfl = cfn = None
    pending = 0
    with open(profile, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            line = line.rstrip("\n")
            if line.startswith("fl="):
                fl, cfl = line[3:], None
            elif line.startswith("fn="):
                fn, cfl = (fl, line[3:]), None
            elif line.startswith(("cfl=", "cfi=")):
                cfl = line[4:]
            elif line.startswith("cfn="):
                cfn = line[4:]
            elif line.startswith("calls="):
                pending = int(line[6:].split()[0])
            elif line and (line[0].isdigit() or line[0] in "+-*"):
                parts = line.split()
                if pending:
                    callee = (cfl if cfl is not None else fl, cfn)
                    calls[fn][callee] += pending
                    entries[callee] += pending
                    pending, cfl = 0, None
                elif fn is not None and len(parts) > 1:
                    own[fn] += int(parts[1])

functions = [f for f in entries if project_function(f)]
forwards = []
for f in functions:
    callees = calls.get(f, {})
    if len(callees) == 1:
        callee = next(iter(callees))
        if project_function(callee) and callees[callee] == entries[f] and own[f] <= FORWARD_INSTRUCTIONS * entries[f]:
            forwards.append((f, callee))

# --- gdb: the stacks at the stand-in's set function, the check hits ------------
stacks = collections.defaultdict(list)
hits = []
if gdb_out != "-":
    with open(gdb_out, encoding="utf-8") as lines:
        for line in lines:
            parts = line.rstrip("\n").split(" ", 5)
            if parts[0] == "frame":
                stacks[int(parts[1])].append({"project": parts[2] == "project", "kind": parts[3],
                                               "where": parts[4], "name": parts[5]})
            elif parts[0] == "checkhit":
                hits.append((parts[2] if len(parts) < 4 else " ".join(parts[2:]), int(parts[1])))


def hidden_forwards(stack):
    """Project functions callgrind saw calling on the way to the SDK that the
    stack lacks: they jumped to their callee (tail calls)."""
    on_stack = {frame["name"] for frame in stack}
    callers = collections.defaultdict(set)
    for caller, callees in calls.items():
        for callee in callees:
            callers[callee].add(caller)
    found, todo, seen = [], [f for f in entries if f[0] and os.path.realpath(f[0]).startswith(SDK)
                             and bare(f[1]) == "Fg_setParameterWithType"], set()
    while todo:
        node = todo.pop()
        for caller in callers.get(node, ()):
            if caller in seen or not project(caller[0]) or bare(caller[1]) in on_stack:
                continue
            seen.add(caller)
            found.append(bare(caller[1]))
            todo.append(caller)
    return found


def row(label, value):
    print(f"  {label:<36} {value}")


print("figure                                 value")
if profile != "-":
    row("calls (project function entries)", sum(entries[f] for f in functions))
    row("distinct functions", len(functions))
    row("distinct source files", len({f[0] for f in functions}))
else:
    for label in ("calls (project function entries)", "distinct functions", "distinct source files"):
        row(label, "- (no valgrind)")
if stacks:
    first = stacks[min(stacks)]
    mine = [f for f in first if f["project"]]
    hidden = hidden_forwards(first) if profile != "-" else []
    through = sum(1 for f in first if "std::_Function_handler" in f["name"] or "std::function" in f["name"])
    row("frames deep at the SDK call",
        f"{len(mine)} ({sum(f['kind'] == 'inlined' for f in mine)} inlined, "
        f"{sum(f['kind'] == 'tail-called' for f in mine)} tail-called shown, "
        f"+{len(hidden)} tail-called forwards not on the stack, {through} through std::function)")
    if len(stacks) > 1:
        row("SDK set calls in the set", f"{len(stacks)}, deepest {max(sum(f['project'] for f in s) for s in stacks.values())}")
elif gdb_out != "-":
    row("frames deep at the SDK call", "no SDK set call in this set")
else:
    row("frames deep at the SDK call", "- (no gdb)")
row("pure forwards", len(forwards) if profile != "-" else "- (no valgrind)")
if hits:
    row("check runs", ", ".join(f"{name} {count}" for name, count in hits if count) or "none")

if stacks:
    print("frames at the first SDK call, innermost first (project frames numbered):")
    number = 0
    for frame in stacks[min(stacks)]:
        mark = "  "
        if frame["project"]:
            number += 1
            mark = f"{number:2}"
        kind = "" if frame["kind"] == "-" else f" [{frame['kind']}]"
        print(f"  {mark} {frame['name'][:110]}{kind}  {frame['where']}")
    if profile != "-":
        for name in hidden_forwards(stacks[min(stacks)]):
            print(f"     tail-called forward, not on the stack: {name}")
if forwards:
    print(f"pure forwards (one project callee entered once per entry, no other callee, "
          f"at most {FORWARD_INSTRUCTIONS} own instructions per entry):")
    for f, callee in sorted(forwards, key=lambda p: p[0][1]):
        print(f"  {bare(f[1])[:90]} -> {bare(callee[1])[:90]} ({own[f] // entries[f]} own instructions)")
if hits and details:
    print("checks, every one looked for (inlined copies included):")
    for name, count in hits:
        print(f"  {count:4} {name}")
if profile != "-":
    print("check functions entered out of line (callgrind):")
    for f in sorted(functions, key=lambda f: f[1]):
        plain = bare(f[1])
        while re.search(r"<[^<>]*>", plain):
            plain = re.sub(r"<[^<>]*>", "", plain)
        if re.search(r"(^|::)(check[A-Z]\w*|[a-z]\w*Refusal(Of)?|refusalOf)$", plain):
            print(f"  {entries[f]:4} {bare(f[1])[:110]}")
if details and profile != "-":
    print("project functions: entries, own instructions, file, name:")
    for f in sorted(functions, key=lambda f: (-entries[f], f[1])):
        print(f"  {entries[f]:4} {own[f]:6}  {short(f[0])}  {bare(f[1])[:120]}")

# Sourced by gdb in scripts/trace-set.sh, the host started with its arguments:
# stops at traceTheSet, then lets the one traced set run with breakpoints that
# only count or look: at the SDK stand-in's set function (the stack of project
# frames there, inlined and tail-called frames included, as the debug
# information tells them) and, unless TRACE_QUICK is set, at every check
# function of the applet kit (inlined copies included).
import os
import re

import gdb

root = os.path.realpath(os.environ["TRACE_ROOT"])
quick = os.environ.get("TRACE_QUICK") == "1"
PROJECT = tuple(os.path.join(root, top) + os.sep for top in ("framework", "applets", "include"))
# A check function by its own name: check..., ...Refusal, ...RefusalOf, refusalOf.
CHECK = r"check[A-Z][A-Za-z]*|[a-z][A-Za-z]*Refusal(Of)?|refusalOf"


def source_of(frame):
    sal = frame.find_sal()
    if sal is None or sal.symtab is None:
        return None, 0
    return os.path.realpath(sal.symtab.fullname()), sal.line


def kind_of(frame):
    return {gdb.INLINE_FRAME: "inlined", gdb.TAILCALL_FRAME: "tail-called"}.get(frame.type(), "")


sdk_calls = []


class SdkCall(gdb.Breakpoint):
    """Records the stack at each entry of the stand-in's set function."""

    def stop(self):
        frames = []
        frame = gdb.newest_frame()
        while frame is not None and frame.name() != "traceTheSet":
            path, line = source_of(frame)
            frames.append((frame.name() or "??", path, line, kind_of(frame)))
            frame = frame.older()
        sdk_calls.append(frames)
        return False


class Counter(gdb.Breakpoint):
    def __init__(self, spec, name):
        super().__init__(spec, internal=True)
        self.name = name
        self.count = 0

    def stop(self):
        self.count += 1
        return False


gdb.execute("set pagination off")
gdb.execute("set confirm off")
gdb.execute("set print frame-arguments none")
gdb.execute("set breakpoint pending on")
gdb.Breakpoint("traceTheSet", internal=True)
gdb.execute("run", to_string=True)

SdkCall(source="velmsdk5.cpp", function="Fg_setParameterWithType", internal=True)
counters = []
if not quick:
    # Checks by name: the out-of-line ones the debug information lists, and
    # those always inlined, which have no symbol of their own.
    names = {"refusalOf", "ruleRefusal", "stepAndTableRefusal", "rangeRefusal", "firstRefusal",
             "checkWidthTiming", "checkFrameRate"}
    for pattern in ("^velm::kit::.*Refusal", "^velm::kit::.*check[A-Z]"):
        listing = gdb.execute("info functions -q " + pattern, to_string=True)
        for match in re.finditer(r"\b(\w+)(?:<.*>)?\(", listing):
            names.add(match.group(1))
    for name in sorted(n for n in names if re.fullmatch(CHECK, n)):
        counters.append(Counter(f"-function {name}", name))
gdb.execute("finish", to_string=True)

out = []
for number, frames in enumerate(sdk_calls, 1):
    mine = [f for f in frames if f[1] is not None and f[1].startswith(PROJECT)]
    tail = sum(1 for f in mine if f[3] == "tail-called")
    inlined = sum(1 for f in mine if f[3] == "inlined")
    through = sum(1 for f in frames if f[0].startswith("std::_Function_handler") or "std::function" in f[0])
    out.append(f"sdkcall {number} {len(mine)} {tail} {inlined} {through}")
    for name, path, line, kind in frames:
        where = os.path.relpath(path, root) if path else "?"
        project = path is not None and path.startswith(PROJECT)
        out.append(f"frame {number} {'project' if project else 'other'} {kind or '-'} {where}:{line} {name}")
for counter in counters:
    out.append(f"checkhit {counter.count} {counter.name}")
with open(os.environ["TRACE_GDB_OUT"], "w", encoding="utf-8") as file:
    file.write("\n".join(out) + "\n")
gdb.execute("continue", to_string=True)

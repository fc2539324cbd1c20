"""Solves a traced layout system (bench_uikit_layout, JV_LAYOUT_TRACE) with
kiwisolver, a Cassowary solver in C++, and prints its times beside ours.

Our times come from the benchmark's JSON output. Python's own cost per call
into kiwisolver is measured on a call that does no solving and taken off
kiwisolver's times, so the ratios compare the solvers, not the languages.
"""
import json
import math
import statistics
import sys
import time

import kiwisolver as kiwi

REQUIRED = 1e12
EDIT_STRENGTH = kiwi.strength.create(999, 999, 999)
REPEATS = 30


def parse(path):
    system = {"constraints": [], "ops": [], "solutions": [], "passes": None}
    with open(path) as f:
        for line in f:
            words = line.split()
            if not words:
                continue
            kind = words[0]
            if kind == "variables":
                system["variables"] = int(words[1])
            elif kind == "constraint":
                count = int(words[5])
                terms = [(int(words[6 + 2 * i]), float(words[7 + 2 * i])) for i in range(count)]
                system["constraints"].append(
                    {"relation": words[2], "strength": float(words[3]), "constant": float(words[4]), "terms": terms})
            elif kind in ("add", "remove"):
                system["ops"].append((kind, int(words[1]), 0.0))
            elif kind == "constant":
                system["ops"].append((kind, int(words[1]), float(words[2])))
            elif kind == "solve":
                system["ops"].append(("solve", 0, 0.0))
                system["solutions"].append([float(v) for v in words[1:]])
            elif kind == "passes":
                system["passes"] = [int(w) for w in words[1:]]
    return system


class KiwiSystem:
    def __init__(self, system):
        self.system = system
        self.variables = [kiwi.Variable("v%d" % i) for i in range(system["variables"])]
        moved = {c for kind, c, _ in system["ops"] if kind == "constant"}
        self.edits = {}
        self.constraints = []
        for index, c in enumerate(system["constraints"]):
            expression = sum((self.variables[v] * k for v, k in c["terms"]), 0.0)
            strength = "required" if c["strength"] >= REQUIRED else c["strength"]
            if index in moved and c["relation"] == "==":
                # A constant that moves is an edit variable in kiwisolver.
                edit = kiwi.Variable("e%d" % index)
                self.edits[index] = edit
                built = (expression + edit == 0) | strength
            else:
                built = self.relate(expression + c["constant"], c["relation"]) | strength
            self.constraints.append(built)
        # Inequalities whose constant moves are replaced; made here, outside the timing.
        self.replacements = {}
        for kind, index, value in system["ops"]:
            if kind == "constant" and index not in self.edits:
                c = system["constraints"][index]
                expression = sum((self.variables[v] * k for v, k in c["terms"]), 0.0) + value
                strength = "required" if c["strength"] >= REQUIRED else c["strength"]
                self.replacements[(index, value)] = self.relate(expression, c["relation"]) | strength

    @staticmethod
    def relate(expression, relation):
        if relation == "<=":
            return expression <= 0
        if relation == ">=":
            return expression >= 0
        return expression == 0

    def run(self, solver, start, solve_count, state):
        """Applies ops from `start` until `solve_count` solves are done in all."""
        ops = self.system["ops"]
        i = start
        while state["solves"] < solve_count and i < len(ops):
            kind, index, value = ops[i]
            i += 1
            if kind == "add":
                solver.addConstraint(self.constraints[index])
                if index in self.edits:
                    solver.addEditVariable(self.edits[index], EDIT_STRENGTH)
                    solver.suggestValue(self.edits[index], self.system["constraints"][index]["constant"])
            elif kind == "remove":
                if index in self.edits:
                    solver.removeEditVariable(self.edits[index])
                solver.removeConstraint(self.current.pop(index, self.constraints[index]))
            elif kind == "constant":
                if index in self.edits:
                    solver.suggestValue(self.edits[index], value)
                else:
                    old = self.current.get(index, self.constraints[index])
                    new = self.replacements[(index, value)]
                    solver.removeConstraint(old)
                    solver.addConstraint(new)
                    self.current[index] = new
            else:
                solver.updateVariables()
                state["solves"] += 1
        return i

    def fresh(self):
        self.current = {}
        return kiwi.Solver(), {"solves": 0}

    def differences(self, solution):
        worst = 0.0
        for variable, want in zip(self.variables, solution):
            if not math.isnan(want):
                worst = max(worst, abs(variable.value() - want))
        return worst


def call_cost():
    """Seconds Python spends on one call into kiwisolver that solves nothing."""
    solver = kiwi.Solver()
    probe = kiwi.Variable("p") == 0
    calls = 100000
    t = time.perf_counter()
    for _ in range(calls):
        solver.hasConstraint(probe)
    return (time.perf_counter() - t) / calls


def ops_between(system, first_solve, last_solve):
    """How many calls the ops between two solve counts make."""
    solves, count = 0, 0
    for kind, _, _ in system["ops"]:
        if solves >= last_solve:
            break
        if solves >= first_solve:
            count += 1
        if kind == "solve":
            solves += 1
    return count


def main():
    trace, ours_json = sys.argv[1], sys.argv[2]
    system = parse(trace)
    first, change, back = system["passes"]
    kiwi_system = KiwiSystem(system)
    cost = call_cost()

    scratch = []
    for _ in range(REPEATS):
        solver, state = kiwi_system.fresh()
        t = time.perf_counter()
        kiwi_system.run(solver, 0, first, state)
        scratch.append(time.perf_counter() - t)
    scratch_worst = kiwi_system.differences(system["solutions"][first - 1])
    scratch_calls = ops_between(system, 0, first)

    edits = []
    edit_worst = 0.0
    for _ in range(REPEATS):
        solver, state = kiwi_system.fresh()
        at = kiwi_system.run(solver, 0, first, state)
        t = time.perf_counter()
        kiwi_system.run(solver, at, change, state)
        edits.append(time.perf_counter() - t)
        edit_worst = max(edit_worst, kiwi_system.differences(system["solutions"][change - 1]))
    edit_calls = ops_between(system, first, change)

    with open(ours_json) as f:
        runs = {b["name"]: b for b in json.load(f)["benchmarks"]}
    units = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}

    def ours(name):
        b = runs[name]
        return b["real_time"] * units[b["time_unit"]]

    kiwi_scratch = statistics.median(scratch) - cost * scratch_calls
    kiwi_edit = statistics.median(edits) - cost * edit_calls
    our_scratch = ours("BM_SolverReplayFromScratch")
    our_edit = ours("BM_SolverReplayOneChange")
    print("system: %d variables, %d constraints, %d ops" % (
        system["variables"], len(system["constraints"]), len(system["ops"])))
    print("python call cost: %.3f us a call, taken off kiwisolver's times" % (cost * 1e6))
    print("from scratch: ours %.3f ms, kiwisolver %.3f ms, ratio %.2f (largest difference %.2g)" % (
        our_scratch * 1e3, kiwi_scratch * 1e3, our_scratch / kiwi_scratch, scratch_worst))
    print("one change:   ours %.1f us, kiwisolver %.1f us, ratio %.2f (largest difference %.2g)" % (
        our_edit * 1e6, kiwi_edit * 1e6, our_edit / kiwi_edit, edit_worst))
    ok = scratch_worst <= 1e-6 and edit_worst <= 1e-6
    if not ok:
        print("the solutions differ by more than 1e-6")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())

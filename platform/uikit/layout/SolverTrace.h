#pragma once
// What the solvers of one thread are asked while a trace is on: each
// constraint added or removed, each constant moved and each solution
// taken, with the variables' values at that point. The same system can
// then be solved again, by this solver or another (the layout benchmark
// measures both on one screen's system).
//
//   layout::SolverTrace trace;
//   {
//       layout::SolverTrace::Recording on(trace);
//       window->layoutIfNeeded();
//   }
//   trace.write(file);
//
// Thread-safety: a trace records the solvers of the thread that turned it on.

#include <cstddef>
#include <iosfwd>
#include <unordered_map>
#include <vector>

#include "platform/uikit/layout/Constraint.h"

namespace layout {

class SolverTrace {
public:
    enum class OpKind { Add, Remove, UpdateConstant, Solve };
    struct Op {
        OpKind kind;
        std::size_t constraint { 0 }; // Add, Remove, UpdateConstant
        double constant { 0 };        // UpdateConstant
    };
    struct Term {
        std::size_t variable;
        double coefficient;
    };
    struct ConstraintRecord {
        std::vector<Term> terms;
        double constant;
        Relation relation;
        double strength;
    };

    // Turns the trace on for this thread for the recording's life.
    class Recording {
    public:
        explicit Recording(SolverTrace& trace);
        ~Recording();
        Recording(const Recording&) = delete;
        Recording& operator=(const Recording&) = delete;

    private:
        SolverTrace* m_previous;
    };

    static SolverTrace* current();

    void added(const Constraint& constraint);
    void removed(const Constraint& constraint);
    void constantMoved(const Constraint& constraint, double constant);
    void solved();

    const std::vector<ConstraintRecord>& constraints() const { return m_records; }
    const std::vector<Op>& ops() const { return m_ops; }
    std::size_t variableCount() const { return m_variables.size(); }
    // The variables' values at each Solve, in the order of the ops.
    const std::vector<std::vector<double>>& solutions() const { return m_solutions; }

    // One line per variable, constraint and op:
    //   variables N
    //   constraint ID RELATION STRENGTH CONSTANT COUNT (VAR COEFFICIENT)*
    //   add ID | remove ID | constant ID VALUE | solve V0 V1 ... V(N-1)
    // RELATION is <=, == or >=; numbers in full precision.
    void write(std::ostream& out) const;

private:
    std::size_t idOf(const Constraint& constraint);
    std::size_t idOf(const Variable& variable);

    std::vector<ConstraintRecord> m_records;
    std::unordered_map<const void*, std::size_t> m_constraintIds;
    std::vector<Variable> m_variables;
    std::unordered_map<const void*, std::size_t> m_variableIds;
    std::vector<Op> m_ops;
    std::vector<std::vector<double>> m_solutions;
};

} // namespace layout

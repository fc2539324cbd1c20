#pragma once
// An incremental linear constraint solver (the Cassowary algorithm: a
// simplex tableau kept optimal as constraints come and go, with a dual
// simplex for constant changes).
//
// Required constraints must hold; the others pull with their strength, and
// the solver minimises the weighted sum of their errors. Adding, removing
// and changing constants re-solve only what the change touches.
//
//   layout::Solver s;
//   Variable x("x"), w("w");
//   s.addConstraint(Constraint(x, Relation::Equal, 10));
//   s.addConstraint(Constraint(w, Relation::GreaterOrEqual, 50, strength::medium));
//   s.updateVariables();           // x.value() == 10
//
// A required constraint that conflicts with the required ones already in
// the solver is refused with an error and leaves the solver as it was.
// Every loop is bounded: a numeric fault reports an error, never a hang.
//
// Thread-safety: none; one solver belongs to one thread.

#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/uikit/layout/Constraint.h"
#include "platform/uikit/layout/Row.h"

namespace layout {

inline constexpr const char* kSolverErrorDomain = "JVLayoutSolver";

enum SolverError : long {
    DuplicateConstraint = 1,
    UnknownConstraint = 2,
    UnsatisfiableConstraint = 3,
    DuplicateEditVariable = 4,
    UnknownEditVariable = 5,
    BadRequiredStrength = 6,
    InternalSolverError = 7,
};

class Solver {
public:
    Solver() = default;
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    Status addConstraint(const Constraint& constraint);
    Status removeConstraint(const Constraint& constraint);
    bool hasConstraint(const Constraint& constraint) const;
    // Moves the constraint's expression constant (lhs - rhs) to `constant`
    // without rebuilding: a required change that cannot hold is refused
    // and the old constant kept.
    Status updateConstant(const Constraint& constraint, double constant);

    // Edit variables: a non-required pull of `variable` towards suggested values.
    Status addEditVariable(const Variable& variable, double strength);
    Status removeEditVariable(const Variable& variable);
    bool hasEditVariable(const Variable& variable) const;
    Status suggestValue(const Variable& variable, double value);

    // Writes the current solution into the variables.
    void updateVariables();
    // The next updateVariables writes every variable, not only the ones
    // that moved: for when another solver wrote some of them meanwhile.
    void touchAll();
    void reset();

    std::size_t constraintCount() const { return m_constraints.size(); }
    std::size_t rowCount() const { return m_rows.size(); }
    std::size_t pivotCount() const { return m_pivots; }

private:
    struct Tag {
        Symbol marker;
        Symbol other;
        double markerCoefficient { 1.0 };
    };
    struct ConstraintInfo {
        Tag tag;
        Constraint constraint;
        double constant;
    };
    struct EditInfo {
        Constraint constraint;
    };
    struct VariableInfo {
        Variable variable;
        Symbol symbol;
        int uses { 0 };
    };
    // What an attempt changed: each row as it was before its first change
    // (nothing when it did not exist), and the objective.
    struct Undo {
        std::map<Symbol, std::optional<Row>> rows;
        Row objective;
    };

    Status addConstraintUntraced(const Constraint& constraint);
    Status removeConstraintUntraced(const Constraint& constraint);
    Status updateConstantUntraced(const Constraint& constraint, double constant);
    Symbol newSymbol(Symbol::Type type) { return Symbol { ++m_nextId, type }; }
    Symbol symbolFor(const Variable& variable);
    void releaseVariables(const Constraint& constraint);
    Row createRow(const Constraint& constraint, Tag& tag);
    Symbol chooseSubject(const Row& row, const Tag& tag) const;
    Result<bool> addWithArtificialVariable(const Row& row);
    void substitute(Symbol symbol, const Row& row);
    void pivot(Symbol leaving, Symbol entering);
    Status optimize(Row& objective);
    Status dualOptimize();
    Symbol enteringSymbol(const Row& objective) const;
    Symbol dualEnteringSymbol(const Row& row) const;
    std::optional<Symbol> leavingRow(Symbol entering) const;
    std::optional<Symbol> markerLeavingRow(Symbol marker) const;
    void removeErrorTerms(const Tag& tag, double strength);
    Status shiftConstant(const Tag& tag, double delta);
    // Rows change only through these, which keep the column index and the
    // set of negative rows in step.
    void insertRow(Symbol key, Row row);
    void save(Symbol key);
    void rollBack();
    Row takeRow(std::map<Symbol, Row>::iterator it);
    void relinkCells(Symbol key, const std::vector<Row::Cell>& before, const Row& after);
    void updateSign(Symbol key, const Row& row);
    void columnAdd(Symbol symbol, Symbol key);
    void columnRemove(Symbol symbol, Symbol key);
    const std::vector<Symbol>& column(Symbol symbol) const;
    void touch(Symbol key)
    {
        if (key.isExternal())
            m_touched.push_back(key);
    }
    std::size_t iterationLimit() const { return 10'000 + 50 * (m_rows.size() + m_variables.size()); }

    std::unordered_map<Constraint, ConstraintInfo, ConstraintHash> m_constraints;
    std::unordered_map<Variable, EditInfo, VariableHash> m_edits;
    std::unordered_map<const void*, VariableInfo> m_variables;
    std::map<Symbol, Row> m_rows;
    // For each symbol, the rows (by basic symbol, sorted) that hold it, so a
    // substitution or ratio test visits only those rows, in row order.
    std::unordered_map<std::uint64_t, std::vector<Symbol>> m_columns;
    // Restricted rows whose constant is negative (infeasible), in row order.
    std::set<Symbol> m_negative;
    // External symbols' variables, and the ones whose value may have moved
    // since the last updateVariables.
    std::unordered_map<std::uint64_t, Variable> m_externals;
    std::vector<Symbol> m_touched;
    std::vector<Symbol> m_infeasible;
    std::optional<Undo> m_undo;
    // Whether the objective changed since it was last found optimal.
    bool m_objectiveMayImprove { false };
    Row m_objective;
    Row* m_artificial { nullptr };
    std::uint64_t m_nextId { 0 };
    std::size_t m_pivots { 0 };
};

} // namespace layout

/*
 * Keeps a set of linear constraints solved incrementally with a simplex tableau. Adding a
 * constraint turns it into a row over the current parametric symbols, makes one symbol basic and
 * runs the primal simplex on the objective, which sums the weighted errors of optional
 * constraints. Moving a constant shifts the row constants and runs the dual simplex instead.
 * m_rows maps basic symbols to their rows and m_columns is its reverse index, so rows must come
 * and go through insertRow and takeRow, and cell changes must be relinked. Variables receive their
 * values only in updateVariables, which callers run after their changes.
 */
#include "platform/uikit/layout/Solver.h"

#include "platform/uikit/layout/SolverTrace.h"

#include <algorithm>
#include <limits>

namespace layout {

namespace {

std::unexpected<NSError> solverError(SolverError code, std::string message)
{
    return makeError(kSolverErrorDomain, code, std::move(message));
}

} // namespace

Symbol Solver::symbolFor(const Variable& variable)
{
    // Each call counts one use. Constraint expressions are reduced, so a constraint counts each of
    // its variables once, and releaseVariables takes back exactly that. A new variable is touched
    // at once so that updateVariables writes it even if it never gets a row.
    auto [it, fresh] = m_variables.try_emplace(variable.id(), VariableInfo { variable, {}, 0 });
    if (fresh) {
        it->second.symbol = newSymbol(Symbol::Type::External);
        m_externals.emplace(it->second.symbol.id, variable);
        m_touched.push_back(it->second.symbol);
    }
    ++it->second.uses;
    return it->second.symbol;
}

void Solver::releaseVariables(const Constraint& constraint)
{
    for (const auto& term : constraint.expression().terms()) {
        auto it = m_variables.find(term.variable.id());
        if (it == m_variables.end() || --it->second.uses > 0)
            continue;
        // A variable no constraint mentions is parametric or a lone basic
        // row; either way it can go.
        if (auto row = m_rows.find(it->second.symbol); row != m_rows.end())
            takeRow(row);
        // With its id gone from m_externals, updateVariables skips the symbol, so a released
        // variable keeps the last value written to it.
        m_externals.erase(it->second.symbol.id);
        m_variables.erase(it);
    }
}

// Writes the constraint as `0 = row` using parametric symbols only: a variable that is basic is
// replaced by its own row. The tag records which symbols stand for the constraint, so that it can
// be moved or removed later.
Row Solver::createRow(const Constraint& constraint, Tag& tag)
{
    const Expression& expr = constraint.expression();
    Row row(expr.constant());
    for (const auto& term : expr.terms()) {
        Symbol s = symbolFor(term.variable);
        if (auto it = m_rows.find(s); it != m_rows.end())
            row.insert(it->second, term.coefficient);
        else
            row.insert(s, term.coefficient);
    }
    const double strength = constraint.strength();
    const bool required = constraint.isRequired();
    switch (constraint.relation()) {
    case Relation::LessOrEqual:
    case Relation::GreaterOrEqual: {
        // expr + slack == 0 (<=) or expr - slack == 0 (>=), slack >= 0.
        double k = constraint.relation() == Relation::LessOrEqual ? 1.0 : -1.0;
        Symbol slack = newSymbol(Symbol::Type::Slack);
        tag.marker = slack;
        // Recorded before any sign reversal below. Negating a whole row leaves its equation the
        // same, so shiftConstant can rely on this value either way.
        tag.markerCoefficient = k;
        row.insert(slack, k);
        if (!required) {
            // The error takes up what the slack cannot, and costs `strength` per unit in the
            // objective. It enters with the opposite sign to the slack, so one of the two is
            // negative however the row ends up signed.
            Symbol error = newSymbol(Symbol::Type::Error);
            tag.other = error;
            row.insert(error, -k);
            m_objective.insert(error, strength);
        }
        break;
    }
    case Relation::Equal:
        if (!required) {
            // expr == e+ - e-.
            Symbol plus = newSymbol(Symbol::Type::Error);
            Symbol minus = newSymbol(Symbol::Type::Error);
            tag.marker = plus;
            tag.markerCoefficient = -1.0;
            tag.other = minus;
            row.insert(plus, -1.0);
            row.insert(minus, 1.0);
            m_objective.insert(plus, strength);
            m_objective.insert(minus, strength);
        } else {
            // A dummy stands for zero and never enters the basis in a pivot; it only marks the
            // constraint, so its effect can be traced through the other rows.
            Symbol dummy = newSymbol(Symbol::Type::Dummy);
            tag.marker = dummy;
            tag.markerCoefficient = 1.0;
            row.insert(dummy, 1.0);
        }
        break;
    }
    // Rows start with a constant of zero or more, which chooseSubject and the artificial variable
    // count on. For `x >= 10`, `-10 + x - slack` becomes `10 - x + slack`, and solving for x gives
    // `x = 10 + slack`.
    if (row.constant() < 0)
        row.reverseSign();
    return row;
}

// External symbols come first because a variable may take any value, negative ones included, so
// its row cannot be infeasible. An invalid result sends the caller to the dummy check or to the
// artificial variable.
Symbol Solver::chooseSubject(const Row& row, const Tag& tag) const
{
    for (const auto& [s, c] : row.cells())
        if (s.isExternal())
            return s;
    // A restricted subject keeps the solution feasible only with a negative
    // coefficient (the row's constant is never negative here).
    if (tag.marker.isPivotable() && row.coefficientFor(tag.marker) < 0)
        return tag.marker;
    if (tag.other.isPivotable() && row.coefficientFor(tag.other) < 0)
        return tag.other;
    return {};
}

// Only successful changes reach the trace. The edit-variable methods go through the traced calls
// too, so their constraints show up there like any others.
Status Solver::addConstraint(const Constraint& constraint)
{
    Status added = addConstraintUntraced(constraint);
    if (added)
        if (auto* trace = SolverTrace::current())
            trace->added(constraint);
    return added;
}

Status Solver::addConstraintUntraced(const Constraint& constraint)
{
    if (m_constraints.contains(constraint))
        return solverError(DuplicateConstraint, "constraint added twice: " + constraint.description());

    Tag tag;
    Row row = createRow(constraint, tag);
    Symbol subject = chooseSubject(row, tag);
    // Nothing is left but dummies, so the constraint adds no freedom and its constant decides.
    // After a required `x == 10`, a required `x == 20` leaves a constant of 10 and is refused,
    // while a second `x == 10` leaves 0 and its dummy becomes basic.
    if (!subject.isValid() && row.allDummies()) {
        if (!nearZero(row.constant())) {
            releaseVariables(constraint);
            return solverError(UnsatisfiableConstraint, "unsatisfiable required constraint: " + constraint.description());
        }
        subject = tag.marker; // redundant with what is there already
    }

    if (!subject.isValid()) {
        // Rows are saved as they are first touched, so a refusal can put
        // back what the attempt changed without copying the tableau.
        m_undo.emplace();
        m_undo->objective = m_objective;
        auto added = addWithArtificialVariable(row);
        if (!added || !*added) {
            // Roll back before releasing: rollBack ends the undo record and restores the rows, and
            // the release then removes the variables this attempt introduced, which the record
            // does not cover.
            rollBack();
            m_infeasible.clear();
            releaseVariables(constraint);
            if (!added)
                return std::unexpected(added.error());
            return solverError(UnsatisfiableConstraint, "unsatisfiable required constraint: " + constraint.description());
        }
        m_undo.reset();
    } else {
        row.solveFor(subject);
        // The row is put in place of the subject elsewhere first, since insertRow takes its
        // contents away.
        substitute(subject, row);
        insertRow(subject, std::move(row));
    }
    m_constraints.emplace(constraint, ConstraintInfo { tag, constraint, constraint.expression().constant() });
    // substitute queues negative rows for the dual simplex. This path finishes with the primal
    // one, which does not read the queue, so it must not carry over into a later updateConstant.
    m_infeasible.clear();
    return optimize(m_objective);
}

Result<bool> Solver::addWithArtificialVariable(const Row& row)
{
    // Minimise an artificial variable standing for the row: the row can
    // hold exactly when that minimum is zero.
    Symbol art = newSymbol(Symbol::Type::Slack);
    insertRow(art, row);
    Row artificial = row;
    // While this is set, substitute applies each pivot to the copy as well, so it stays an
    // up-to-date objective. After `x <= 5`, `x >= 10` gives `5 + s1 + s2`: no coefficient is
    // negative, the minimum stays 5 and the constraint is refused.
    m_artificial = &artificial;
    Status optimized = optimize(artificial);
    m_artificial = nullptr;
    if (!optimized)
        return std::unexpected(optimized.error());
    bool success = nearZero(artificial.constant());

    // The artificial symbol can still be basic here. A constant row is simply dropped; otherwise a
    // pivotable symbol takes over its row so that the artificial one can be removed as a
    // parametric symbol.
    if (auto it = m_rows.find(art); it != m_rows.end()) {
        Row basic = takeRow(it);
        if (basic.isConstant())
            return success;
        Symbol entering;
        for (const auto& [s, c] : basic.cells())
            if (s.isPivotable()) {
                entering = s;
                break;
            }
        if (!entering.isValid())
            return false;
        basic.solveForEx(art, entering);
        substitute(entering, basic);
        insertRow(entering, std::move(basic));
    }
    // Now parametric, the artificial symbol stands for zero and is struck from the rows that hold
    // it. The rows are edited directly, so each is saved first for a possible rollBack, and the
    // column is erased as a whole.
    if (auto column = m_columns.find(art.id); column != m_columns.end()) {
        for (Symbol key : column->second) {
            save(key);
            m_rows.at(key).remove(art);
        }
        m_columns.erase(column);
    }
    m_objective.remove(art);
    return success;
}

Status Solver::removeConstraint(const Constraint& constraint)
{
    Status removed = removeConstraintUntraced(constraint);
    if (removed)
        if (auto* trace = SolverTrace::current())
            trace->removed(constraint);
    return removed;
}

Status Solver::removeConstraintUntraced(const Constraint& constraint)
{
    auto it = m_constraints.find(constraint);
    if (it == m_constraints.end())
        return solverError(UnknownConstraint, "constraint not in the solver: " + constraint.description());
    Tag tag = it->second.tag;
    m_constraints.erase(it);
    // This must come before the marker's row is taken: a basic error symbol is present in the
    // objective through its row, which could no longer be looked up afterwards.
    removeErrorTerms(tag, constraint.strength());

    if (auto row = m_rows.find(tag.marker); row != m_rows.end()) {
        takeRow(row);
    } else {
        // A parametric marker is first solved for from a chosen row. That row is substituted into
        // the others but not inserted again, and the constraint leaves the tableau with it.
        auto leaving = markerLeavingRow(tag.marker);
        if (!leaving)
            return solverError(InternalSolverError, "no row to remove constraint from: " + constraint.description());
        Row r = takeRow(m_rows.find(*leaving));
        r.solveForEx(*leaving, tag.marker);
        substitute(tag.marker, r);
        ++m_pivots;
    }
    releaseVariables(constraint);
    m_infeasible.clear();
    return optimize(m_objective);
}

bool Solver::hasConstraint(const Constraint& constraint) const { return m_constraints.contains(constraint); }

void Solver::removeErrorTerms(const Tag& tag, double strength)
{
    for (Symbol s : { tag.marker, tag.other }) {
        if (s.type != Symbol::Type::Error)
            continue;
        // A basic error was replaced in the objective by its row, so the whole row is subtracted
        // at the same weight; a parametric one is still there under its own symbol.
        if (auto row = m_rows.find(s); row != m_rows.end())
            m_objective.insert(row->second, -strength);
        else
            m_objective.insert(s, -strength);
        m_objectiveMayImprove = true;
    }
}

// Picks the row to solve for a parametric marker in order of preference: restricted rows that
// shrink as the marker grows, then restricted rows that grow with it, each by smallest ratio, and
// last a row of a variable. No value means that no row holds the marker.
std::optional<Symbol> Solver::markerLeavingRow(Symbol marker) const
{
    constexpr double inf = std::numeric_limits<double>::max();
    double r1 = inf, r2 = inf;
    std::optional<Symbol> first, second, third;
    for (Symbol s : column(marker)) {
        const Row& row = m_rows.at(s);
        double c = row.coefficientFor(marker);
        if (c == 0.0)
            continue;
        if (s.isExternal()) {
            if (!third)
                third = s;
        } else if (c < 0.0) {
            // The row reaches zero when the marker equals this ratio. Taking the smallest keeps
            // the other shrinking rows from going below zero.
            double r = -row.constant() / c;
            if (r < r1) {
                r1 = r;
                first = s;
            }
        } else {
            double r = row.constant() / c;
            if (r < r2) {
                r2 = r;
                second = s;
            }
        }
    }
    return first ? first : second ? second : third;
}

void Solver::substitute(Symbol symbol, const Row& row)
{
    // Only the rows that hold the symbol change.
    if (auto it = m_columns.find(symbol.id); it != m_columns.end()) {
        // The list is moved out and the column erased before the loop, because relinkCells edits
        // m_columns on the way. No row holds the symbol afterwards, so the column is not needed
        // again.
        std::vector<Symbol> keys = std::move(it->second);
        m_columns.erase(it);
        std::vector<Row::Cell> before;
        for (Symbol key : keys) {
            save(key);
            Row& r = m_rows.at(key);
            before = r.cells();
            r.substitute(symbol, row);
            relinkCells(key, before, r);
            updateSign(key, r);
            touch(key);
        }
    }
    // Every restricted row left negative, in row order.
    for (Symbol s : m_negative)
        m_infeasible.push_back(s);
    if (m_objective.coefficientFor(symbol) != 0.0) {
        m_objective.substitute(symbol, row);
        m_objectiveMayImprove = true;
    }
    if (m_artificial)
        m_artificial->substitute(symbol, row);
}

void Solver::pivot(Symbol leaving, Symbol entering)
{
    // The leaving row is taken out before it is rewritten, so the substitution meets only the
    // other rows. Afterwards `leaving` is parametric and `entering` basic.
    Row r = takeRow(m_rows.find(leaving));
    r.solveForEx(leaving, entering);
    substitute(entering, r);
    insertRow(entering, std::move(r));
    ++m_pivots;
}

Symbol Solver::enteringSymbol(const Row& objective) const
{
    // Lowest id first: Bland's rule, so degenerate pivots cannot cycle.
    for (const auto& [s, c] : objective.cells())
        if (s.type != Symbol::Type::Dummy && c < 0.0)
            return s;
    return {};
}

std::optional<Symbol> Solver::leavingRow(Symbol entering) const
{
    double best = std::numeric_limits<double>::max();
    std::optional<Symbol> found;
    for (Symbol s : column(entering)) {
        if (s.isExternal())
            continue;
        double c = m_rows.at(s).coefficientFor(entering);
        // Only rows that fall as the entering symbol rises limit it: `s = 6 - 2e` reaches zero at
        // e = 3. The smallest limit wins, so no restricted row turns negative, and on a tie the
        // strict comparison keeps the first row in symbol order, as Bland's rule needs.
        if (c < 0.0) {
            double ratio = -m_rows.at(s).constant() / c;
            if (ratio < best) {
                best = ratio;
                found = s;
            }
        }
    }
    return found;
}

Status Solver::optimize(Row& objective)
{
    // The objective gains a negative coefficient only through a change to
    // it; new error terms come with positive ones. Without such a change
    // it is still optimal and the scan is skipped.
    if (&objective == &m_objective && !m_objectiveMayImprove)
        return {};
    // On either error below m_objectiveMayImprove stays set, so the next call scans the objective
    // again.
    for (std::size_t i = 0, limit = iterationLimit(); i < limit; ++i) {
        Symbol entering = enteringSymbol(objective);
        if (!entering.isValid()) {
            if (&objective == &m_objective)
                m_objectiveMayImprove = false;
            return {};
        }
        auto leaving = leavingRow(entering);
        if (!leaving)
            return solverError(InternalSolverError, "the objective is unbounded");
        pivot(*leaving, entering);
    }
    return solverError(InternalSolverError, "the solver did not converge");
}

Symbol Solver::dualEnteringSymbol(const Row& row) const
{
    Symbol entering;
    double best = std::numeric_limits<double>::max();
    for (const auto& [s, c] : row.cells()) {
        if (c > 0.0 && s.type != Symbol::Type::Dummy) {
            // The smallest ratio keeps the objective's coefficients from turning negative. With
            // the row `-4 + 2a + b` and the objective `6a + 5b`, the ratios are 3 and 5; entering
            // a leaves b at 2, whereas entering b would leave a at -4.
            double ratio = m_objective.coefficientFor(s) / c;
            if (ratio < best) {
                best = ratio;
                entering = s;
            }
        }
    }
    return entering;
}

Status Solver::dualOptimize()
{
    for (std::size_t i = 0, limit = iterationLimit(); !m_infeasible.empty(); ++i) {
        if (i >= limit) {
            m_infeasible.clear();
            return solverError(InternalSolverError, "the solver did not converge");
        }
        Symbol leaving = m_infeasible.back();
        m_infeasible.pop_back();
        auto it = m_rows.find(leaving);
        // Queue entries may be stale or repeated: an earlier pivot can have removed the row or
        // lifted it back. Constants a hair below zero pass as zero.
        if (it == m_rows.end() || nearZero(it->second.constant()) || it->second.constant() >= 0.0)
            continue;
        Symbol entering = dualEnteringSymbol(it->second);
        // With no symbol able to raise the row, its negative constant cannot be lifted to zero, so
        // the required constraints contradict each other.
        if (!entering.isValid()) {
            m_infeasible.clear();
            return solverError(UnsatisfiableConstraint, "the required constraints cannot all hold");
        }
        pivot(leaving, entering);
    }
    return {};
}

Status Solver::shiftConstant(const Tag& tag, double delta)
{
    // Moving the constant by delta is the same as moving the marker by
    // delta / (its coefficient in the original row), which shifts every
    // row's constant without touching the objective's coefficients: the
    // tableau stays optimal and the dual simplex restores feasibility.
    double shift = delta / tag.markerCoefficient;
    // A basic marker appears in no other row, so its own constant takes the whole shift. For `x >=
    // 10` moved to `x >= 15`, delta is -5 and the coefficient -1, so shift is 5; with the marker
    // parametric, `x = 10 + slack` becomes `x = 15 + slack`.
    if (auto it = m_rows.find(tag.marker); it != m_rows.end()) {
        save(tag.marker);
        if (it->second.add(-shift) < 0.0)
            m_infeasible.push_back(tag.marker);
        updateSign(tag.marker, it->second);
        touch(tag.marker);
    } else {
        // Only constants change in this loop, not cells, so the column being walked stays as it
        // is.
        for (Symbol s : column(tag.marker)) {
            save(s);
            Row& r = m_rows.at(s);
            double c = r.coefficientFor(tag.marker);
            if (c != 0.0 && r.add(c * shift) < 0.0 && !s.isExternal())
                m_infeasible.push_back(s);
            updateSign(s, r);
            touch(s);
        }
    }
    return dualOptimize();
}

// `constant` is that of the reduced `lhs - rhs`, so a value on the right-hand side is passed
// negated.
Status Solver::updateConstant(const Constraint& constraint, double constant)
{
    Status moved = updateConstantUntraced(constraint, constant);
    if (moved)
        if (auto* trace = SolverTrace::current())
            trace->constantMoved(constraint, constant);
    return moved;
}

Status Solver::updateConstantUntraced(const Constraint& constraint, double constant)
{
    auto it = m_constraints.find(constraint);
    if (it == m_constraints.end())
        return solverError(UnknownConstraint, "constraint not in the solver: " + constraint.description());
    const Tag& tag = it->second.tag;
    // The delta is taken from the constant last accepted, not from the constraint's own
    // expression, which keeps the value it was built with.
    double delta = constant - it->second.constant;
    if (delta == 0.0)
        return {};
    // A basic dummy marks a required constraint implied by the others:
    // any other constant contradicts them.
    if (tag.marker.type == Symbol::Type::Dummy && m_rows.contains(tag.marker) && !nearZero(delta))
        return solverError(UnsatisfiableConstraint, "unsatisfiable required constraint: " + constraint.description());

    Status moved = shiftConstant(tag, delta);
    if (!moved) {
        // The old constant held, so moving back is always feasible.
        shiftConstant(tag, -delta);
        // A failed dual run empties its queue while rows may still be negative, so the queue is
        // rebuilt from m_negative before the repair. The stored constant is left alone, so the
        // next delta still starts from the old value.
        for (Symbol s : m_negative)
            if (!nearZero(m_rows.at(s).constant()))
                m_infeasible.push_back(s);
        Status back = dualOptimize();
        if (!back)
            return back;
        return moved;
    }
    it->second.constant = constant;
    return {};
}

Status Solver::addEditVariable(const Variable& variable, double strength)
{
    if (m_edits.contains(variable))
        return solverError(DuplicateEditVariable, "edit variable added twice: " + variable.name());
    if (strength >= strength::required)
        return solverError(BadRequiredStrength, "an edit variable cannot be required: " + variable.name());
    // Until a value is suggested, the edit pulls the variable towards 0. It is recorded in m_edits
    // only once the solver has accepted the constraint.
    Constraint c(Expression(variable), Relation::Equal, Expression(0.0), strength);
    JV_TRY_STATUS(addConstraint(c));
    m_edits.emplace(variable, EditInfo { c });
    return {};
}

Status Solver::removeEditVariable(const Variable& variable)
{
    auto it = m_edits.find(variable);
    if (it == m_edits.end())
        return solverError(UnknownEditVariable, "not an edit variable: " + variable.name());
    // Erasing the entry invalidates `it`, so the constraint is copied first; copies share
    // identity, and the solver still recognises it.
    Constraint c = it->second.constraint;
    m_edits.erase(it);
    return removeConstraint(c);
}

bool Solver::hasEditVariable(const Variable& variable) const { return m_edits.contains(variable); }

Status Solver::suggestValue(const Variable& variable, double value)
{
    auto it = m_edits.find(variable);
    if (it == m_edits.end())
        return solverError(UnknownEditVariable, "not an edit variable: " + variable.name());
    // The edit constraint reads `variable - value == 0`.
    return updateConstant(it->second.constraint, -value);
}

void Solver::updateVariables()
{
    // Only variables whose row came, went or changed its constant.
    for (Symbol symbol : m_touched) {
        // A touched symbol may belong to a variable released since, or be no variable at all; both
        // are skipped.
        auto variable = m_externals.find(symbol.id);
        if (variable == m_externals.end())
            continue;
        auto row = m_rows.find(symbol);
        // A variable without a row is parametric, and parametric symbols stand at zero in the
        // current solution.
        variable->second.setValue(row == m_rows.end() ? 0.0 : row->second.constant());
    }
    m_touched.clear();
    if (auto* trace = SolverTrace::current())
        trace->solved();
}

void Solver::touchAll()
{
    // Makes the next updateVariables write every variable the solver knows, changed or not.
    m_touched.clear();
    m_touched.reserve(m_externals.size());
    for (const auto& [id, variable] : m_externals)
        m_touched.push_back(Symbol { id, Symbol::Type::External });
}

// Drops all constraints, edits and variables without writing any values: variables keep what they
// last received, and changes still waiting for updateVariables are lost.
void Solver::reset()
{
    m_constraints.clear();
    m_edits.clear();
    m_variables.clear();
    m_rows.clear();
    m_undo.reset();
    m_externals.clear();
    m_touched.clear();
    m_columns.clear();
    m_negative.clear();
    m_infeasible.clear();
    m_objective = Row();
    m_objectiveMayImprove = false;
    m_artificial = nullptr;
}

// The column index: which rows hold each symbol.

const std::vector<Symbol>& Solver::column(Symbol symbol) const
{
    // A symbol held by no row gets this shared empty list, so callers can loop without a check.
    static const std::vector<Symbol> none;
    auto it = m_columns.find(symbol.id);
    return it == m_columns.end() ? none : it->second;
}

void Solver::columnAdd(Symbol symbol, Symbol key)
{
    auto& keys = m_columns[symbol.id];
    // Keys stay sorted and unique, which gives the ratio tests a fixed order for breaking ties.
    auto at = std::lower_bound(keys.begin(), keys.end(), key);
    if (at == keys.end() || !(*at == key))
        keys.insert(at, key);
}

void Solver::columnRemove(Symbol symbol, Symbol key)
{
    auto it = m_columns.find(symbol.id);
    if (it == m_columns.end())
        return;
    auto& keys = it->second;
    auto at = std::lower_bound(keys.begin(), keys.end(), key);
    if (at != keys.end() && *at == key)
        keys.erase(at);
    if (keys.empty())
        m_columns.erase(it);
}

void Solver::relinkCells(Symbol key, const std::vector<Row::Cell>& before, const Row& after)
{
    // Both lists are sorted by symbol: one merge finds what came and went.
    auto a = before.begin();
    auto b = after.cells().begin();
    while (a != before.end() || b != after.cells().end()) {
        if (b == after.cells().end() || (a != before.end() && a->first < b->first)) {
            columnRemove(a->first, key);
            ++a;
        } else if (a == before.end() || b->first < a->first) {
            columnAdd(b->first, key);
            ++b;
        } else {
            ++a;
            ++b;
        }
    }
}

// Has to follow each change of a row's constant, because m_negative is what substitute and the
// repair in updateConstantUntraced read to find infeasible rows. Variables are never entered, as
// they may be negative.
void Solver::updateSign(Symbol key, const Row& row)
{
    if (!key.isExternal() && row.constant() < 0.0)
        m_negative.insert(key);
    else
        m_negative.erase(key);
}

void Solver::save(Symbol key)
{
    // Does nothing outside an undoable attempt, and within one keeps only the first state of each
    // row. An empty entry records that the key had no row, so rollBack removes the one it has
    // gained.
    if (!m_undo || m_undo->rows.contains(key))
        return;
    auto it = m_rows.find(key);
    m_undo->rows.emplace(key, it == m_rows.end() ? std::nullopt : std::optional<Row>(it->second));
}

void Solver::rollBack()
{
    // The record is moved out and m_undo cleared first; otherwise takeRow and insertRow would save
    // rows again while they are being restored.
    auto undo = std::move(*m_undo);
    m_undo.reset();
    for (auto& [key, row] : undo.rows) {
        if (auto it = m_rows.find(key); it != m_rows.end())
            takeRow(it);
        if (row)
            insertRow(key, std::move(*row));
    }
    m_objective = std::move(undo.objective);
    // The flag is not part of the record, so the restored objective is marked for a fresh scan.
    m_objectiveMayImprove = true;
}

void Solver::insertRow(Symbol key, Row row)
{
    save(key);
    // A key has at most one row. Taking the old one out also unlinks its cells, which would
    // otherwise stay in m_columns under this key.
    if (auto old = m_rows.find(key); old != m_rows.end())
        takeRow(old);
    for (const auto& cell : row.cells())
        columnAdd(cell.first, key);
    updateSign(key, row);
    touch(key);
    m_rows.emplace(key, std::move(row));
}

Row Solver::takeRow(std::map<Symbol, Row>::iterator it)
{
    // Key and row are copied or moved out before the erase, which ends the life of what `it`
    // points to; the cells are still needed to unlink the columns.
    Symbol key = it->first;
    save(key);
    Row row = std::move(it->second);
    m_rows.erase(it);
    for (const auto& cell : row.cells())
        columnRemove(cell.first, key);
    m_negative.erase(key);
    touch(key);
    return row;
}

} // namespace layout

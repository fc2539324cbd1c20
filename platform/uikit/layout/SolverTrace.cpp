/*
 * Keeps a per-thread pointer to the active trace and turns the calls made on that trace into a
 * replayable log. Variables and constraints get dense numbers on first sight, and each operation
 * refers to those numbers. A solve also copies the current variable values, so it has to be
 * reported after the solution has been written into them. Writing then prints the tables first and
 * replays the operations in order.
 */
#include "platform/uikit/layout/SolverTrace.h"

#include <iomanip>
#include <limits>
#include <ostream>

namespace layout {

namespace {

thread_local SolverTrace* t_current = nullptr;

const char* relationText(Relation relation)
{
    switch (relation) {
    case Relation::LessOrEqual:
        return "<=";
    case Relation::Equal:
        return "==";
    case Relation::GreaterOrEqual:
        return ">=";
    }
    return "==";
}

} // namespace

// Saving the previous pointer lets recordings nest: the inner trace takes over, and the outer one
// resumes when the inner ends. The trace must outlive its recording.
SolverTrace::Recording::Recording(SolverTrace& trace) : m_previous(t_current) { t_current = &trace; }

SolverTrace::Recording::~Recording() { t_current = m_previous; }

SolverTrace* SolverTrace::current() { return t_current; }

std::size_t SolverTrace::idOf(const Variable& variable)
{
    // The id is the index the variable is about to take in m_variables. The stored copy shares the
    // variable's data, so the address used as key stays valid and unique.
    auto [it, fresh] = m_variableIds.try_emplace(variable.id(), m_variables.size());
    if (fresh)
        m_variables.push_back(variable);
    return it->second;
}

std::size_t SolverTrace::idOf(const Constraint& constraint)
{
    auto [it, fresh] = m_constraintIds.try_emplace(constraint.id(), m_records.size());
    if (fresh) {
        // The constant is the one held at first sight; later moves appear only as ops.
        ConstraintRecord record { {}, constraint.expression().constant(), constraint.relation(), constraint.strength() };
        for (const auto& term : constraint.expression().terms())
            record.terms.push_back({ idOf(term.variable), term.coefficient });
        m_records.push_back(std::move(record));
    }
    return it->second;
}

void SolverTrace::added(const Constraint& constraint) { m_ops.push_back({ OpKind::Add, idOf(constraint), 0 }); }

void SolverTrace::removed(const Constraint& constraint) { m_ops.push_back({ OpKind::Remove, idOf(constraint), 0 }); }

void SolverTrace::constantMoved(const Constraint& constraint, double constant)
{
    m_ops.push_back({ OpKind::UpdateConstant, idOf(constraint), constant });
}

void SolverTrace::solved()
{
    m_ops.push_back({ OpKind::Solve, 0, 0 });
    std::vector<double> values;
    values.reserve(m_variables.size());
    for (const auto& variable : m_variables)
        values.push_back(variable.value());
    m_solutions.push_back(std::move(values));
}

void SolverTrace::write(std::ostream& out) const
{
    out << std::setprecision(std::numeric_limits<double>::max_digits10);
    out << "variables " << m_variables.size() << '\n';
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        const auto& r = m_records[i];
        out << "constraint " << i << ' ' << relationText(r.relation) << ' ' << r.strength << ' ' << r.constant << ' '
            << r.terms.size();
        for (const auto& t : r.terms)
            out << ' ' << t.variable << ' ' << t.coefficient;
        out << '\n';
    }
    // Each Solve op was logged together with one entry in m_solutions, so this cursor stays in
    // step. With three variables in total and two known at a solve, the line reads like "solve 10
    // 50 nan".
    std::size_t solution = 0;
    for (const auto& op : m_ops) {
        switch (op.kind) {
        case OpKind::Add:
            out << "add " << op.constraint << '\n';
            break;
        case OpKind::Remove:
            out << "remove " << op.constraint << '\n';
            break;
        case OpKind::UpdateConstant:
            out << "constant " << op.constraint << ' ' << op.constant << '\n';
            break;
        case OpKind::Solve: {
            out << "solve";
            const auto& values = m_solutions[solution++];
            for (double v : values)
                out << ' ' << v;
            // Variables first seen after this solve have no value in it.
            for (std::size_t i = values.size(); i < m_variables.size(); ++i)
                out << " nan";
            out << '\n';
            break;
        }
        }
    }
}

} // namespace layout

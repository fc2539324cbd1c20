#pragma once
// A linear constraint for the solver: `expression RELATION 0` with a
// strength. Built from two sides:
//
//   Constraint c(Expression(right), Relation::Equal, Expression(left) + 100);
//   Constraint soft(Expression(w), Relation::GreaterOrEqual, 40, strength::medium);
//
// Copies share one constraint; the solver knows constraints by identity.

#include <memory>
#include <string>

#include "platform/uikit/layout/Expression.h"
#include "platform/uikit/layout/Strength.h"

namespace layout {

enum class Relation { LessOrEqual, Equal, GreaterOrEqual };

class Constraint {
public:
    Constraint(const Expression& lhs, Relation relation, const Expression& rhs, double strength = strength::required);

    // lhs - rhs, reduced.
    const Expression& expression() const { return m_data->expression; }
    Relation relation() const { return m_data->relation; }
    double strength() const { return m_data->strength; }
    bool isRequired() const { return m_data->strength >= strength::required; }
    // How far the current variable values are from satisfying it (0 when they do).
    double violation() const;
    std::string description() const;

    bool operator==(const Constraint& o) const { return m_data == o.m_data; }
    const void* id() const { return m_data.get(); }

private:
    struct Data {
        Expression expression;
        Relation relation;
        double strength;
    };
    std::shared_ptr<Data> m_data;
};

struct ConstraintHash {
    std::size_t operator()(const Constraint& c) const { return std::hash<const void*>()(c.id()); }
};

} // namespace layout

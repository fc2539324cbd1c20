/*
 * Folds both sides of a constraint into one reduced expression compared with zero, so that
 * measuring a violation needs only the sign of its value.
 */
#include "platform/uikit/layout/Constraint.h"

#include <algorithm>
#include <cmath>

namespace layout {

Constraint::Constraint(const Expression& lhs, Relation relation, const Expression& rhs, double s)
    : m_data(std::make_shared<Data>(Data { (lhs - rhs).reduced(), relation, std::clamp(s, 0.0, strength::required) }))
{
}

double Constraint::violation() const
{
    // For `w >= 40` the expression is `w - 40`: at w = 30 it is -10, so the violation is 10.
    double v = expression().value();
    switch (relation()) {
    case Relation::Equal:
        return std::abs(v);
    case Relation::LessOrEqual:
        return std::max(0.0, v);
    case Relation::GreaterOrEqual:
        return std::max(0.0, -v);
    }
    return 0;
}

std::string Constraint::description() const
{
    const char* op = relation() == Relation::Equal ? " == 0" : relation() == Relation::LessOrEqual ? " <= 0" : " >= 0";
    return expression().description() + op + (isRequired() ? "" : " (optional)");
}

} // namespace layout

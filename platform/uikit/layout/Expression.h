#pragma once
// Linear expressions over solver variables: Σ coefficient·variable + constant.
//
//   Expression e = Expression(left) + Expression(width) * 0.5 - 10;

#include <string>
#include <vector>

#include "platform/uikit/layout/Variable.h"

namespace layout {

struct Term {
    Variable variable;
    double coefficient { 1.0 };
};

class Expression {
public:
    Expression(double constant = 0.0) : m_constant(constant) {}
    Expression(const Variable& v, double coefficient = 1.0) : m_terms { Term { v, coefficient } } {}

    const std::vector<Term>& terms() const { return m_terms; }
    double constant() const { return m_constant; }
    void setConstant(double c) { m_constant = c; }

    // The same expression with each variable once and no zero terms.
    Expression reduced() const;
    // Evaluates with the variables' current values.
    double value() const;
    std::string description() const;

    Expression operator+(const Expression& o) const;
    Expression operator-(const Expression& o) const;
    Expression operator*(double k) const;
    Expression operator-() const { return *this * -1.0; }

private:
    std::vector<Term> m_terms;
    double m_constant { 0.0 };
};

inline Expression operator+(const Variable& v, const Expression& e) { return Expression(v) + e; }
inline Expression operator-(const Variable& v, const Expression& e) { return Expression(v) - e; }
inline Expression operator*(const Variable& v, double k) { return Expression(v, k); }
inline Expression operator*(double k, const Variable& v) { return Expression(v, k); }

} // namespace layout

/*
 * Combines, evaluates and prints linear expressions; the operators join term lists without merging
 * them, so a variable may appear several times until reduced() folds it into one term.
 */
#include "platform/uikit/layout/Expression.h"

#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace layout {

Expression Expression::reduced() const
{
    Expression out(m_constant);
    // Maps each variable's identity to its place in `out`, so terms keep their order of first
    // appearance: `x + y + x` becomes `2x + y`.
    std::unordered_map<const void*, std::size_t> index;
    for (const auto& t : m_terms) {
        auto [it, fresh] = index.emplace(t.variable.id(), out.m_terms.size());
        if (fresh)
            out.m_terms.push_back(t);
        else
            out.m_terms[it->second].coefficient += t.coefficient;
    }
    // Cancelled terms, as in `x - x`, go only after everything is summed: erasing earlier would
    // shift the places held in `index`.
    std::erase_if(out.m_terms, [](const Term& t) { return std::abs(t.coefficient) < 1e-12; });
    return out;
}

double Expression::value() const
{
    double v = m_constant;
    for (const auto& t : m_terms)
        v += t.coefficient * t.variable.value();
    return v;
}

namespace {
std::string number(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
} // namespace

std::string Expression::description() const
{
    std::string s;
    for (const auto& t : m_terms) {
        if (!s.empty())
            s += " + ";
        s += number(t.coefficient) + "*" + (t.variable.name().empty() ? "?" : t.variable.name());
    }
    // A zero constant is left out unless there are no terms, so an empty expression prints `0`.
    if (s.empty() || m_constant != 0)
        s += (s.empty() ? "" : " + ") + number(m_constant);
    return s;
}

Expression Expression::operator+(const Expression& o) const
{
    Expression out = *this;
    out.m_terms.insert(out.m_terms.end(), o.m_terms.begin(), o.m_terms.end());
    out.m_constant += o.m_constant;
    return out;
}

Expression Expression::operator-(const Expression& o) const { return *this + o * -1.0; }

Expression Expression::operator*(double k) const
{
    Expression out = *this;
    for (auto& t : out.m_terms)
        t.coefficient *= k;
    out.m_constant *= k;
    return out;
}

} // namespace layout

/*
 * Does the row arithmetic that simplex pivots are made of, over cells kept sorted by symbol. The
 * inserts drop coefficients that come to nearly zero, so symbols that cancel out do not linger in
 * a row. In a pivot, solveForEx rewrites one row for the entering symbol and substitute then puts
 * that row in place of the symbol elsewhere.
 */
#include "platform/uikit/layout/Row.h"

#include <algorithm>
#include <cmath>

namespace layout {

bool nearZero(double value) { return std::abs(value) < 1e-8; }

std::vector<Row::Cell>::iterator Row::find(Symbol symbol)
{
    return std::lower_bound(m_cells.begin(), m_cells.end(), symbol, [](const Cell& c, Symbol s) { return c.first < s; });
}

bool Row::allDummies() const
{
    return std::all_of(m_cells.begin(), m_cells.end(), [](const Cell& c) { return c.first.type == Symbol::Type::Dummy; });
}

void Row::insert(Symbol symbol, double coefficient)
{
    auto it = find(symbol);
    if (it != m_cells.end() && it->first == symbol) {
        it->second += coefficient;
        if (nearZero(it->second))
            m_cells.erase(it);
    } else if (!nearZero(coefficient)) {
        m_cells.insert(it, { symbol, coefficient });
    }
}

// Terms of both rows are added and the constant is scaled along with the cells.
void Row::insert(const Row& other, double coefficient)
{
    m_constant += other.m_constant * coefficient;
    // Merge two sorted lists in one pass.
    std::vector<Cell> merged;
    merged.reserve(m_cells.size() + other.m_cells.size());
    auto a = m_cells.begin();
    auto b = other.m_cells.begin();
    while (a != m_cells.end() || b != other.m_cells.end()) {
        if (b == other.m_cells.end() || (a != m_cells.end() && a->first < b->first)) {
            merged.push_back(*a++);
        } else if (a == m_cells.end() || b->first < a->first) {
            double c = b->second * coefficient;
            if (!nearZero(c))
                merged.push_back({ b->first, c });
            ++b;
        } else {
            double c = a->second + b->second * coefficient;
            if (!nearZero(c))
                merged.push_back({ a->first, c });
            ++a;
            ++b;
        }
    }
    m_cells = std::move(merged);
}

void Row::remove(Symbol symbol)
{
    auto it = find(symbol);
    if (it != m_cells.end() && it->first == symbol)
        m_cells.erase(it);
}

void Row::reverseSign()
{
    m_constant = -m_constant;
    for (auto& c : m_cells)
        c.second = -c.second;
}

double Row::coefficientFor(Symbol symbol) const
{
    auto it = std::lower_bound(m_cells.begin(), m_cells.end(), symbol, [](const Cell& c, Symbol s) { return c.first < s; });
    return it != m_cells.end() && it->first == symbol ? it->second : 0.0;
}

void Row::solveFor(Symbol symbol)
{
    auto it = find(symbol);
    // Dividing by the negated coefficient moves the symbol across the equals sign: `0 = -10 + 2x +
    // s` has k = -0.5 and becomes `x = 5 - 0.5s`.
    double k = -1.0 / it->second;
    m_cells.erase(it);
    m_constant *= k;
    for (auto& c : m_cells)
        c.second *= k;
}

void Row::solveForEx(Symbol lhs, Symbol rhs)
{
    // Moving lhs across gives `0 = row - lhs`, which solveFor can take: `a = 6 - 2b` becomes `b =
    // 3 - 0.5a`.
    insert(lhs, -1.0);
    solveFor(rhs);
}

void Row::substitute(Symbol symbol, const Row& row)
{
    auto it = find(symbol);
    if (it == m_cells.end() || !(it->first == symbol))
        return;
    // The coefficient is copied out first because erasing the cell invalidates `it`. With x = 2 -
    // s, the row 4 + 3x becomes 10 - 3s.
    double c = it->second;
    m_cells.erase(it);
    insert(row, c);
}

} // namespace layout

#pragma once
// One row of the simplex tableau: constant + Σ coefficient·symbol, its
// cells kept sorted by symbol id so scans are deterministic (Bland's rule
// picks the lowest id).

#include <utility>
#include <vector>

#include "platform/uikit/layout/Symbol.h"

namespace layout {

class Row {
public:
    using Cell = std::pair<Symbol, double>;

    explicit Row(double constant = 0.0) : m_constant(constant) {}

    double constant() const { return m_constant; }
    const std::vector<Cell>& cells() const { return m_cells; }
    bool isConstant() const { return m_cells.empty(); }
    bool allDummies() const;

    // Adds to the constant; returns the new constant.
    double add(double value) { return m_constant += value; }
    // Adds coefficient·symbol, dropping the cell when it cancels out.
    void insert(Symbol symbol, double coefficient = 1.0);
    // Adds coefficient·other.
    void insert(const Row& other, double coefficient = 1.0);
    void remove(Symbol symbol);
    void reverseSign();
    double coefficientFor(Symbol symbol) const;

    // Reads the row as `0 = row` and rewrites it as `symbol = ...`; the
    // symbol must be in the row.
    void solveFor(Symbol symbol);
    // Reads the row as `lhs = row` and rewrites it as `rhs = ...`.
    void solveForEx(Symbol lhs, Symbol rhs);
    // Replaces `symbol` by the expression `row`.
    void substitute(Symbol symbol, const Row& row);

private:
    std::vector<Cell>::iterator find(Symbol symbol);
    std::vector<Cell> m_cells;
    double m_constant { 0.0 };
};

bool nearZero(double value);

} // namespace layout

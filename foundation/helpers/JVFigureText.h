#pragma once
// Figures written with two decimals and a unit ("29.67G").
//
// Thread-safety: pure functions.

#include <string>

// What is left of `total` once `used` is taken, both as written: the
// difference of the digits shown, so the three rows a storage page lists
// add up as the user reads them, however large the figures. Never below
// nothing; written with two decimals and `unit`.
std::string jv_figure_left(const std::string& total, const std::string& used, const std::string& unit);

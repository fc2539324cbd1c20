/*
 * Shared vocabulary of the constraint code: plain enums and constants, with helpers that name and
 * classify attributes.
 */
#pragma once
// The attributes, relations and priorities of layout constraints.

#include <string_view>

enum class NSLayoutAttribute { NotAnAttribute, Left, Right, Top, Bottom, Leading, Trailing, Width, Height, CenterX, CenterY };
enum class NSLayoutRelation { LessThanOrEqual = -1, Equal = 0, GreaterThanOrEqual = 1 };
enum class UILayoutConstraintAxis { Horizontal, Vertical };

using UILayoutPriority = float;
// The top of the range that NSLayoutConstraint::setPriority clamps to; description() prints a
// priority only when it is below this.
inline constexpr UILayoutPriority UILayoutPriorityRequired = 1000;
inline constexpr UILayoutPriority UILayoutPriorityDefaultHigh = 750;
inline constexpr UILayoutPriority UILayoutPriorityDefaultLow = 250;
inline constexpr UILayoutPriority UILayoutPriorityFittingSizeLevel = 50;

// Negative, so it stays distinct from a real size of 0.
inline constexpr double UIViewNoIntrinsicMetric = -1;

std::string_view layoutAttributeName(NSLayoutAttribute a);
bool isSizeAttribute(NSLayoutAttribute a);
bool isHorizontalAttribute(NSLayoutAttribute a);

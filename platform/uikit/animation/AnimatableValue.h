#pragma once
// The values layer animations move between, and how they blend.

#include <string>
#include <variant>

#include "platform/uikit/geometry/CGAffineTransform.h"
#include "platform/uikit/graphics/UIColor.h"

using AnimatableValue = std::variant<double, CGPoint, CGSize, CGRect, CGAffineTransform, UIColorPtr>;

// from + (to - from)·t, per component; t may leave 0...1 (springs
// overshoot). Transforms blend their scale, rotation and translation.
// Values of different kinds give `to`.
AnimatableValue interpolateValue(const AnimatableValue& from, const AnimatableValue& to, double t);
// from + by, for animations given a `by` value.
AnimatableValue addValue(const AnimatableValue& from, const AnimatableValue& by);
// base + (value - reference), per component (transforms in their
// scale/rotation/translation parts): how additive animations stack.
AnimatableValue blendAdditive(const AnimatableValue& base, const AnimatableValue& value, const AnimatableValue& reference);
bool sameValue(const AnimatableValue& a, const AnimatableValue& b);
std::string describeValue(const AnimatableValue& v);

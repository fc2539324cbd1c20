#pragma once
// Where a family row's parts end, as the layout tests read them.

#include "platform/uikit/view/UIView.h"

namespace familytest {

inline double rightOf(const UIView& view) { return view.frame().origin.x + view.frame().size.width; }

} // namespace familytest

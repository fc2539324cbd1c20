#pragma once
// A view that is one accessibility element: an assistive reader takes it as
// one item read by its label, and what it holds is no item of its own (a
// row whose labels read as the row). The test and journey drivers find
// views by label as such a reader does.
//
// The flag is an attached value of the view, so it costs nothing on the
// views that never set it.

#include <cstdint>
#include <string>

class UIView;

bool jv_isAccessibilityElement(const UIView& view);
void jv_setIsAccessibilityElement(UIView& view, bool element);

// The label a reader reads for the view: its own label when set; else, for
// an element, the labels (or shown texts) of the visible views it holds, in
// order, joined by ", ". Empty for any other view without a label.
std::string jv_accessibilityReadLabel(const UIView& view);

// The nearest element holding the view (never the view itself), or null.
const UIView* jv_enclosingAccessibilityElement(const UIView& view);

// Whether a reader finds the view under `label`: its read label is that,
// and no element holds it.
bool jv_isReadAsAccessibilityLabel(const UIView& view, const std::string& label);

// What a reader says after the label (a hint of what a tap does), and the
// traits it reads the view by (a button, a header). Attached values too: a
// view that never sets them reads empty and none.
std::string jv_accessibilityHint(const UIView& view);
void jv_setAccessibilityHint(UIView& view, std::string hint);
std::uint64_t jv_accessibilityTraits(const UIView& view);
void jv_setAccessibilityTraits(UIView& view, std::uint64_t traits);

// A control that goes back one screen (a bar's back item), whatever
// identifier its page gives it: the journey driver's "back" taps the
// front-most visible one.
bool jv_isBackControl(const UIView& view);
void jv_setIsBackControl(UIView& view, bool back);

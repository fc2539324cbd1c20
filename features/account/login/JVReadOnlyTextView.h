#pragma once
// JVReadOnlyTextView: text in many lines that can be neither edited nor
// scrolled, and offers no edit menu: long presses do nothing and a tap
// recogniser fires on a single tap.
//
// Thread-safety: main thread only.

#include <string_view>

#include "platform/uikit/controls/UITextView.h"

class JVReadOnlyTextView : public UITextView {
    JV_CLASS(JVReadOnlyTextView, UITextView)
public:
    explicit JVReadOnlyTextView(const CGRect& frame = {});

    // Disables long-press recognisers and makes tap recognisers single-tap.
    void disableLongPress();
    // No copy, select or look-up action is ever offered.
    bool canPerformAction(std::string_view) const { return false; }
};

#pragma once
// JVSearchBarAppearance: the shared style of JVSearchBar: background,
// separator line, placeholder, the search field's colours, corner and
// font, the cancel button's colours and font, accessibility identifiers
// and the insets that move field and button inside the bar. A bar copies
// it once, when it is made.
//
// Thread-safety: the shared instance is made once; read on the main thread.

#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/controls/UISearchBar.h"
#include "platform/uikit/geometry/UIEdgeInsets.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIFont.h"

class JVSearchBarAppearance {
public:
    JVSearchBarAppearance();
    static std::shared_ptr<JVSearchBarAppearance> appearance();

    bool translucent { true };
    UIColorPtr backgroundColor;
    UIColorPtr separatorColor;
    double separatorHeight { 0.5 };
    UIColorPtr tintColor;
    // Unset: the app's "search_placeholder" text in the language shown when
    // a bar is made (the platform's own word is not there to take).
    std::optional<std::string> placeholder;
    std::string placeholderText() const;
    UIColorPtr searchFieldBackgroundColor;
    // Negative: leave the field's corner radius alone.
    double searchFieldCorner { -1 };
    UIFontPtr searchTextFont;
    UIColorPtr searchTextColor;
    UIFontPtr cancelButtonFont;
    UIColorPtr cancelButtonNormalColor;
    UIColorPtr cancelButtonHighlightColor;
    UIColorPtr cancelButtonDisableColor;
    std::string searchAccessibilityIdentifier { "search" };
    std::string cancelAccessibilityIdentifier { "search_cancel" };
    UIOffset searchTextOffset;
    UIEdgeInsets searchFieldInsets;
    UIEdgeInsets cancelButtonInsets;
};

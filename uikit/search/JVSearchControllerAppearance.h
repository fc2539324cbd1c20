#pragma once
// JVSearchControllerAppearance: the shared style of searchable list screens:
// their own bar appearance (field and cancel insets, colours, fonts), the
// class of the object that makes and feeds their table (by registered
// name), the table's background, and how far the bar reaches above its
// header (searchBarBoundsInsets.top, 12 points).
//
// Thread-safety: made once; read on the main thread.

#include <memory>
#include <string>

#include "uikit/search/JVSearchBarAppearance.h"

class JVSearchControllerAppearance {
public:
    JVSearchControllerAppearance();
    static std::shared_ptr<JVSearchControllerAppearance> appearance();

    std::shared_ptr<JVSearchBarAppearance> searchBarAppearance;
    // A registered class deriving from JVSearchTableCustomProtocol; empty: a plain table.
    std::string searchTableClass { "JVSearchNoResultAppearanceController" };
    UIColorPtr searchTableBackgroundColor;
    UIEdgeInsets searchBarBoundsInsets { 12, 0, 0, 0 };
};

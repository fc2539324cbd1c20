#pragma once
// UIMenuController: the shared edit menu, a dark bar of item titles shown
// over a rect of a view in its window. An item names an action; a tap on it
// goes to the window's first responder, which takes it only when it is a
// UIMenuResponder that says it can perform that action; the menu then hides.
//
//   auto& menu = UIMenuController::sharedMenuController();
//   menu.setMenuItems({ { "Copy", "customCopy:" } });
//   if (!menu.isMenuVisible()) menu.showMenuFromView_rect(*label, label->bounds());
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/geometry/CGRect.h"

class UIView;

struct UIMenuItem {
    std::string title;
    std::string action;
};

// What a first responder answers the menu's items with.
class UIMenuResponder {
public:
    virtual ~UIMenuResponder() = default;
    virtual bool canPerformMenuAction(const std::string& action) const = 0;
    virtual void performMenuAction(const std::string& action) = 0;
};

class UIMenuController {
public:
    static UIMenuController& sharedMenuController();

    void setMenuItems(std::vector<UIMenuItem> items) { m_items = std::move(items); }
    const std::vector<UIMenuItem>& menuItems() const { return m_items; }

    bool isMenuVisible() const;
    // Shows the items above `rect` (in `view`'s coordinates), or below it
    // when the window has no room above; a view outside any window shows
    // nothing. The items the first responder cannot perform are left out.
    void showMenuFromView_rect(UIView& view, CGRect rect);
    void hideMenu();

    // The bar while it shows (tests).
    std::shared_ptr<UIView> menuView() const { return m_bar; }

private:
    void perform(const std::string& action);

    std::vector<UIMenuItem> m_items;
    std::shared_ptr<UIView> m_bar;
};

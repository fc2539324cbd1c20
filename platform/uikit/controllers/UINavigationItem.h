#pragma once
// UINavigationItem: what a navigation bar shows for one screen: a title or
// title view, left and right bar button items, and the back item the next
// screen's back button takes its title from. Every view controller has
// one; the bar rebuilds its content when the top item changes.
//
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSObject.h"

class UIBarButtonItem;
class UIView;

class UINavigationItem : public NSObject {
    JV_CLASS(UINavigationItem, NSObject)
public:
    UINavigationItem() = default;
    explicit UINavigationItem(std::string title) : m_title(std::move(title)) {}

    const std::string& title() const { return m_title; }
    void setTitle(std::string title);
    std::shared_ptr<UIView> titleView() const { return m_titleView; }
    void setTitleView(std::shared_ptr<UIView> view);

    using Items = std::vector<std::shared_ptr<UIBarButtonItem>>;
    const Items& leftBarButtonItems() const { return m_left; }
    void setLeftBarButtonItems(Items items, bool animated = false);
    std::shared_ptr<UIBarButtonItem> leftBarButtonItem() const { return m_left.empty() ? nullptr : m_left.front(); }
    void setLeftBarButtonItem(std::shared_ptr<UIBarButtonItem> item, bool animated = false);
    // Right items run from the right edge inwards.
    const Items& rightBarButtonItems() const { return m_right; }
    void setRightBarButtonItems(Items items, bool animated = false);
    std::shared_ptr<UIBarButtonItem> rightBarButtonItem() const { return m_right.empty() ? nullptr : m_right.front(); }
    void setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item, bool animated = false);

    // Shown as the back button of the screen pushed above this one.
    std::shared_ptr<UIBarButtonItem> backBarButtonItem() const { return m_back; }
    void setBackBarButtonItem(std::shared_ptr<UIBarButtonItem> item);
    const std::optional<std::string>& backButtonTitle() const { return m_backTitle; }
    void setBackButtonTitle(std::optional<std::string> title);
    bool hidesBackButton() const { return m_hidesBack; }
    void setHidesBackButton(bool hides, bool animated = false);
    bool leftItemsSupplementBackButton() const { return m_supplementBack; }
    void setLeftItemsSupplementBackButton(bool v);

    using ChangeObserver = std::function<void()>;
    void setChangeObserver(ChangeObserver observer) { m_observer = std::move(observer); }

private:
    void changed() const
    {
        if (m_observer)
            m_observer();
    }

    std::string m_title;
    std::shared_ptr<UIView> m_titleView;
    Items m_left;
    Items m_right;
    std::shared_ptr<UIBarButtonItem> m_back;
    std::optional<std::string> m_backTitle;
    ChangeObserver m_observer;
    bool m_hidesBack { false };
    bool m_supplementBack { false };
};

#pragma once
// UIBarButtonItem: a button in a navigation bar (or any bar): a title, an
// image, a system item or a custom view, and the action a tap runs.
//
//   auto done = std::make_shared<UIBarButtonItem>("Done", UIBarButtonItemStyle::Done,
//       [weak](UIBarButtonItem&) { if (auto s = weak.lock()) s->save(); });
//   controller->navigationItem()->setRightBarButtonItem(done);
//
// The action holds its target weakly (capture weak_ptrs). Main thread only.

#include <functional>
#include <memory>

#include "platform/uikit/controllers/UIBarItem.h"
#include "platform/uikit/graphics/UIColor.h"

class UIView;

enum class UIBarButtonItemStyle { Plain = 0, Bordered = 1, Done = 2 };

enum class UIBarButtonSystemItem {
    Done, Cancel, Edit, Save, Add, FlexibleSpace, FixedSpace, Compose, Reply, Action, Organize, Bookmarks, Search,
    Refresh, Stop, Camera, Trash, Play, Pause, Rewind, FastForward, Undo, Redo, PageCurl, Close,
};

class UIBarButtonItem : public UIBarItem {
    JV_CLASS(UIBarButtonItem, UIBarItem)
public:
    using Action = std::function<void(UIBarButtonItem& sender)>;

    UIBarButtonItem() = default;
    UIBarButtonItem(std::string title, UIBarButtonItemStyle style, Action action);
    UIBarButtonItem(UIImagePtr image, UIBarButtonItemStyle style, Action action);
    UIBarButtonItem(UIBarButtonSystemItem systemItem, Action action);
    explicit UIBarButtonItem(std::shared_ptr<UIView> customView);

    UIBarButtonItemStyle style() const { return m_style; }
    void setStyle(UIBarButtonItemStyle style);
    std::optional<UIBarButtonSystemItem> systemItem() const { return m_systemItem; }
    std::shared_ptr<UIView> customView() const { return m_customView; }
    void setCustomView(std::shared_ptr<UIView> view);
    // 0 lets the bar size the item.
    CGFloat width() const { return m_width; }
    void setWidth(CGFloat width);
    UIColorPtr tintColor() const { return m_tintColor; }
    void setTintColor(UIColorPtr color);

    const Action& action() const { return m_action; }
    void setAction(Action action) { m_action = std::move(action); }
    template<class Owner, class Fn> void setAction(const std::shared_ptr<Owner>& owner, Fn fn)
    {
        std::weak_ptr<Owner> weak = owner;
        m_action = [weak, fn](UIBarButtonItem& sender) {
            if (auto o = weak.lock())
                fn(*o, sender);
        };
    }
    // What a tap on the item's view does; nothing while disabled.
    void performAction();

    // The title a system item shows ("Done", "Cancel", ...), empty for
    // spaces and icon-only items.
    static std::string titleForSystemItem(UIBarButtonSystemItem item);

private:
    std::shared_ptr<UIView> m_customView;
    UIColorPtr m_tintColor;
    Action m_action;
    std::optional<UIBarButtonSystemItem> m_systemItem;
    CGFloat m_width { 0 };
    UIBarButtonItemStyle m_style { UIBarButtonItemStyle::Plain };
};

#pragma once
// UIContextualAction: one button that a swipe on a table row reveals.
// Its handler gets a completion to call with whether the action was done;
// the table then closes the row.
//
//   auto del = UIContextualAction::contextualActionWithStyle(UIContextualActionStyle::Destructive, "Delete",
//       [weak](UIContextualAction&, UIView&, auto done) { ...; done(true); });

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/NSObject.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIImage.h"

class UIView;

enum class UIContextualActionStyle { Normal, Destructive };

class UIContextualAction : public NSObject {
    JV_CLASS(UIContextualAction, NSObject)
public:
    using CompletionHandler = std::function<void(bool actionPerformed)>;
    using Handler = std::function<void(UIContextualAction& action, UIView& sourceView, CompletionHandler completion)>;

    UIContextualAction() = default;
    static std::shared_ptr<UIContextualAction> contextualActionWithStyle(UIContextualActionStyle style, std::string title, Handler handler);

    UIContextualActionStyle style() const { return m_style; }
    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }
    const Handler& handler() const { return m_handler; }
    // Red for destructive actions, grey otherwise, unless set.
    UIColorPtr backgroundColor() const;
    void setBackgroundColor(UIColorPtr color) { m_backgroundColor = std::move(color); }
    UIImagePtr image() const { return m_image; }
    void setImage(UIImagePtr image) { m_image = std::move(image); }
    // Given to the action's button, so one row's button can be told from another's.
    const std::string& accessibilityIdentifier() const { return m_accessibilityIdentifier; }
    void setAccessibilityIdentifier(std::string id) { m_accessibilityIdentifier = std::move(id); }

private:
    UIContextualActionStyle m_style { UIContextualActionStyle::Normal };
    std::string m_title;
    Handler m_handler;
    UIColorPtr m_backgroundColor;
    UIImagePtr m_image;
    std::string m_accessibilityIdentifier;
};

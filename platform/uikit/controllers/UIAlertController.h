#pragma once
// UIAlertController: an alert (a box in the middle of the screen) or an
// action sheet (a list at the bottom) with a title, a message, actions
// and, for alerts, text fields. It is presented like any controller; it
// fades in over a dimmed screen and leaves the screen below in place.
// Tapping an action dismisses the alert and then runs the action's
// handler; tapping outside an action sheet runs its cancel action.
//
//   auto alert = UIAlertController::alertControllerWithTitle("Rename", "", UIAlertControllerStyle::Alert);
//   alert->addTextFieldWithConfigurationHandler([](UITextField& f) { f.setPlaceholder("Name"); });
//   alert->addAction(UIAlertAction::actionWithTitle("Cancel", UIAlertActionStyle::Cancel, nullptr));
//   alert->addAction(UIAlertAction::actionWithTitle("OK", UIAlertActionStyle::Default, [weak](UIAlertAction&) { ... }));
//   screen->presentViewController(alert, true);
//
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/controllers/UIViewController.h"

class UIButton;
class UILabel;
class UITextField;

enum class UIAlertActionStyle { Default = 0, Cancel = 1, Destructive = 2 };
enum class UIAlertControllerStyle { ActionSheet = 0, Alert = 1 };

class UIAlertAction : public NSObject {
    JV_CLASS(UIAlertAction, NSObject)
public:
    using Handler = std::function<void(UIAlertAction& action)>;

    UIAlertAction() = default;
    UIAlertAction(std::optional<std::string> title, UIAlertActionStyle style, Handler handler)
        : m_title(std::move(title))
        , m_handler(std::move(handler))
        , m_style(style)
    {
    }
    static std::shared_ptr<UIAlertAction> actionWithTitle(std::optional<std::string> title, UIAlertActionStyle style, Handler handler)
    {
        return std::make_shared<UIAlertAction>(std::move(title), style, std::move(handler));
    }

    const std::optional<std::string>& title() const { return m_title; }
    UIAlertActionStyle style() const { return m_style; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    const Handler& handler() const { return m_handler; }

    // The alert showing the action follows its enabled state.
    void setChangeObserver(std::function<void()> observer) { m_observer = std::move(observer); }

private:
    std::optional<std::string> m_title;
    Handler m_handler;
    std::function<void()> m_observer;
    UIAlertActionStyle m_style { UIAlertActionStyle::Default };
    bool m_enabled { true };
};

class UIAlertController : public UIViewController {
    JV_CLASS(UIAlertController, UIViewController)
public:
    UIAlertController();
    static std::shared_ptr<UIAlertController> alertControllerWithTitle(std::optional<std::string> title,
        std::optional<std::string> message, UIAlertControllerStyle style);

    void setTitle(std::string title) override;
    const std::optional<std::string>& message() const { return m_message; }
    void setMessage(std::optional<std::string> message);
    UIAlertControllerStyle preferredStyle() const { return m_style; }

    // A second cancel action is refused (false), as on the platform.
    bool addAction(const std::shared_ptr<UIAlertAction>& action);
    const std::vector<std::shared_ptr<UIAlertAction>>& actions() const { return m_actions; }
    std::shared_ptr<UIAlertAction> preferredAction() const { return m_preferred.lock(); }
    void setPreferredAction(const std::shared_ptr<UIAlertAction>& action);
    // Alerts only; ignored on action sheets.
    void addTextFieldWithConfigurationHandler(const std::function<void(UITextField&)>& configure);
    const std::vector<std::shared_ptr<UITextField>>& textFields() const { return m_textFields; }

    // Runs an action as its button does: dismisses, then the handler.
    void performAction(const std::shared_ptr<UIAlertAction>& action);
    // The button that shows an action (once the view is loaded).
    std::shared_ptr<UIButton> buttonForAction(const UIAlertAction* action) const;

    // UIViewController.
    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    UIModalPresentationStyle modalPresentationStyle() const override { return UIModalPresentationStyle::OverFullScreen; }

private:
    void rebuild();
    void refreshButtons();
    std::shared_ptr<UIAlertAction> cancelAction() const;

    std::optional<std::string> m_title;
    std::optional<std::string> m_message;
    std::vector<std::shared_ptr<UIAlertAction>> m_actions;
    std::weak_ptr<UIAlertAction> m_preferred;
    std::vector<std::shared_ptr<UITextField>> m_textFields;
    std::shared_ptr<UIView> m_box;
    std::shared_ptr<UIView> m_cancelBox;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UILabel> m_messageLabel;
    std::vector<std::pair<std::shared_ptr<UIAlertAction>, std::shared_ptr<UIButton>>> m_buttons;
    UIAlertControllerStyle m_style { UIAlertControllerStyle::Alert };
    bool m_acting { false };
};

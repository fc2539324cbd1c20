#pragma once
// JVBottomListDialog: the panels' bottom list: rows of titles (the selected
// one carries a check mark) and a cancel button on a sheet that slides up
// over a dimmed screen in a window of its own. A row tap reports its title
// (delegate, then change callback) and slides the sheet out; cancel, the
// dimmed area and the space above the sheet only slide it out. A dialog
// reports at most once: it is hidden after the first tap.
//
//   auto dialog = std::make_shared<JVBottomListDialog>(frame, titles, "Low", [](const std::string& t) { ... });
//   dialog->show();
//
// Thread rule: main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/view/UIView.h"

class UIButton;
class UIControl;
class UIWindow;

class JVBottomListDialogDelegate {
public:
    virtual ~JVBottomListDialogDelegate() = default;
    virtual void didSelectCell(const std::string& title) = 0;
};

class JVBottomListDialog : public UIView {
    JV_CLASS(JVBottomListDialog, UIView)
public:
    using ChangeCallback = std::function<void(const std::string& title)>;

    // The check mark's tag inside each row button.
    static constexpr int kCheckMarkTag = 1001;
    static constexpr double kRowHeight = 48;

    JVBottomListDialog(const CGRect& frame, std::vector<std::string> titles, std::string selectedString,
        ChangeCallback callback);

    void setDelegate(std::weak_ptr<JVBottomListDialogDelegate> delegate) { m_delegate = std::move(delegate); }
    const std::string& selectedString() const { return m_selectedString; }
    std::shared_ptr<UIWindow> window() const { return m_window; }
    std::shared_ptr<UIView> bottomView() const { return m_bottomView; }
    std::shared_ptr<UIControl> touchLayer() const { return m_touchLayer; }
    // The row buttons, in title order, then the cancel button.
    std::vector<std::shared_ptr<UIButton>> buttons() const;

    void show();
    void hide();
    void doAction(UIButton& button);

private:
    std::shared_ptr<UIButton> makeButton(const std::string& title, const CGRect& frame, double cornerRadius);

    std::weak_ptr<JVBottomListDialogDelegate> m_delegate;
    std::shared_ptr<UIWindow> m_window;
    std::shared_ptr<UIControl> m_touchLayer;
    std::shared_ptr<UIView> m_bottomView;
    std::vector<std::string> m_titles;
    std::string m_selectedString;
    ChangeCallback m_callback;
    bool m_reported { false };
};

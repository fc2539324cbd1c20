#pragma once
// JVSceneRowSwipe: the swipe of a scene editor row, as a list row's
// trailing swipe. A sideways drag to the left slides the row and uncovers
// its buttons behind it at the right edge, the first button outermost;
// let go past half their width the row stays open, else it closes. A tap
// on a button closes the row, then runs the button.
//
//   auto swipe = JVSceneRowSwipe::attach(row, { { jv_localized("jv_delete"), red, "row_delete", [] { ... } } });
//   swipe->setWillOpen([](JVSceneRowSwipe& s) { ... close the others ... });
//
// The row must lie in a superview (the buttons go there, under it) and be
// opaque, so it hides them while closed. The swipe lives as long as the
// row's recogniser.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/graphics/UIColor.h"

class UIPanGestureRecognizer;
class UIView;

class JVSceneRowSwipe : public std::enable_shared_from_this<JVSceneRowSwipe> {
public:
    struct Button {
        std::string title;
        UIColorPtr color;
        std::string identifier;
        std::function<void()> action;
    };

    // The narrowest a button gets, as a list row's.
    static constexpr double kMinButtonWidth = 74;

    static std::shared_ptr<JVSceneRowSwipe> attach(const std::shared_ptr<UIView>& row, std::vector<Button> buttons);

    void setWillOpen(std::function<void(JVSceneRowSwipe&)> block) { m_willOpen = std::move(block); }
    // Opens at the buttons' full width, as a finished swipe leaves it.
    void open();
    // Back in place, the buttons gone; nothing when closed.
    void close();
    bool isOpen() const { return m_open; }
    // How far the row is slid to the left now.
    double offset() const { return m_offset; }
    double buttonsWidth() const;

private:
    explicit JVSceneRowSwipe(std::vector<Button> buttons);
    void pan(UIPanGestureRecognizer& pan);
    // Puts the buttons under the row; false when the row has no superview.
    bool uncover();
    void setOffset(double offset);

    std::weak_ptr<UIView> m_row;
    std::vector<Button> m_buttons;
    std::vector<double> m_widths;
    std::shared_ptr<UIView> m_buttonsView;
    std::function<void(JVSceneRowSwipe&)> m_willOpen;
    double m_rowX { 0 };
    double m_offset { 0 };
    double m_startOffset { 0 };
    bool m_open { false };
};

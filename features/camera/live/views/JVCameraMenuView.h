#pragma once
// JVCameraMenuView: the dark drop-down list behind the live page's more
// button, one 48.5 pt row per entry (its picture and title), a small
// pointer above its top edge towards the button. A tap on an entry runs
// its action; the page closes the menu.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/view/UIView.h"

struct JVCameraMenuButtonItem {
    UIImagePtr image;
    std::string title;
    std::string accessibilityIdentifier;
    std::function<void()> action;
};

class JVCameraMenuView : public UIView {
    JV_CLASS(JVCameraMenuView, UIView)
public:
    static constexpr double kRowHeight = 48.5;
    explicit JVCameraMenuView(const CGRect& frame = {});
    void setItems(std::vector<JVCameraMenuButtonItem> items);
    const std::vector<JVCameraMenuButtonItem>& items() const { return m_items; }
    // The widest title at 16 pt plus its picture and margins, 157 at least.
    static double widthForItems(const std::vector<JVCameraMenuButtonItem>& items);
    static double heightForItems(std::size_t count) { return double(count) * kRowHeight - 1; }
    void layoutSubviews() override;

private:
    // Draws the pointer above the top edge for the menu's width now.
    void addTriangle();

    std::vector<JVCameraMenuButtonItem> m_items;
    std::vector<std::shared_ptr<UIButton>> m_rows;
    std::shared_ptr<class CAShapeLayer> m_triangle;
};

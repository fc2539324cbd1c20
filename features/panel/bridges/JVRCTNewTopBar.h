#pragma once
// JVRCTNewTopBar: the "JVRCTNewTopBar" component's view: a bar of the
// panel's own (not the screen's navigation bar) with a left button (back or
// cancel), a centre title and a right button (the more-menu image at
// first), rebuilt on every layout pass. Left and right taps reach the
// panel as onChange {"target", "clickedAction": "leftBtn" | "rightBtn"}.
// Elements whose item has neither image nor title are left out.
//
// Thread rule: main queue.
#include <functional>
#include <optional>
#include <string>

#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/view/UIView.h"

class JVRCTNewTopBar : public UIView {
    JV_CLASS(JVRCTNewTopBar, UIView)
public:
    static constexpr int kLeftTag = 1200;
    static constexpr int kRightTag = 1201;
    static constexpr int kCenterTag = 1202;

    // One bar button item: a title or an image, and what a tap does.
    struct Item {
        std::optional<std::string> title;
        UIImagePtr image;
        std::function<void()> action;
        bool empty() const { return !image && (!title || title->empty()); }
    };

    static std::shared_ptr<JVRCTNewTopBar> make();

    void setIsLeftBack(bool back);
    void setLeftText(const std::optional<std::string>& text);
    void setCenterText(const std::optional<std::string>& text);
    void setRightText(const std::optional<std::string>& text);
    void setRightImage(UIImagePtr image);

    const std::optional<Item>& leftItem() const { return m_left; }
    const std::optional<Item>& centerItem() const { return m_center; }
    const std::optional<Item>& rightItem() const { return m_right; }

    void layoutSubviews() override;
    // Taps (also what the buttons call).
    void backButtonTap();
    void rightBtnAction();

private:
    Item leftItemOfKind(bool back);
    Item rightItemWith(std::optional<std::string> title, UIImagePtr image);

    std::optional<Item> m_left;
    std::optional<Item> m_center;
    std::optional<Item> m_right;
    bool m_isLeftBack { false };
    UIColorPtr m_textColor { UIColor::whiteColor() };
    double m_topBarHeight { 44 };
};

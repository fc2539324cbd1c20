#pragma once
// JVBleAlertView: the base of the Bluetooth cards: a white card that slides
// up from the bottom over a dimmed cover and slides out again. A tap on
// the cover (or the tip bar's arrow) closes it and runs `block`; a
// dismissal from code does not. Subclasses build the content.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/view/UIView.h"

class JVBleAlertView : public UIView {
    JV_CLASS(JVBleAlertView, UIView)
public:
    static constexpr double kSlideDuration = 0.25;

    std::function<void()> block;
    bool isShow() const { return m_isShow; }
    void setIsShow(bool v) { m_isShow = v; }

    void showBleTypeView(const std::shared_ptr<UIView>& container) { showBleTypeView_topMargin(container, 0); }
    void showBleTypeView_topMargin(const std::shared_ptr<UIView>& container, double margin);
    void dismissFromSuperview();
    // Slides out and runs the block at once, while the card still moves.
    virtual void close();
    std::shared_ptr<UIControl> bgCover();
    // The height the content needs (the card's fitting height).
    virtual double fittingHeight() const = 0;

protected:
    JVBleAlertView() = default;
    // Width set, content built.
    void initWithWidth(double width);
    virtual void setupUI() = 0;

private:
    std::shared_ptr<UIControl> m_cover;
    bool m_isShow { false };
};

#pragma once
// JVEmptyBaseView: the base of "nothing here" views that a list puts in
// its jv_emptyView slot (uikit/core/UIViewJVEmptyView.h): it fades in and
// out over 0.3 s and keeps the slot's isShowing flag.
//
// Thread-safety: main thread only.

#include "platform/uikit/view/UIView.h"
#include "uikit/core/UIViewJVEmptyView.h"

class JVEmptyBaseView : public UIView, public JVEmptyViewProtocol {
    JV_CLASS(JVEmptyBaseView, UIView)
public:
    static constexpr double kFadeDuration = 0.3;

    using UIView::UIView;

    bool isShowing() const override { return m_isShowing; }
    void setIsShowing(bool showing) override { m_isShowing = showing; }

    bool respondsToShowAnimation() const override { return true; }
    void jv_emptyViewShowAnimation(JVEmptyViewProtocol::Completion completion) override;
    bool respondsToHideAnimation() const override { return true; }
    void jv_emptyViewHideAnimation(JVEmptyViewProtocol::Completion completion) override;

private:
    bool m_isShowing { false };
};

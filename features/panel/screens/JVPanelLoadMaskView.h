#pragma once
// JVPanelLoadMaskView: the white, blurred cover with a spinning indicator
// that hides a script panel until its content shows.
//
//   auto mask = std::make_shared<JVPanelLoadMaskView>(panel->view()->bounds());
//   panel->view()->addSubview(mask);
//   mask->dismissAnimated(true, [] { ... });   // fades over 0.5 s, then goes
//
// Thread-safety: main queue only.

#include <functional>
#include <memory>

#include "platform/uikit/controls/UIActivityIndicatorView.h"
#include "platform/uikit/controls/UIVisualEffectView.h"
#include "platform/uikit/view/UIView.h"

class JVPanelLoadMaskView : public UIView {
    JV_CLASS(JVPanelLoadMaskView, UIView)
public:
    JVPanelLoadMaskView();
    explicit JVPanelLoadMaskView(const CGRect& frame);

    std::shared_ptr<UIVisualEffectView> effectView() const { return m_effectView; }
    std::shared_ptr<UIActivityIndicatorView> indicatorView();

    // Animated: fade to 0 over 0.5 s, then leave and call the block;
    // otherwise leave at once and call the block in a later turn.
    void dismissAnimated(bool animated, std::function<void()> complete);

private:
    std::shared_ptr<UIVisualEffectView> m_effectView;
    std::shared_ptr<UIActivityIndicatorView> m_indicatorView;
};

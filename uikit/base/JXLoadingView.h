#pragma once
// JXLoadingView: the inline "Loading" line a screen shows in its middle: a
// grey spinner and the word, 20 points high across the screen.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/view/UIView.h"

class UIActivityIndicatorView;
class UILabel;

class JXLoadingView : public UIView {
    JV_CLASS(JXLoadingView, UIView)
public:
    // Whatever the frame, the view is (0, 0, screen width, 20).
    explicit JXLoadingView(const CGRect& frame = {});

    std::shared_ptr<UIActivityIndicatorView> indicator() const { return m_indicator; }
    std::shared_ptr<UILabel> label() const { return m_label; }

private:
    std::shared_ptr<UIActivityIndicatorView> m_indicator;
    std::shared_ptr<UILabel> m_label;
};

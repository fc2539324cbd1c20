#pragma once
// JVFaceStrangerTipView: the banner at the bottom of the face screen while
// unconfirmed faces wait: a notice icon, a title, how many faces wait and a
// close button that slides the banner down out of its superview. Taps on the
// banner go to every observer added; the caller places the banner itself.
//
//   tip->showWithCount_inView(3, view());
//   tip->addTapOberver(self, [](Screen& s) { s.openConfirmation(); });
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"

class JVFaceStrangerTipView : public UIView {
    JV_CLASS(JVFaceStrangerTipView, UIView)
public:
    static constexpr double kCloseDuration = 0.3;

    explicit JVFaceStrangerTipView(const CGRect& frame = {});

    // The view is not used: the caller adds and places the banner.
    void showWithCount_inView(std::int64_t count, const std::shared_ptr<UIView>& view);
    void addTapOberver(std::function<void()> action);
    template<class Owner, class Fn> void addTapOberver(const std::shared_ptr<Owner>& owner, Fn fn)
    {
        std::weak_ptr<Owner> weak = owner;
        addTapOberver([weak, fn] {
            if (auto o = weak.lock())
                fn(*o);
        });
    }
    void closeBtnClicked();

    const std::shared_ptr<UILabel>& tipLabel() const { return m_tip; }
    const std::shared_ptr<UILabel>& titleLabel() const { return m_title; }
    const std::shared_ptr<UIButton>& closeButton() const { return m_close; }
    const std::shared_ptr<UITapGestureRecognizer>& tapGesture() const { return m_tap; }

    void layoutSubviews() override;

private:
    void setupUI();

    std::shared_ptr<UIImageView> m_background;
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UIButton> m_close;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UILabel> m_tip;
    std::shared_ptr<UITapGestureRecognizer> m_tap;
    bool m_closeWired { false };
};

#pragma once
// JVPushNotificationView: the banner the app shows itself for a push that
// arrives while it is in the foreground. It slides down from above the
// screen (0.3 s), stays 1.2 s and slides back up (0.3 s); a tap hands the
// title, text and link to clickBlock and sends it away, a swipe up sends
// it away at once. completeBlock runs once it has gone, exactly once.
//
//   auto banner = JVPushNotificationView::make("Door open", "Front door: contact", link);
//   banner->setClickBlock([](auto& title, auto& content, auto& link) { ... });
//   banner->setCompleteBlock([weak] { ... remove it ... });
//   window->addSubview(banner);
//
// It knows nothing of pushes: its owner adds and removes it.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/view/UIView.h"

class JVPushNotificationView : public UIView {
    JV_CLASS(JVPushNotificationView, UIView)
public:
    using ClickBlock = std::function<void(const std::string& title, const std::string& content, const std::string& link)>;

    static constexpr double kHeight = 120;
    static constexpr double kSlideSeconds = 0.3;
    static constexpr double kShownSeconds = 1.2;

    static std::shared_ptr<JVPushNotificationView> make(std::string title, std::string content, std::string link);

    void setClickBlock(ClickBlock block) { m_clickBlock = std::move(block); }
    void setCompleteBlock(std::function<void()> block) { m_completeBlock = std::move(block); }

    std::shared_ptr<UIImageView> arrawImageView();
    std::shared_ptr<UILabel> titleLabel();
    std::shared_ptr<UILabel> contentTitleView();
    const std::string& linkString() const { return m_link; }

    void clickAction();
    void swipeDirectorUp();
    void dissmissContent();

private:
    void initView();
    void showContent();
    void addSwipeGesture();
    // Moves the top edge to `top` in kSlideSeconds, then `then`.
    void slideTo(double top, std::function<void(JVPushNotificationView&)> then);

    std::string m_title;
    std::string m_content;
    std::string m_link;
    ClickBlock m_clickBlock;
    std::function<void()> m_completeBlock;
    std::shared_ptr<UIImageView> m_arraw;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UILabel> m_contentLabel;
    // Bumped by every slide-out: a scheduled one that finds it changed was cancelled.
    unsigned m_generation { 0 };
    bool m_leaving { false };
};

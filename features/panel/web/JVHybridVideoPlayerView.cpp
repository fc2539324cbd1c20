#include "features/panel/web/JVHybridVideoPlayerView.h"

#include "features/panel/web/JVHybridContainerVC.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/media/AVPlayer.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"

JV_REGISTER_CLASS(JVHybridVideoPlayerView);

JVHybridVideoPlayerView::JVHybridVideoPlayerView()
{
    setBackgroundColor(UIColor::blackColor());
    m_picture = std::make_shared<UIImageView>();
    m_picture->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_picture->setAccessibilityIdentifier("video_picture");
    addSubview(m_picture);
    m_back = UIButton::buttonWithType(UIButtonType::Custom);
    m_back->setTitle("\u2039", UIControlStateNormal);
    m_back->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_back->setAccessibilityIdentifier("video_back");
    m_back->addTarget([this](UIControl&) { hide(); }, UIControlEventTouchUpInside);
    addSubview(m_back);
}

void JVHybridVideoPlayerView::setVideoURL(const std::string& url)
{
    m_url = url;
    m_picture->setImage(nullptr);
    m_player = AVPlayer::playerWithURL(url);
    if (!m_player)
        return;
    std::weak_ptr<UIImageView> picture = m_picture;
    m_player->onFrame = [picture](const UIImagePtr& frame) {
        if (auto view = picture.lock())
            view->setImage(frame);
    };
    if (m_shown)
        m_player->play();
}

void JVHybridVideoPlayerView::showInView(const std::shared_ptr<UIView>& view)
{
    if (!view)
        return;
    if (auto container = m_container.lock(); container && !m_shown) {
        m_popType = jv_topBarPopGestureType(*container);
        setJv_topBarPopGestureType(*container, 0);
    }
    m_shown = true;
    setFrame(view->bounds());
    view->addSubview(sharedFromThis<UIView>());
    if (m_player)
        m_player->play();
}

void JVHybridVideoPlayerView::hide()
{
    if (!m_shown)
        return;
    m_shown = false;
    if (auto container = m_container.lock())
        setJv_topBarPopGestureType(*container, m_popType);
    if (m_player)
        m_player->stop();
    removeFromSuperview();
}

void JVHybridVideoPlayerView::layoutSubviews()
{
    UIView::layoutSubviews();
    CGRect b = bounds();
    m_picture->setFrame(b);
    m_back->setFrame(CGRect::make(8, 20, 44, 44));
}

/*
 * Builds a banner just above the top of the screen, slides it in, and slides it out after a set
 * time, an upward swipe or a tap. All three ways out meet in dissmissContent, where m_leaving lets
 * the first one through and m_generation disarms the timer. The slides and the timer hold the
 * banner weakly, so whoever shows it must keep it alive, or the end callback does not run.
 */
#include "features/messages/push/JVPushNotificationView.h"

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/gestures/UISwipeGestureRecognizer.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVPushNotificationView);

std::shared_ptr<JVPushNotificationView> JVPushNotificationView::make(std::string title, std::string content, std::string link)
{
    // The shared pointer must exist before initView, which takes weak pointers to the banner for
    // the swipe and the slide.
    auto view = std::make_shared<JVPushNotificationView>();
    // The texts come before initView because each label copies its text once, when it is first
    // asked for; setting them later would leave the labels empty.
    view->m_title = std::move(title);
    view->m_content = std::move(content);
    view->m_link = std::move(link);
    view->initView();
    view->setUserInteractionEnabled(true);
    std::weak_ptr<JVPushNotificationView> weak = view;
    view->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->clickAction();
    }));
    return view;
}

std::shared_ptr<UIImageView> JVPushNotificationView::arrawImageView()
{
    if (!m_arraw)
        m_arraw = std::make_shared<UIImageView>(UIImage::imageNamed("JVSmartPushNotificationModuleRes.bundle/jv_push_notification_arraw"));
    return m_arraw;
}

namespace {

std::shared_ptr<UILabel> bannerLine(double size, const std::string& text)
{
    auto label = std::make_shared<UILabel>();
    label->setFont(UIFont::boldSystemFontOfSize(size));
    label->setTextColor(JV_HexColor(0x484848));
    label->setBackgroundColor(UIColor::clearColor());
    label->setNumberOfLines(1);
    label->setText(text);
    return label;
}

} // namespace

std::shared_ptr<UILabel> JVPushNotificationView::titleLabel()
{
    if (!m_titleLabel)
        m_titleLabel = bannerLine(16, m_title);
    return m_titleLabel;
}

std::shared_ptr<UILabel> JVPushNotificationView::contentTitleView()
{
    if (!m_contentLabel)
        m_contentLabel = bannerLine(14, m_content);
    return m_contentLabel;
}

void JVPushNotificationView::initView()
{
    double width = JV_ScreenWidth();
    // Starts exactly one banner height above the screen, so moving the top to 0 brings it fully
    // into view.
    setFrame(CGRectMake(0, -kHeight, width, kHeight));
    setBackgroundColor(JV_HexColor(0xFFFFFF));
    setAccessibilityIdentifier("push_banner");
    addSwipeGesture();
    auto picture = arrawImageView();
    // If the picture cannot be loaded its place is still kept at 40 by 40.
    CGSize size = picture->image() ? picture->image()->size() : CGSize { 40, 40 };
    picture->setFrame(CGRectMake(15, 40, size.width, size.height));
    addSubview(picture);
    // The text starts at 70 and stops 15 short of the right edge: on a width of 375 it is 290 wide
    // and ends at 360.
    titleLabel()->setFrame(CGRectMake(70, 40 + 1, width - 85, 19));
    addSubview(titleLabel());
    // Placed from the title's frame, which must be set first: the title ends at 41 + 19 = 60, so
    // this line starts at 64.
    contentTitleView()->setFrame(CGRectMake(70, titleLabel()->frame().maxY() + 4, width - 85, 19));
    addSubview(contentTitleView());
    auto grab = std::make_shared<UIView>();
    // A small bar centred 10 above the bottom edge; on a width of 375 it starts at 167.5.
    grab->setFrame(CGRectMake((width - 40) / 2, kHeight - 10 - 4, 40, 4));
    grab->setBackgroundColor(JV_HexColor(0xD6D6D6));
    addSubview(grab);
    // Comes last, so the whole content is in place when the slide starts, which is before make
    // returns.
    showContent();
}

void JVPushNotificationView::addSwipeGesture()
{
    setUserInteractionEnabled(true);
    std::weak_ptr<JVPushNotificationView> weak = sharedFromThis<JVPushNotificationView>();
    auto swipe = std::make_shared<UISwipeGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->swipeDirectorUp();
    });
    swipe->setDirection(UISwipeGestureRecognizerDirectionUp);
    addGestureRecognizer(swipe);
}

void JVPushNotificationView::slideTo(double top, std::function<void(JVPushNotificationView&)> then)
{
    // Both blocks take the banner weakly, so an animation does not prolong its life. In the
    // completion the locked pointer keeps it alive while the follow-up runs, even if that releases
    // the owner's reference.
    std::weak_ptr<JVPushNotificationView> weak = sharedFromThis<JVPushNotificationView>();
    UIView::animateWithDuration_animations_completion(
        kSlideSeconds,
        [weak, top] {
            if (auto self = weak.lock()) {
                CGRect frame = self->frame();
                frame.origin.y = top;
                self->setFrame(frame);
            }
        },
        [weak, then = std::move(then)](bool) {
            if (auto self = weak.lock())
                then(*self);
        });
}

void JVPushNotificationView::showContent()
{
    slideTo(0, [](JVPushNotificationView& self) {
        // A tap or swipe during the slide-in has already started the way out, so no timer is
        // needed.
        if (self.m_leaving)
            return;
        // Taken once the banner is fully down, so the shown time excludes the slide. If 4 is
        // stored here and a swipe raises the counter to 5, the timer finds a mismatch and does
        // nothing.
        unsigned generation = self.m_generation;
        std::weak_ptr<JVPushNotificationView> weak = self.sharedFromThis<JVPushNotificationView>();
        DispatchQueue::main()->after(kShownSeconds, [weak, generation] {
            if (auto banner = weak.lock(); banner && banner->m_generation == generation)
                banner->dissmissContent();
        });
    });
}

void JVPushNotificationView::dissmissContent()
{
    // Cancels the scheduled slide-out, and a second call does nothing: the
    // owner hears of the banner's end once.
    ++m_generation;
    if (m_leaving)
        return;
    // Set before the slide starts, so taps and swipes that arrive while the banner moves out are
    // ignored.
    m_leaving = true;
    slideTo(-kHeight, [](JVPushNotificationView& self) {
        self.setHidden(true);
        // Moved into a local first, so the banner no longer relies on its own member while the
        // owner's code runs.
        if (auto done = std::move(self.m_completeBlock))
            done();
    });
}

void JVPushNotificationView::swipeDirectorUp() { dissmissContent(); }

void JVPushNotificationView::clickAction()
{
    // A tap on a banner already sliding out must not report a click.
    if (m_leaving)
        return;
    // The click is reported before the slide-out begins, so the owner hears of it ahead of the
    // banner's end. If the handler dismisses the banner itself, the call below starts no second
    // slide.
    if (m_clickBlock)
        m_clickBlock(m_title, m_content, m_link);
    dissmissContent();
}

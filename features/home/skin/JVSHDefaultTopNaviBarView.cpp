/*
 * Joins the left and right items into one bar and turns their taps into calls on the event
 * delegate. getComponentView builds the bar and then wires it, which creates both items.
 * refreshWithData reads a header entity, sets the mode, title, colour and icons, and lays the
 * items out again. The taps hold the bar weakly and look the delegate up each time, so a delegate
 * set or replaced later is the one that hears them.
 */
#include "features/home/skin/JVSHDefaultTopNaviBarView.h"

#include <algorithm>

#include "features/home/skin/JVSHCommonIViewCallback.h"
#include "features/home/skin/JVSHDefaultDeviceListEmptyTipView.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVSHDefaultTopNaviBarView);

namespace {

using Event = void (JVSHCommonIViewCallback::*)(UIView&);

// The delegate hears the event only when it is a home-screen callback.
void send(const std::weak_ptr<JVSHDefaultTopNaviBarView>& weak, Event event)
{
    // The bar stays locked for the whole call, so the delegate can drop its own reference to it
    // while handling the event.
    auto self = weak.lock();
    if (!self)
        return;
    if (auto callback = JVTSCallbackAs<JVSHCommonIViewCallback>(self->eventDelegate()))
        (callback.get()->*event)(*self);
}

} // namespace

std::shared_ptr<UIView> JVSHDefaultTopNaviBarView::getComponentView()
{
    auto bar = std::make_shared<JVSHDefaultTopNaviBarView>(CGRectMake(0, 0, JV_ScreenWidth(), JVSHDefaultDeviceListEmptyTipView::navigationHeight()));
    bar->wire();
    return bar;
}

CGSize JVSHDefaultTopNaviBarView::getViewSizeWithEntity(const JVTSViewDataPtr&, CGSize)
{
    return { JV_ScreenWidth(), JVSHDefaultDeviceListEmptyTipView::navigationHeight() };
}

JVSHDefaultTopNaviBarView::JVSHDefaultTopNaviBarView(const CGRect& frame)
    : UIView(frame)
{
    setBackgroundColor(UIColor::clearColor());
}

void JVSHDefaultTopNaviBarView::wire()
{
    std::weak_ptr<JVSHDefaultTopNaviBarView> weak = weakFromThis<JVSHDefaultTopNaviBarView>();
    m_rightItemView = std::make_shared<JVSHDefaultTopNaviBarRightItemView>(
        [weak] { send(weak, &JVSHCommonIViewCallback::viewComponentTriggerVoiceControlAction); },
        [weak] { send(weak, &JVSHCommonIViewCallback::viewComponentTriggerAddDeviceAction); },
        [weak] { send(weak, &JVSHCommonIViewCallback::viewComponentTriggerIpcControlAction); });
    m_rightItemView->wire();
    addSubview(m_rightItemView);
    m_leftItemView = std::make_shared<JVSHDefaultTopNaviBarLeftItemView>();
    m_leftItemView->wire();
    m_leftItemView->setButtonDidClicked([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        // The type is read at the tap rather than at wiring, so one block serves both modes as
        // refreshes switch between them.
        unsigned type = self->m_leftItemView->leftViewType();
        if (type == JVSHDefaultTopNaviBarLeftItemView::kAvatar)
            send(weak, &JVSHCommonIViewCallback::viewComponentTriggerUserIconAction);
        else if (type == JVSHDefaultTopNaviBarLeftItemView::kHomeName)
            send(weak, &JVSHCommonIViewCallback::viewComponentTriggerHomeSelectAction);
    });
    addSubview(m_leftItemView);
    layoutSubviews();
}

void JVSHDefaultTopNaviBarView::refreshWithData(const JVTSViewDataPtr& data)
{
    // Data of another kind, or a refresh before wire has made the items, leaves the bar as it was.
    auto header = std::dynamic_pointer_cast<JVHICommonHeaderEntity>(data);
    if (!header || !m_leftItemView)
        return;
    if (header->onlyOneHome || header->hasNoHome) {
        m_leftItemView->setLeftViewType(JVSHDefaultTopNaviBarLeftItemView::kAvatar);
        auto user = JarvoSmartUser::sharedInstance();
        m_leftItemView->updateImageUrl(user ? user->headIconUrl() : std::string());
        setBackgroundColor(jv_colorWithHexString("#F8F8F8"));
    } else {
        m_leftItemView->setLeftViewType(JVSHDefaultTopNaviBarLeftItemView::kHomeName);
        m_leftItemView->updateTitle(header->currentHomeName);
        setBackgroundColor(UIColor::clearColor());
    }
    // Must come after the branch above, which sets the colour too. With several homes and a
    // default one current, the bar is first made clear and then grey here.
    if (header->isDefaultHome)
        setBackgroundColor(jv_colorWithHexString("#F8F8F8"));
    m_rightItemView->setIsShowIpc(header->isShowIpc);
    m_rightItemView->setHasVoice(header->enableVoiceControl);
    // The left item's frame depends on its new title, so the items are placed at once.
    layoutSubviews();
}

void JVSHDefaultTopNaviBarView::layoutSubviews()
{
    // Layout may come before wire. The left item is made in the same call as the right one, so
    // this test covers both.
    if (!m_rightItemView)
        return;
    CGFloat width = JV_ScreenWidth();
    CGFloat height = bounds().size.height;
    CGSize right = m_rightItemView->sizeThatFits(CGSize {});
    // Both items are centred in the bottom 44 points of the bar. On a screen 375 wide with a bar
    // 88 high, the icons start at x = 375 - 112 - 16 = 247 and y = 44 + 10 = 54. This frame must
    // be set first, as the left item's room is measured from it.
    m_rightItemView->setFrame(CGRectMake(width - right.width - 16, height - 44 + (44 - right.height) / 2, right.width, right.height));
    // The left item ends 20 points before the icons.
    CGFloat room = std::max<CGFloat>(0, m_rightItemView->frame().origin.x - 20 - 16);
    // In the same example the room is 247 - 20 - 16 = 211, so a long home name ends at 227 at the
    // latest.
    CGSize left = m_leftItemView->sizeThatFits(CGSize { room, 44 });
    m_leftItemView->setFrame(CGRectMake(16, height - 44 + (44 - left.height) / 2, left.width, left.height));
}

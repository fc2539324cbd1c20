/*
 * Draws one overlay whose whole content follows from m_type: a change of state stores the type,
 * drops every subview and builds that state's parts afresh from the current bounds. Button taps
 * lead back into the view's own methods. A retry shows the updating state first and runs the
 * owner's block after a delay, while a sign-out waits for a notification before the view removes
 * itself. Both waits hold the view weakly, so neither keeps it alive.
 */
#include "features/home/overlay/JVHomeUpdateView.h"

#include "features/account/login/JVLoginNotifications.h"
#include "features/account/login/JVLoginProtocol.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVHomeUpdateView);

namespace {

constexpr std::uint32_t kText = 0x222421;

// The frame starts at x 0, so a label as wide as the overlay is centred by its text alignment
// alone, without measuring the text.
std::shared_ptr<UILabel> label(const char* key, double y, double w, double h, double size)
{
    auto l = std::make_shared<UILabel>(CGRect::make(0, y, w, h));
    l->setText(jv_localized(key));
    l->setTextAlignment(NSTextAlignment::Center);
    l->setFont(UIFont::boldSystemFontOfSize(size));
    l->setTextColor(JV_HexColor(kText));
    return l;
}

std::shared_ptr<UIImageView> picture(const char* name, CGRect frame)
{
    auto view = std::make_shared<UIImageView>(frame);
    view->setImage(UIImage::imageNamed(name));
    return view;
}

} // namespace

JVHomeUpdateView::JVHomeUpdateView(CGRect frame)
    : UIView(frame)
{
    setBackgroundColor(JV_HexColor(0xF7F7F7));
    // Only the updating state can be built here. The other two builders call sharedFromThis for
    // their buttons, and no shared_ptr owns the object until its constructor has returned.
    reloadView();
}

// The address of m_observer identifies the registration made in signout, so the same pointer must
// be used to add and to remove it.
JVHomeUpdateView::~JVHomeUpdateView() { NSNotificationCenter::defaultCenter().removeObserver(m_observer.get()); }

void JVHomeUpdateView::showUpdatedView(unsigned type)
{
    m_type = type;
    reloadView();
}

void JVHomeUpdateView::reloadView()
{
    // A copy of the list is walked, because removing a view changes the list of subviews.
    auto old = subviews();
    for (const auto& view : old)
        view->removeFromSuperview();
    // Positions are worked out once per build. After a change of size, reloadView has to run again
    // to move the parts.
    double w = bounds().size.width, h = bounds().size.height;
    switch (m_type) {
    case Updating:
        return buildUpdating(w, h);
    case Finished:
        return buildFinished(w, h);
    case Failed:
        return buildFailed(w, h);
    // An unknown type leaves the plain background without any parts.
    default:
        return;
    }
}

void JVHomeUpdateView::buildUpdating(double w, double h)
{
    // With h = 800 the picture starts at 365 and the two labels at 410 and 440, which puts the
    // group around the middle of the view.
    double y = h / 2 - 35;
    addSubview(picture("JVSmartHouse.bundle/jv_home_updating_loading.gif", CGRect::make(w / 2 - 15, y, 30, 30)));
    addSubview(label("data_updating", y + 45, w, 15, 13));
    addSubview(label("update_data_wait", y + 75, w, 15, 13));
}

void JVHomeUpdateView::buildFinished(double w, double h)
{
    double y = h / 2 - 115;
    addSubview(label("update_data_finish", y, w, 40, 34));
    auto detail = label("account_update_finish", y + 60, w - 114, 0, 13);
    detail->setNumberOfLines(2);
    // The height is measured only after the limit of two lines is set, since the limit affects the
    // result. The frame also moves the label from x 0 to a margin of 57 on both sides: with w =
    // 375 the text gets 261.
    detail->setFrame(CGRect::make(57, y + 60, w - 114, detail->sizeThatFits({ w - 114, 1000 }).height));
    addSubview(detail);
    auto close = UIButton::buttonWithType(UIButtonType::Custom);
    // The button hangs from the measured text, not from a fixed position: a detail label ending at
    // 377 puts it at 477, so a second line of text pushes it down.
    close->setFrame(CGRect::make(w / 2 - 113, detail->frame().maxY() + 100, 226, 50));
    close->setTitle(jv_localized("cancel_tip"), UIControlStateNormal);
    close->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    if (auto theme = JVTheme::theme())
        close->setBackgroundColor(theme->primary_button_bg_color());
    close->layer()->setCornerRadius(4);
    close->setClipsToBounds(true);
    // The handler captures nothing and receives the view as an argument, so the lambda itself
    // holds no reference to it.
    close->addTarget(sharedFromThis<JVHomeUpdateView>(), [](JVHomeUpdateView& v, UIControl&) { v.closeUpdateView(); },
        UIControlEventTouchUpInside);
    addSubview(close);
}

void JVHomeUpdateView::buildFailed(double w, double h)
{
    double y = h / 2 - 65;
    addSubview(picture("JVSmartHouse.bundle/jv_home_update_error", CGRect::make(w / 2 - 25, y, 50, 50)));
    addSubview(label("update_failure", y + 64, w, 15, 13));

    auto reload = UIButton::buttonWithType(UIButtonType::Custom);
    reload->setTitle(jv_localized("reload"), UIControlStateNormal);
    reload->titleLabel()->setFont(UIFont::systemFontOfSize(13));
    reload->setTitleColor(JV_HexColor(kText), UIControlStateNormal);
    reload->setContentEdgeInsets({ 6, 20, 6, 20 });
    reload->layer()->setBorderWidth(1);
    reload->layer()->setBorderColor(JV_HexColor(0xA2A3AA));
    reload->layer()->setCornerRadius(4);
    reload->setClipsToBounds(true);
    // The title, font and insets must be set before this call, as the button's own size comes from
    // them. A width of 80 in a view 375 wide then gives x = 147.5.
    CGSize size = reload->intrinsicContentSize();
    reload->setFrame(CGRect::make(w / 2 - size.width / 2, y + 99, size.width, size.height));
    reload->addTarget(sharedFromThis<JVHomeUpdateView>(), [](JVHomeUpdateView& v, UIControl&) { v.reUpdate(); },
        UIControlEventTouchUpInside);
    addSubview(reload);

    auto logout = UIButton::buttonWithType(UIButtonType::Custom);
    // Placed from the bottom edge, unlike the parts above: h = 812 with a safe area of 34 gives y
    // = 723, leaving 40 points between the button and the safe area.
    logout->setFrame(CGRect::make(0, h - JV_ScreenSafeBottom() - 55, w, 15));
    logout->setTitle(jv_localized("logout"), UIControlStateNormal);
    logout->titleLabel()->setFont(UIFont::systemFontOfSize(13));
    logout->setTitleColor(JV_HexColor(0x3388EE), UIControlStateNormal);
    logout->setClipsToBounds(true);
    logout->addTarget(sharedFromThis<JVHomeUpdateView>(), [](JVHomeUpdateView& v, UIControl&) { v.signout(); },
        UIControlEventTouchUpInside);
    addSubview(logout);
}

void JVHomeUpdateView::closeUpdateView() { removeFromSuperview(); }

void JVHomeUpdateView::reUpdate()
{
    // Switching state first takes the reload button away, so it can't be tapped again during the
    // delay.
    showUpdatedView(Updating);
    DispatchQueue::main()->after(2, [weak = weakFromThis<JVHomeUpdateView>()] {
        // The block is looked up when the delay ends, so one set in the meantime is the one that
        // runs. Without a block the view stays in the updating state.
        if (auto self = weak.lock(); self && self->m_reUpdateBlock)
            self->m_reUpdateBlock();
    });
}

void JVHomeUpdateView::signout()
{
    auto login = JVModule::serviceOfProtocol<JVLoginProtocol>();
    if (!login)
        return;
    auto& center = NSNotificationCenter::defaultCenter();
    // Removing the earlier registration first keeps it to one when logout is tapped again after a
    // failed attempt.
    center.removeObserver(m_observer.get());
    center.addObserver(m_observer, JVUserDidLogOutNotification,
        [weak = weakFromThis<JVHomeUpdateView>()](const NSNotification&) {
            // The locked pointer keeps the view alive to the end of the handler, even if the
            // superview held the last other reference.
            if (auto self = weak.lock()) {
                NSNotificationCenter::defaultCenter().removeObserver(self->m_observer.get());
                self->removeFromSuperview();
            }
        });
    // Called last, so that a notification posted during the call already finds the observer.
    login->signOut();
}

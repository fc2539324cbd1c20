/*
 * Builds a bar of up to two buttons and passes their taps to blocks set from outside. The
 * constructor makes both buttons once; setItemType then only chooses which of them are subviews,
 * and layoutSubviews sizes them by the same type. Titles, images and enabled states live on the
 * buttons, so they survive a change of type.
 */
#include "features/messages/center/JVMessageCenterBottomView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVMessageCenterBottomView);

namespace {

// Without a theme the accent falls back to a fixed blue, so callers need no null check.
UIColorPtr accent()
{
    auto theme = JVTheme::theme();
    return theme ? theme->primary_button_bg_color() : JV_HexColor(0x097FFF);
}

// The image over the title, 5 points apart.
void faceButton(UIButton& button)
{
    // The insets undo the side-by-side placing of image and title. For a 24 by 24 image and a 30
    // by 14 title, the title gets left -24 and bottom -26.5, the image top -16.5 and right -30.
    // The sizes are read at the time of the call, so a new title or image needs another call.
    CGSize image = button.imageView() && button.imageView()->image() ? button.imageView()->image()->size() : CGSize {};
    CGSize title = button.titleLabel() ? button.titleLabel()->sizeThatFits({ 1e6, 1e6 }) : CGSize {};
    button.setTitleEdgeInsets({ 0, -image.width, -(image.height + 2.5), 0 });
    button.setImageEdgeInsets({ -(title.height + 2.5), 0, 0, -title.width });
}

} // namespace

JVMessageCenterBottomView::JVMessageCenterBottomView()
    : JVMessageCenterBottomView(CGRect {})
{
}

JVMessageCenterBottomView::JVMessageCenterBottomView(const CGRect& frame)
    : UIView(frame)
{
    setBackgroundColor(JV_HexColor(0xFFFFFF));
    layer()->setShadowColor(UIColor::blackColor());
    layer()->setShadowOpacity(0.1f);
    layer()->setShadowOffset({ 0, 0 });
    // build has to come first: setItemType and the actions below use the buttons it makes.
    build();
    setItemType(0);
    // The buttons are the bar's own and go with it (the destructor drops
    // these actions first).
    m_deleteBtn->addTarget([this](UIControl&) {
        if (m_deleteAction)
            m_deleteAction();
    }, UIControlEventTouchUpInside);
    m_readBtn->addTarget([this](UIControl&) {
        if (m_readAction)
            m_readAction();
    }, UIControlEventTouchUpInside);
}

JVMessageCenterBottomView::~JVMessageCenterBottomView()
{
    // The actions hold a bare this, while deleteBtn() and readBtn() share the buttons out. A
    // button kept elsewhere could outlive the bar, and a tap on it would then reach a destroyed
    // object.
    m_deleteBtn->removeAllTargets();
    m_readBtn->removeAllTargets();
}

double JVMessageCenterBottomView::height() { return kButtonHeight + JV_ScreenSafeBottom(); }

void JVMessageCenterBottomView::build()
{
    m_deleteBtn = UIButton::buttonWithType(UIButtonType::Custom);
    m_deleteBtn->titleLabel()->setFont(UIFont::systemFontOfSize(12));
    m_deleteBtn->setTitle(jv_localized("operation_delete"), UIControlStateNormal);
    // A template image is drawn in the tint colour, which setDeleteEnable sets to the accent while
    // delete is allowed.
    if (auto image = UIImage::imageNamed("jv_message_delete_btn_normal"))
        m_deleteBtn->setImage(image->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate), UIControlStateNormal);
    m_deleteBtn->setImage(UIImage::imageNamed("jv_message_delete_btn_disable"), UIControlStateDisabled);
    m_deleteBtn->setTitleColor(accent(), UIControlStateNormal);
    m_deleteBtn->setTitleColor(JV_HexColor(0xDDDDDD), UIControlStateDisabled);
    m_deleteBtn->setAccessibilityIdentifier("message_delete_selected");
    faceButton(*m_deleteBtn);
    m_readBtn = UIButton::buttonWithType(UIButtonType::Custom);
    m_readBtn->titleLabel()->setFont(UIFont::systemFontOfSize(12));
    m_readBtn->setImage(UIImage::imageNamed("jv_message_read_btn_normal"), UIControlStateNormal);
    m_readBtn->setTitleColor(JV_HexColor(0x495054), UIControlStateNormal);
    m_readBtn->setAccessibilityIdentifier("message_read_selected");
    // Starts disabled through the setter, so the flag, the button and its tint agree from the
    // beginning.
    setDeleteEnable(false);
}

void JVMessageCenterBottomView::setItemType(long type)
{
    m_itemType = type;
    // Works on a copy, since removing a view changes the list of subviews. The members keep the
    // removed buttons alive for a later type.
    const auto current = subviews();
    for (const auto& view : current)
        view->removeFromSuperview();
    if (type == 0 || type == 1)
        addSubview(m_deleteBtn);
    if (type == 0)
        addSubview(m_readBtn);
    setNeedsLayout();
}

void JVMessageCenterBottomView::setReadTitle(const std::string& title)
{
    m_readTitle = title;
    m_readBtn->setTitle(title, UIControlStateNormal);
    // The title's size enters both insets, so they are worked out again for each new title.
    faceButton(*m_readBtn);
}

void JVMessageCenterBottomView::setDeleteEnable(bool enable)
{
    m_deleteEnable = enable;
    m_deleteBtn->setEnabled(enable);
    // A null tint drops the button's own colour, and it inherits its parent's again as in UIKit.
    m_deleteBtn->setTintColor(enable ? accent() : nullptr);
}

void JVMessageCenterBottomView::setReadEnable(bool enable)
{
    m_readEnable = enable;
    m_readBtn->setEnabled(enable);
}

void JVMessageCenterBottomView::layoutSubviews()
{
    UIView::layoutSubviews();
    CGRect b = bounds();
    // The buttons stay above the bottom safe area. With a safe area of 34, a bar of 99 gives them
    // the full 65, a bar of 50 gives 16, and one lower than 34 gives 0 instead of a negative
    // height.
    double h = std::max(0.0, std::min(kButtonHeight, b.size.height - JV_ScreenSafeBottom()));
    if (m_itemType == 0) {
        m_deleteBtn->setFrame({ 0, 0, b.size.width / 2, h });
        m_readBtn->setFrame({ b.size.width / 2, 0, b.size.width / 2, h });
    } else if (m_itemType == 1) {
        m_deleteBtn->setFrame({ 0, 0, b.size.width, h });
    }
}

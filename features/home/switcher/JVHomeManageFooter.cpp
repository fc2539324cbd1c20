/*
 * Draws the management row as a tinted icon and a label under a thin separator. It handles no
 * touches itself: JVHomeManageView attaches the tap recogniser and sets the frame, and
 * layoutSubviews() arranges the parts within whatever size it is given.
 */
#include "features/home/switcher/JVHomeManageFooter.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/view/UIScreen.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVHomeManageFooter);

JVHomeManageFooter::JVHomeManageFooter(CGRect frame)
    : UIView(frame)
{
    setBackgroundColor(UIColor::whiteColor());
    setAccessibilityIdentifier("homepage_familyset");
    m_leftImageView = std::make_shared<UIImageView>();
    m_leftImageView->setContentMode(UIViewContentMode::Center);
    auto icon = UIImage::imageNamed("JVSmartHouse.bundle/jv_home_manage_icon");
    // As a template the icon takes the theme's button colour set below; if the image is missing,
    // the row shows just its text.
    m_leftImageView->setImage(icon ? icon->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate) : nullptr);
    if (auto theme = JVTheme::theme())
        m_leftImageView->setTintColor(theme->primary_button_bg_color());
    m_contentLabel = std::make_shared<UILabel>();
    m_contentLabel->setFont(UIFont::systemFontOfSize(16));
    m_contentLabel->setTextColor(JV_HexColor(0x1A1B21));
    m_contentLabel->setText(jv_localized("jv_family_manager"));
    m_line = std::make_shared<UIView>();
    m_line->setBackgroundColor(JV_HexColor(0xE5E5E5));
    addSubview(m_leftImageView);
    addSubview(m_contentLabel);
    addSubview(m_line);
}

void JVHomeManageFooter::layoutSubviews()
{
    UIView::layoutSubviews();
    CGRect b = bounds();
    double mid = b.size.height / 2;
    m_leftImageView->setFrame(CGRect::make(16, mid - 12, 24, 24));
    CGSize text = m_contentLabel->sizeThatFits({ b.size.width, 30 });
    // The label starts at 16 + 24 + 16 = 56 and is as wide as its text, centred on the icon's
    // middle.
    m_contentLabel->setFrame(CGRect::make(m_leftImageView->frame().maxX() + 16, mid - text.height / 2, text.width, text.height));
    // One physical pixel in points: a scale of 3 gives a third of a point. The lower bound of 1
    // avoids dividing by zero.
    double pixel = 1.0 / std::max(1.0, double(UIScreen::mainScreen()->scale()));
    // At the top edge, so the line separates this row from the list above it.
    m_line->setFrame(CGRect::make(0, 0, b.size.width, pixel));
}

/*
 * Builds a black strip with a thumbnail, a line of text and an album button, and places them by
 * hand at each layout pass. The side items have fixed sizes and the text takes what is left
 * between them. The button gets its title here but no action.
 */
#include "features/camera/live/views/JVCameraAlbumEntranceView.h"

#include <algorithm>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"

JV_REGISTER_CLASS(JVCameraAlbumEntranceView);

JVCameraAlbumEntranceView::JVCameraAlbumEntranceView(const CGRect& frame)
    : UIView(frame)
{
    setBackgroundColor(UIColor::blackColor());
    setAccessibilityIdentifier("jarvo_ipc_album_entrance");
    m_image = std::make_shared<UIImageView>();
    // Aspect fill lets a picture of another shape spill over the frame, so the clipping below goes
    // with it.
    m_image->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_image->setClipsToBounds(true);
    m_image->layer()->setBorderWidth(1);
    m_image->layer()->setBorderColor(UIColor::whiteColor());
    m_button = std::make_shared<UIButton>();
    m_button->setTitle(jv_localized("ipc_button_enter_album"), UIControlStateNormal);
    m_button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_button->titleLabel()->setFont(UIFont::systemFontOfSize(12));
    // Half of the 29 pt height set in layoutSubviews, which makes the ends round; change both
    // together.
    m_button->layer()->setCornerRadius(14.5);
    m_button->layer()->setBorderWidth(1);
    m_button->layer()->setBorderColor(UIColor::whiteColor());
    m_title = std::make_shared<UILabel>();
    m_title->setTextColor(UIColor::whiteColor());
    m_title->setFont(UIFont::systemFontOfSize(14));
    // A phone's width leaves too little room between the thumbnail and the
    // button for "saved to the album" on one line: it wraps, never cut.
    m_title->setNumberOfLines(2);
    m_title->setText(jv_localized("ipc_panel_v3_screenshot_saved"));
    addSubview(m_image);
    addSubview(m_title);
    addSubview(m_button);
}

void JVCameraAlbumEntranceView::layoutSubviews()
{
    UIView::layoutSubviews();
    CGSize size = bounds().size;
    m_image->setFrame({ 10, (size.height - 45) / 2, 74, 45 });
    m_button->setFrame({ size.width - 10 - 80, (size.height - 29) / 2, 80, 29 });
    double left = 10 + 74 + 10;
    // At a width of 375 the button starts at 285 and the title gets 285 - 10 - 94 = 181 pt. Under
    // 194 the result would be negative, so it is held at 0.
    m_title->setFrame({ left, 0, std::max(0.0, m_button->frame().minX() - 10 - left), size.height });
}

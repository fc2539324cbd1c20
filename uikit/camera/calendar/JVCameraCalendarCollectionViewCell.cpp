/*
 * Centres one label across the whole cell; the calendar fills in the text and colours each time it
 * hands the cell out.
 */
#include "uikit/camera/calendar/JVCameraCalendarCollectionViewCell.h"

#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCameraCalendarCollectionViewCell);

JVCameraCalendarCollectionViewCell::JVCameraCalendarCollectionViewCell()
{
    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setFont(UIFont::systemFontOfSize(12));
    m_titleLabel->setTextColor(JV_HexColor(0x303030));
    m_titleLabel->setTextAlignment(NSTextAlignment::Center);
    contentView()->addSubview(m_titleLabel);
}

void JVCameraCalendarCollectionViewCell::layoutSubviews()
{
    UICollectionViewCell::layoutSubviews();
    // The label follows the cell's size at every layout pass, since the grid's layout decides that
    // size.
    m_titleLabel->setFrame(bounds());
}

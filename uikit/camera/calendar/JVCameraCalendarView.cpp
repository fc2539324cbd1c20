/*
 * Gives the base calendar its light colours, a tint for days with material and a fixed layout for
 * a 300 by 365 card.
 */
#include "uikit/camera/calendar/JVCameraCalendarView.h"

#include "platform/uikit/graphics/UIFont.h"
#include "uikit/camera/calendar/JVCameraCalendarCollectionViewCell.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCameraCalendarView);

JVCameraCalendarView::JVCameraCalendarView(const CGRect&) : JVCameraCalendarBaseView(JV_ScreenBounds())
{
    m_containerView->setBackgroundColor(UIColor::whiteColor());
    m_titleLabel->setTextColor(JV_HexColor(0x303030));
    m_titleLabel->setFont(UIFont::systemFontOfSize(15));
    m_headerView->setBackgroundColor(UIColor::whiteColor());
}

void JVCameraCalendarView::styleDayCell(JVCameraCalendarCollectionViewCell& cell, bool hasMaterial)
{
    // Both cases set a colour, so a reused cell loses the tint of the day it showed before.
    cell.setBackgroundColor(hasMaterial ? JV_HexAlphaColor(0x4083FF, 0.1) : UIColor::clearColor());
}

void JVCameraCalendarView::placeParts()
{
    const CGRect b = bounds();
    m_maskView->setFrame(b);
    // On a 375 by 667 screen the card's origin is (37.5, 151).
    m_containerView->setFrame(CGRect::make((b.size.width - 300) / 2, (b.size.height - 365) / 2, 300, 365));
    m_prevButton->setFrame(CGRect::make(45, 9.5, 50, 50));
    m_titleLabel->setFrame(CGRect::make(100, 26, 100, 17));
    m_nextButton->setFrame(CGRect::make(205, 9.5, 50, 50));
    m_headerView->setFrame(CGRect::make(10, 69, 280, 18));
    // Seven columns of 40 fill the 280 wide header and match the 40 point cells, so each name
    // stands over its column.
    for (std::size_t i = 0; i < m_weekdayLabels.size(); ++i)
        m_weekdayLabels[i]->setFrame(CGRect::make(double(i) * 40, 0, 40, 18));
    m_collectionView->setFrame(CGRect::make(10, 89, 280, 266));
}

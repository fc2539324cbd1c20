/*
 * Gives the shared calendar its dark colours, its cell size and its sheet layout. The base class
 * decides when these hooks run: placeParts on each layout pass, styleDayCell for each cell that
 * holds a day.
 */
#include "uikit/camera/calendar/JVCameraBlackCalendarView.h"

#include "platform/uikit/graphics/UIFont.h"
#include "uikit/camera/calendar/JVCameraCalendarCollectionViewCell.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCameraBlackCalendarView);

JVCameraBlackCalendarView::JVCameraBlackCalendarView(const CGRect& frame, bool top) : JVCameraCalendarBaseView(frame), m_top(top)
{
    m_containerView->setBackgroundColor(JV_HexColor(0x1B1B1B));
    m_titleLabel->setTextColor(UIColor::whiteColor());
    m_titleLabel->setFont(UIFont::systemFontOfSize(17));
    m_headerView->setBackgroundColor(JV_HexColor(0x1B1B1B));
}

// Replaces the base behaviour, which just hides. The delegate hears first, while the calendar is
// still visible.
void JVCameraBlackCalendarView::maskViewClicked()
{
    if (auto d = delegate())
        d->calendarViewDismissByTapBlackArea(*this);
    hide();
}

void JVCameraBlackCalendarView::styleDayCell(JVCameraCalendarCollectionViewCell& cell, bool hasMaterial)
{
    cell.setBackgroundColor(UIColor::clearColor());
    cell.titleLabel()->setTextColor(UIColor::colorWithWhite(1, hasMaterial ? 0.8 : 0.1));
}

// Uses the same seventh of the screen width as the weekday labels in placeParts, so each label
// stands over its column.
CGSize JVCameraBlackCalendarView::cellSize() const { return { JV_ScreenWidth() / 7, 40 }; }

void JVCameraBlackCalendarView::placeParts()
{
    const CGRect b = bounds();
    m_maskView->setFrame(b);
    const double h = 349;
    // On an 844-point page with a notch the sheet starts at 844 - 349 - 34 = 461.
    double y = m_top ? 0 : b.size.height - h - (JV_IsNotchScreen() ? 34 : 0);
    m_containerView->setFrame(CGRect::make(0, y, b.size.width, h));
    // The title is measured first because both arrows are placed from its edges.
    CGSize title = m_titleLabel->sizeThatFits({ 1e6, 1e6 });
    m_titleLabel->setFrame(CGRect::make((b.size.width - title.width) / 2, 26, title.width, title.height));
    double midY = 26 + title.height / 2;
    m_prevButton->setFrame(CGRect::make(m_titleLabel->frame().minX() - 17 - 50, midY - 25, 50, 50));
    m_nextButton->setFrame(CGRect::make(m_titleLabel->frame().maxX() + 17, midY - 25, 50, 50));
    m_headerView->setFrame(CGRect::make(0, 62, b.size.width, 28));
    const double w = JV_ScreenWidth() / 7;
    for (std::size_t i = 0; i < m_weekdayLabels.size(); ++i)
        m_weekdayLabels[i]->setFrame(CGRect::make(double(i) * w, 0, w, 28));
    // The grid starts where the weekday header ends (62 + 28 = 90) and fills the rest of the sheet
    // (349 - 90 = 259).
    m_collectionView->setFrame(CGRect::make(0, 90, b.size.width, 259));
}

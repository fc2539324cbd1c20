#pragma once
// JVCameraBlackCalendarView: the dark recording-day calendar, a 349-point
// sheet across the page over a dimmed background, standing on the bottom
// edge (34 points higher on notched screens) or hanging from the top.
// A tap on the dimmed area tells the delegate, then hides the calendar.

#include "uikit/camera/calendar/JVCameraCalendarBaseView.h"

class JVCameraBlackCalendarView : public JVCameraCalendarBaseView {
    JV_CLASS(JVCameraBlackCalendarView, JVCameraCalendarBaseView)
public:
    explicit JVCameraBlackCalendarView(const CGRect& frame = {}, bool top = false);
    bool top() const { return m_top; }
    void maskViewClicked() override;

protected:
    void styleDayCell(JVCameraCalendarCollectionViewCell& cell, bool hasMaterial) override;
    CGSize cellSize() const override;
    void placeParts() override;

private:
    bool m_top;
};

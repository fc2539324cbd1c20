#pragma once
// JVCameraCalendarView: the light recording-day calendar, a white 300 × 365
// card in the middle of a full-screen dimmed background. A tap on the
// dimmed area hides it without a word to the delegate.

#include "uikit/camera/calendar/JVCameraCalendarBaseView.h"

class JVCameraCalendarView : public JVCameraCalendarBaseView {
    JV_CLASS(JVCameraCalendarView, JVCameraCalendarBaseView)
public:
    // The frame given is not used: the calendar takes the screen's bounds.
    explicit JVCameraCalendarView(const CGRect& frame = {});

protected:
    void styleDayCell(JVCameraCalendarCollectionViewCell& cell, bool hasMaterial) override;
    CGSize cellSize() const override { return { 40, 40 }; }
    void placeParts() override;
};

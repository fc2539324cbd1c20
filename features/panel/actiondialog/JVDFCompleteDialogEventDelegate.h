#pragma once
// What the paged value dialog reports, each with the page (the index of
// the model in the array the caller gave). Every operation is optional:
// the dialog calls it only when respondsTo...() answers true.
//
// Thread-safety: called on the main thread.

#include <cstdint>

#include "platform/uikit/graphics/UIColor.h"

class JVDFCompleteDialogEventDelegate {
public:
    virtual ~JVDFCompleteDialogEventDelegate() = default;

    virtual bool respondsToDialogDidClickTopPageIndex() const { return false; }
    virtual void dialogDidClickTopPageIndex(std::int64_t) {}

    virtual bool respondsToDialogDidChangeSwitchOn() const { return false; }
    virtual void dialogDidChangeSwitchOn_inPageIndex(bool, std::int64_t) {}

    virtual bool respondsToDialogSelectIndex() const { return false; }
    virtual void dialogSelectIndex_inPageIndex(std::int64_t, std::int64_t) {}

    // The number page's value, already divided by 10^scale.
    virtual bool respondsToDialogSliderWithValue() const { return false; }
    virtual void dialogSliderWithValue_inPageIndex(double, std::int64_t) {}

    virtual bool respondsToDialogSliderWithColor() const { return false; }
    virtual void dialogSliderWithColor_andColorProgress_inPageIndex(UIColorPtr, double, std::int64_t) {}

    virtual bool respondsToDialogColoursSaturabilityProgress() const { return false; }
    virtual void dialogColoursSaturabilityProgress_IntensityProgress_inPageIndex(double, double, std::int64_t) {}

    virtual bool respondsToDialogColoursSaturabilityWithColor() const { return false; }
    virtual void dialogColoursSaturabilityWithColor_colorProgress_saturabilityValue_intensityValue_inPageIndex(UIColorPtr,
        std::int64_t, double, double, std::int64_t) {}

    // A running countdown was cancelled or has ended.
    virtual bool respondsToDialogTimerClickWithTimer() const { return false; }
    virtual void dialogTimerClickWithTimerInPageIndex(std::int64_t) {}

    virtual bool respondsToDialogTimerClickWithSetTimer() const { return false; }
    virtual void dialogTimerClickWithSetTimer_inPageIndex(double, std::int64_t) {}
};

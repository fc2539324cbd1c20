#pragma once
// How the single-page value dialogs hand back the picked value. A delegate
// adopts the protocol of its page kind; the dialog with a delegate only
// opens a page whose delegate protocol the delegate adopts.
//
// Thread-safety: called on the main thread.

#include <cstdint>

#include "platform/uikit/graphics/UIColor.h"

class JVSmartActionDialogEventDelegate {
public:
    virtual ~JVSmartActionDialogEventDelegate() = default;
};

class JVSmartActionDialogSwitchDelegate : public virtual JVSmartActionDialogEventDelegate {
public:
    virtual void dialogSwitchIsOn(bool isOn) = 0;
};

class JVSmartActionDialogSelectorDelegate : public virtual JVSmartActionDialogEventDelegate {
public:
    virtual void dialogSelectIndex(std::int64_t index) = 0;
};

// The value is already divided by 10^scale.
class JVDFNumberSliderEventDelegate : public virtual JVSmartActionDialogEventDelegate {
public:
    virtual void dialogSliderWithValue(double value) = 0;
};

class JVDFColoursSliderEventDelegate : public virtual JVSmartActionDialogEventDelegate {
public:
    // progress 0 to 100 on the colour band.
    virtual void dialogSliderWithProgress_andColor(std::int64_t progress, UIColorPtr color) = 0;
};

class JVDFSaturabilityIntensitySliderEventDelegate : public virtual JVSmartActionDialogEventDelegate {
public:
    virtual void dialogSliderSaturabilityWithProgress(std::int64_t progress) = 0;
    virtual void dialogSliderIntensityWithProgress(std::int64_t progress) = 0;
};

class JVDFColoursSaturabilityIntensitySliderEventDelegate : public virtual JVSmartActionDialogEventDelegate {
public:
    // The three-slider form takes a double position.
    virtual void dialogSliderWithProgress_andColor(double progress, UIColorPtr color) = 0;
    virtual void dialogSaturabilitySliderWithProgress(double progress) = 0;
    virtual void dialogIntensitySliderWithProgress(double progress) = 0;
};

// Seconds of the started countdown, or 0 for a cancelled or ended one.
class JVDFTimerDialogEventDelegate : public virtual JVSmartActionDialogEventDelegate {
public:
    virtual void dialogDidClickWithTimer(double seconds) = 0;
};

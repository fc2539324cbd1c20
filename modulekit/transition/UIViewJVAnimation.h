#pragma once
// The short view animations every screen shares, with fixed durations and
// curves so the same gesture feels the same everywhere: card press
// feedback, fades, sliding panels in and out, moving a view up, shaking,
// and the photo viewer's zoom.
//
//   jv_cardClickedAnimatedWithStart(*card, nullptr, [weak](UIView&) { ... open the device ... });
//   jv_fadeInWithDuration(*toast, 0.2f, nullptr);
//   jv_present(*sheet);                      // slides up from the screen's bottom edge
//   jv_shakeWithDistance(*field, 6, 3, 0.08f);
//
// Each operation sets its start state at once and animates to its end
// state on the platform clock; the completion blocks are optional. The
// shake is a layer animation, the rest are view animations.
//
// Thread-safety: main thread only.

#include <functional>

#include "platform/uikit/geometry/CGRect.h"

class UIView;

using JVViewBlock = std::function<void(UIView& view)>;
using JVFinishedBlock = std::function<void(bool finished)>;
using JVVoidBlock = std::function<void()>;

// The key window takes no touches from the start until 0.3 s after the
// completion (about 0.68 s in all).
void jv_cardClickedAnimatedWithStart(UIView& view, JVViewBlock start, JVViewBlock completion);

// Background from clear black to black at 60 % over 0.3 s.
void jv_fadeInWithAlpha(UIView& view);
void jv_fadeInWithDuration(UIView& view, float duration, JVFinishedBlock completion);
void jv_fadeInWithCompletion(UIView& view, JVFinishedBlock completion);
void jv_fadeIn(UIView& view);
void jv_fadeOutWithDuration(UIView& view, float duration, JVFinishedBlock completion);
void jv_fadeOutWithCompletion(UIView& view, JVFinishedBlock completion);
void jv_fadeOut(UIView& view);

// From the screen's right edge to x 0.
void jv_pushWithCompletion(UIView& view, JVFinishedBlock completion);
void jv_push(UIView& view);
// Up from the screen's bottom edge until the view's bottom meets it.
void jv_presentWithCompletion(UIView& view, JVFinishedBlock completion);
void jv_present(UIView& view);
// The same within the superview.
void jv_presentFromSuperView(UIView& view);
// From resting on the screen's bottom edge to just below it.
void jv_dismissModalWithCompletion(UIView& view, JVFinishedBlock completion);
void jv_dismissModal(UIView& view);

// Moves the view up by `distance` (down when negative).
void jv_verticalMoveWithDuration_distance_options_delay_completion(UIView& view, float duration, float distance,
    unsigned options, float delay, JVFinishedBlock completion);
// With the layout-subviews option.
void jv_verticalMoveWithDuration_distance_delay_completion(UIView& view, float duration, float distance, float delay,
    JVFinishedBlock completion);
void jv_verticalMoveWithDuration_distance_delay(UIView& view, float duration, float distance, float delay);

// Up by `distance` and back, `repeatCount` times (once for 0); replaces a
// running shake.
void jv_shakeWithDistance(UIView& view, float distance, long repeatCount, float duration);

// From `start` to just short of `end` in 0.3 s, then onto `end` in 0.1 s.
void jv_photoViewAppearAnimateWithStartFrame(UIView& view, CGRect start, CGRect end, JVVoidBlock complete);
void jv_photoDisappearAnimateWithStartFrame(UIView& view, CGRect start, CGRect end, float animateTime, JVVoidBlock completion);

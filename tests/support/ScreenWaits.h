#pragma once
// Waits for what a screen set in motion: its animations on the platform
// clock, beside the peers' and queues' work of ClockWaits.h. For tests
// whose programs link the UI kit.

#include "platform/uikit/layer/CALayerActivity.h"
#include "tests/support/ClockWaits.h"

namespace testsupport {

inline bool animationsEnded() { return CAEndingAnimationCount() == 0; }

// settleWork(), and every animation with an end (a push, a fade) has ended
// and handed on its completion.
inline bool settleScreen(double maxRealWait = 10.0) { return settleWorkAnd(animationsEnded, maxRealWait); }

} // namespace testsupport

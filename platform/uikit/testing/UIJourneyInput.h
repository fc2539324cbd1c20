#pragma once
// UIJourneyInput: where a journey's finger and keys go when they are not
// handed to the windows directly. The journey player finds its targets as
// always and checks that a touch at the point would reach them, then asks
// this to press, move and release one finger (screen points) and to type
// text, and waits until delivered() says the app has handled all of it
// before the next step, for input that reaches the app later (through the
// desktop's own events). A swipe's or drag's whole course is handed over at
// once, each move with its spacing from the input before it, which the
// input keeps itself: the app may be too busy to send moves on time, and a
// person's finger does not wait for it.
//
//   player->setInput(XTestJourneyInput::make(...));
//
// Thread-safety: main thread only.

#include <string_view>

#include "platform/foundation/NSError.h"
#include "platform/uikit/geometry/CGRect.h"

class UIJourneyInput {
public:
    virtual ~UIJourneyInput() = default;

    virtual Status press(CGPoint screen) = 0;
    // `after`: seconds after the input sent before this one that it happens.
    virtual Status move(CGPoint screen, double after) = 0;
    virtual Status release(double after) = 0;
    // Fails for a character the keyboard cannot type.
    virtual Status type(std::string_view text) = 0;
    // True once the app has handled everything sent so far.
    virtual bool delivered() const = 0;
};

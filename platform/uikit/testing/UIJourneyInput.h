#pragma once
// UIJourneyInput: where a journey's finger and keys go when they are not
// handed to the windows directly. The journey player finds its targets as
// always and checks that a touch at the point would reach them, then asks
// this to press, move and release one finger (screen points) and to type
// text, and waits until delivered() says the app has handled all of it
// before the next step, for input that reaches the app later (through the
// desktop's own events).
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
    virtual Status move(CGPoint screen) = 0;
    virtual Status release() = 0;
    // Fails for a character the keyboard cannot type.
    virtual Status type(std::string_view text) = 0;
    // True once the app has handled everything sent so far.
    virtual bool delivered() const = 0;
};

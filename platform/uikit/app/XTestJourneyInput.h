#pragma once
// XTestJourneyInput: a journey's finger and keys as real X input, through
// the XTest extension of the X server the desktop window is on (Xvfb in
// CI): the pointer moves to the point and the left button goes down and
// up, and text is typed key by key (with Shift where the keyboard map
// puts a character there). The window then gets them as any user's
// mouse and keyboard, so the app's own input path (SDL events to touches
// and keys) is what a journey plays through. A move or release given a
// spacing is held back by the server itself (XTest's delay), so a swipe
// sent at once is played at a hand's pace whatever the app is doing, and
// its events carry the server's times of that pace.
//
//   auto input = XTestJourneyInput::make({ .windowOrigin = origin, .scale = 1, .handled = counter });
//   if (input) player->setInput(*input);
//
// libX11 and libXtst are looked up when asked for (nothing links against
// them); make() fails, saying why, without them, without a display or
// without the extension. delivered() compares the buttons and characters
// (a return counts as one) sent with the count `handled` reports.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/foundation/NSError.h"
#include "platform/uikit/testing/UIJourneyInput.h"

class XTestJourneyInput : public UIJourneyInput {
public:
    struct Options {
        // The window's top-left corner on the X screen, in pixels.
        std::function<CGPoint()> windowOrigin;
        // Window pixels per point.
        double scale { 1 };
        // Left button presses and releases, characters and returns the window has handled.
        std::function<std::uint64_t()> handled;
        // Where a screen point shows in the window, in points (a turned
        // screen shows turned); none: where it is.
        std::function<CGPoint(CGPoint)> windowPoint;
    };
    static Result<std::shared_ptr<XTestJourneyInput>> make(Options options);
    ~XTestJourneyInput() override;

    Status press(CGPoint screen) override;
    Status move(CGPoint screen, double after) override;
    Status release(double after) override;
    Status type(std::string_view text) override;
    bool delivered() const override;

    struct Library;
    XTestJourneyInput(Options options, void* display);

private:
    Status movePointer(CGPoint screen, double after);
    Status key(unsigned long keysym);
    void flush();

    Options m_options;
    void* m_display { nullptr };
    std::uint64_t m_sent { 0 };
    // Paced moves are on their way: flushes only write.
    bool m_paced { false };
};

#pragma once
// The clock texts of the time lines ("08:30") as pictures of their eleven
// characters, set once on the main thread and then drawn from any thread:
// text layout is main-thread only, pictures are not, and the drawing runs
// on a display layer's queue.

#include <array>
#include <memory>
#include <string_view>

#include "platform/uikit/geometry/CGRect.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/text/NSAttributedString.h"

class CGContext;

class JVTimeLineLabelAtlas {
public:
    // Main thread.
    JVTimeLineLabelAtlas(const NSTextAttributes& attributes, double scale);

    // Any thread. Digits and ':' only; other characters take no room.
    CGSize sizeOfText(std::string_view text) const;
    void drawText(CGContext& context, std::string_view text, CGPoint topLeft) const;

private:
    static int slot(char c);
    std::array<UIImagePtr, 11> m_glyphs;
    std::array<CGSize, 11> m_sizes {};
};

/*
 * Draws clock texts by placing ready-made pictures of single characters side by side. The
 * constructor renders the pictures and records their sizes; sizeOfText and drawText both look them
 * up through slot() and advance by the same widths, so a text takes the width it was measured
 * with.
 */
#include "uikit/camera/timeline/JVTimeLineLabelAtlas.h"

#include <algorithm>
#include <cmath>

#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/text/TextLayout.h"

JVTimeLineLabelAtlas::JVTimeLineLabelAtlas(const NSTextAttributes& attributes, double scale)
{
    static constexpr std::string_view kChars = "0123456789:";
    for (std::size_t i = 0; i < kChars.size(); ++i) {
        TextLayout layout(NSAttributedString(std::string(1, kChars[i]), attributes), {});
        CGSize size = layout.size();
        // Stored before the bitmap is tried, so a character without a picture still takes its
        // room.
        m_sizes[i] = size;
        auto context = CGContext::bitmap({ std::ceil(size.width), std::ceil(size.height) }, scale);
        if (!context)
            continue;
        layout.draw(*context, CGRect::make(0, 0, std::ceil(size.width), std::ceil(size.height)));
        m_glyphs[i] = CGContext::imageByFinishing(std::move(context));
    }
}

int JVTimeLineLabelAtlas::slot(char c)
{
    // The numbers must match the order of kChars: '7' gives 7 and ':' gives 10.
    if (c >= '0' && c <= '9')
        return c - '0';
    return c == ':' ? 10 : -1;
}

CGSize JVTimeLineLabelAtlas::sizeOfText(std::string_view text) const
{
    CGSize out {};
    for (char c : text) {
        int i = slot(c);
        if (i < 0)
            continue;
        out.width += m_sizes[std::size_t(i)].width;
        out.height = std::max(out.height, m_sizes[std::size_t(i)].height);
    }
    return out;
}

void JVTimeLineLabelAtlas::drawText(CGContext& context, std::string_view text, CGPoint topLeft) const
{
    double x = topLeft.x;
    for (char c : text) {
        int i = slot(c);
        if (i < 0)
            continue;
        const auto& glyph = m_glyphs[std::size_t(i)];
        CGSize size = m_sizes[std::size_t(i)];
        if (glyph)
            context.drawImage(CGRect::make(x, topLeft.y, std::ceil(size.width), std::ceil(size.height)), *glyph);
        // Advances by the unrounded width, though the picture is rounded up, so the rounding does
        // not add up along the text.
        x += size.width;
    }
}

/*
 * Lays out and draws text through three lazily filled caches: one for measuring, one for drawing
 * and one for the shadow. Setters change a property and call lookChanged, which empties all three
 * and asks for a redraw, or textChanged, which also invalidates the intrinsic size. Drawing runs
 * from drawRect through textRectForBounds, which measures and centres, to drawTextInRect, which
 * picks the font and paints the shadow before the text.
 */
#include "platform/uikit/controls/UILabel.h"

#include <algorithm>
#include <cmath>

#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/text/TextLayout.h"
#include "platform/uikit/view/UIScreen.h"

JV_REGISTER_CLASS(UILabel);

namespace {

// Sizes round up to whole pixels so text is never cut by a hair.
double ceilToPixel(double v)
{
    double s = UIScreen::mainScreen()->scale();
    // At scale 2, a width of 10.2 is 20.4 pixels, rounds to 21 and gives 10.5 points. The small
    // subtraction keeps floating-point noise just above a whole pixel from adding another one.
    return std::ceil(v * s - 1e-6) / s;
}

} // namespace

UILabel::UILabel() : m_font(UIFont::systemFontOfSize(17)), m_textColor(UIColor::labelColor())
{
    setUserInteractionEnabled(false);
    setOpaque(false);
}

UILabel::UILabel(const CGRect& frame) : UILabel() { setFrame(frame); }

// For changes that can alter the measured size; changes of colour, alignment or shadow call
// lookChanged alone.
void UILabel::textChanged()
{
    lookChanged();
    invalidateIntrinsicContentSize();
}

void UILabel::lookChanged()
{
    // The caches are keyed by width only, so any setter that affects layout or colour must come
    // through here or a stale layout would be drawn.
    m_measured = {};
    m_drawn = {};
    m_shadowDrawn = {};
    setNeedsDisplay();
}

void UILabel::setShadowColor(UIColorPtr color)
{
    m_shadowColor = std::move(color);
    lookChanged();
}

void UILabel::setShadowOffset(CGSize offset)
{
    m_shadowOffset = offset;
    lookChanged();
}

const TextLayout& UILabel::shadowLayoutFor(double width, const UIFontPtr& font) const
{
    if (!m_shadowDrawn.layout || m_shadowDrawn.width != width) {
        // Every run in the shadow's colour, with no background of its own.
        NSAttributedString text = effectiveText(font);
        // The copy is recoloured while the loop walks the runs of the untouched original.
        NSAttributedString shadow = text;
        for (const auto& run : text.runs()) {
            NSTextAttributes look = run.attributes;
            look.foregroundColor = m_shadowColor;
            look.backgroundColor = nullptr;
            if (look.strokeColor)
                look.strokeColor = m_shadowColor;
            shadow.setAttributes(look, run.range);
        }
        m_shadowDrawn.layout = std::make_unique<TextLayout>(shadow,
            TextLayout::Options { .maxWidth = width, .numberOfLines = m_lines, .lineBreakMode = m_lineBreakMode,
                .alignment = m_alignment, .font = font, .color = m_shadowColor });
        m_shadowDrawn.width = width;
    }
    return *m_shadowDrawn.layout;
}

// The returned reference points into the slot and lasts until that slot is rebuilt or cleared.
// Measuring and drawing use separate slots because they may need different widths and fonts, and
// sharing one would make them evict each other.
const TextLayout& UILabel::layoutFor(CachedLayout& slot, double width, const UIFontPtr& font) const
{
    if (!slot.layout || slot.width != width) {
        slot.layout = std::make_unique<TextLayout>(effectiveText(font),
            TextLayout::Options { .maxWidth = width, .numberOfLines = m_lines, .lineBreakMode = m_lineBreakMode,
                .alignment = m_alignment, .font = font, .color = m_enabled ? m_textColor : UIColor::grayColor() });
        slot.width = width;
    }
    return *slot.layout;
}

UIFontPtr UILabel::fittedFont(double width) const
{
    // Shrinking applies to exactly one line; wrapped text and unknown widths keep the label's
    // font.
    if (!m_adjustsFontSize || m_lines != 1 || width <= 0 || m_text.empty())
        return m_font;
    double natural = measure(0).width;
    if (natural <= width)
        return m_font;
    // With a 17 point font, a natural width of 200 and 100 available, the ratio is 0.5 and the
    // font becomes 8.5 points. A minimum scale of 0.75 stops it at 12.75, and the text is then
    // still too wide for the line.
    double scale = std::max(m_minimumScale, width / natural);
    return scale < 1 ? m_font->fontWithSize(m_font->pointSize() * scale) : m_font;
}

void UILabel::setAdjustsFontSizeToFitWidth(bool on)
{
    m_adjustsFontSize = on;
    lookChanged();
}

void UILabel::setMinimumScaleFactor(double scale)
{
    m_minimumScale = std::clamp(scale, 0.0, 1.0);
    lookChanged();
}

void UILabel::setText(std::string text)
{
    // The same plain text again draws nothing new: a still screen stays still.
    if (!m_attributed && text == m_text)
        return;
    m_attributed.reset();
    m_text = std::move(text);
    textChanged();
}

NSAttributedString UILabel::attributedText() const
{
    if (m_attributed)
        return *m_attributed;
    return NSAttributedString(m_text, { .font = m_font, .foregroundColor = m_textColor });
}

void UILabel::setAttributedText(const NSAttributedString& text)
{
    m_attributed = text;
    // The plain copy is kept in step because the empty checks in measure, fittedFont and
    // drawTextInRect look at m_text alone.
    m_text = text.string();
    textChanged();
}

void UILabel::setFont(UIFontPtr font)
{
    // A null font falls back to the constructor's default, so m_font can be used without a check
    // elsewhere.
    m_font = font ? std::move(font) : UIFont::systemFontOfSize(17);
    textChanged();
}

void UILabel::setTextColor(UIColorPtr color)
{
    m_textColor = color ? std::move(color) : UIColor::labelColor();
    lookChanged();
}

void UILabel::setTextAlignment(NSTextAlignment a)
{
    m_alignment = a;
    lookChanged();
}

void UILabel::setNumberOfLines(int lines)
{
    // Negative counts become 0. Any value other than 1 is measured against a width instead of at
    // its natural width.
    m_lines = std::max(0, lines);
    textChanged();
}

void UILabel::setLineBreakMode(NSLineBreakMode m)
{
    m_lineBreakMode = m;
    textChanged();
}

void UILabel::setPreferredMaxLayoutWidth(double w)
{
    m_preferredMaxWidth = std::max(0.0, w);
    textChanged();
}

void UILabel::setEnabled(bool enabled)
{
    m_enabled = enabled;
    lookChanged();
}

NSAttributedString UILabel::effectiveText(const UIFontPtr& font) const
{
    NSTextAttributes base { .font = font, .foregroundColor = m_enabled ? m_textColor : UIColor::grayColor() };
    if (!m_attributed)
        return NSAttributedString(m_text, base);
    // The base attributes cover the whole string first, then each run is laid over them, so a run
    // overrides only what it sets itself.
    NSAttributedString out(m_attributed->string(), base);
    for (const auto& run : m_attributed->runs())
        out.addAttributes(run.attributes, run.range);
    return out;
}

CGSize UILabel::measure(double width) const
{
    // Empty text takes no space at all, not even the height of one line.
    if (m_text.empty())
        return {};
    CGSize s = layoutFor(m_measured, width, m_font).size();
    return { ceilToPixel(s.width), ceilToPixel(s.height) };
}

CGSize UILabel::intrinsicContentSize() const
{
    double width = 0;
    if (m_lines != 1) {
        if (m_preferredMaxWidth > 0)
            width = m_preferredMaxWidth;
        else if (bounds().size.width > 0 && !translatesAutoresizingMaskIntoConstraints())
            width = bounds().size.width;
    }
    return measure(width);
}

CGSize UILabel::sizeThatFits(CGSize size) const { return measure(m_lines == 1 ? 0 : size.width); }

CGRect UILabel::textRectForBounds(const CGRect& b, int lines) const
{
    (void)lines;
    CGSize used = measure(m_lines == 1 ? 0 : b.size.width);
    // Text 20 high in bounds 40 high starts 10 points down. Text taller than the bounds is held to
    // their height and starts at the top.
    double h = std::min(used.height, b.size.height);
    return CGRect::make(b.origin.x, b.origin.y + (b.size.height - h) / 2, b.size.width, h);
}

void UILabel::drawTextInRect(const CGRect& rect)
{
    auto* ctx = UIGraphicsGetCurrentContext();
    if (!ctx || m_text.empty())
        return;
    UIFontPtr font = fittedFont(rect.size.width);
    // This reference stays valid through the shadow call below, which fills a slot of its own.
    const TextLayout& layout = layoutFor(m_drawn, rect.size.width, font);
    CGRect at = rect;
    // A smaller font stays centred where the label's would have been.
    if (font != m_font && layout.size().height < rect.size.height)
        at = CGRect::make(rect.origin.x, rect.origin.y + (rect.size.height - layout.size().height) / 2, rect.size.width,
            layout.size().height);
    ctx->saveGState();
    // The clip is to the whole bounds, not the text rect, so an offset shadow can show in the
    // space around the text. The saved state is restored afterwards so the clip does not leak into
    // later drawing.
    ctx->clipToRect(bounds());
    if (m_shadowColor)
        shadowLayoutFor(rect.size.width, font).draw(*ctx, at.offsetBy(m_shadowOffset.width, m_shadowOffset.height));
    layout.draw(*ctx, at);
    ctx->restoreGState();
}

void UILabel::drawRect(const CGRect& rect)
{
    (void)rect;
    drawTextInRect(textRectForBounds(bounds(), m_lines));
}

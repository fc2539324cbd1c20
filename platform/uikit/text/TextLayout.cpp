/*
 * Lays out attributed text with pango, measures it, finds characters and boxes in it, and draws it
 * through cairo. The constructor turns the runs into pango attributes once, while configure sets
 * width, wrapping, line limit and alignment and can be run again. Drawing configures the shared
 * layout for the target rectangle and puts it back to maxWidth afterwards, so that measuring
 * answers as before. Pango counts in bytes and in units of 1/PANGO_SCALE, so positions are
 * converted on the way in and out.
 */
#include "platform/uikit/text/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/graphics/FontRegistry.h"
#include "platform/uikit/graphics/FontWorkUnwatched.h"

namespace {

// Maps 0..1 to pango's 16-bit colour range, clamping first so that out-of-range values don't wrap:
// 0.5 gives 32768 and 1.2 gives 65535.
guint16 channel(double v) { return guint16(std::lround(std::clamp(v, 0.0, 1.0) * 65535)); }

bool truncates(NSLineBreakMode m)
{
    return m == NSLineBreakMode::ByTruncatingHead || m == NSLineBreakMode::ByTruncatingTail || m == NSLineBreakMode::ByTruncatingMiddle;
}

PangoEllipsizeMode ellipsis(NSLineBreakMode m)
{
    switch (m) {
    case NSLineBreakMode::ByTruncatingHead: return PANGO_ELLIPSIZE_START;
    case NSLineBreakMode::ByTruncatingMiddle: return PANGO_ELLIPSIZE_MIDDLE;
    case NSLineBreakMode::ByTruncatingTail: return PANGO_ELLIPSIZE_END;
    default: return PANGO_ELLIPSIZE_NONE;
    }
}

// Start and end are byte offsets, with the end excluded. The list takes ownership of the
// attribute, so callers must not free it.
void insert(PangoAttrList* list, PangoAttribute* a, std::size_t start, std::size_t end)
{
    a->start_index = guint(start);
    a->end_index = guint(end);
    pango_attr_list_insert(list, a);
}

} // namespace

TextLayout::TextLayout(const NSAttributedString& text, const Options& options) : m_text(text), m_options(options)
{
    m_layout = pango_layout_new(FontRegistry::shared().context());
    pango_layout_set_text(m_layout, m_text.string().data(), int(m_text.string().size()));
    UIFontPtr font = m_options.font ? m_options.font : UIFont::systemFontOfSize(17);
    pango_layout_set_font_description(m_layout, font->pangoDescription());

    PangoAttrList* list = pango_attr_list_new();
    std::shared_ptr<NSParagraphStyle> style;
    for (const auto& run : m_text.runs()) {
        // Runs count UTF-16 units and pango counts bytes: in "é!" the run {1, 1} becomes bytes 2
        // to 3.
        std::size_t a = m_text.byteOffset(run.range.location), b = m_text.byteOffset(run.range.end());
        const auto& at = run.attributes;
        if (at.font)
            insert(list, pango_attr_font_desc_new(at.font->pangoDescription()), a, b);
        if (at.foregroundColor) {
            const auto& c = *at.foregroundColor;
            insert(list, pango_attr_foreground_new(channel(c.red()), channel(c.green()), channel(c.blue())), a, b);
            // Pango's renderer reads an alpha of 0 as unset, which would draw fully transparent
            // text in the inherited alpha. The least value, 1 of 65535, keeps it practically
            // invisible.
            insert(list, pango_attr_foreground_alpha_new(std::max<guint16>(1, channel(c.alpha()))), a, b);
        }
        if (at.backgroundColor) {
            const auto& c = *at.backgroundColor;
            insert(list, pango_attr_background_new(channel(c.red()), channel(c.green()), channel(c.blue())), a, b);
            insert(list, pango_attr_background_alpha_new(std::max<guint16>(1, channel(c.alpha()))), a, b);
        }
        if (at.kern)
            insert(list, pango_attr_letter_spacing_new(int(*at.kern * PANGO_SCALE)), a, b);
        if (at.underlineStyle && *at.underlineStyle)
            insert(list, pango_attr_underline_new(*at.underlineStyle > 1 ? PANGO_UNDERLINE_DOUBLE : PANGO_UNDERLINE_SINGLE), a, b);
        if (at.strikethroughStyle && *at.strikethroughStyle)
            insert(list, pango_attr_strikethrough_new(TRUE), a, b);
        if (at.baselineOffset)
            insert(list, pango_attr_rise_new(int(*at.baselineOffset * PANGO_SCALE)), a, b);
        // Spacing and indent belong to the whole pango layout, so the first run that has a
        // paragraph style decides for all the text.
        if (at.paragraphStyle && !style)
            style = at.paragraphStyle;
    }
    pango_layout_set_attributes(m_layout, list);
    // The layout holds its own reference to the list by now.
    pango_attr_list_unref(list);

    if (style) {
        pango_layout_set_spacing(m_layout, int(style->lineSpacing() * PANGO_SCALE));
        // An alignment given in the options wins over the paragraph style's.
        if (m_options.alignment == NSTextAlignment::Natural)
            m_options.alignment = style->alignment();
        if (style->firstLineHeadIndent() != 0)
            pango_layout_set_indent(m_layout, int(style->firstLineHeadIndent() * PANGO_SCALE));
    }
    // Comes last because it reads the alignment that the style may just have supplied.
    configure(m_options.maxWidth);
}

TextLayout::~TextLayout()
{
    if (m_layout)
        g_object_unref(m_layout);
}

// Applies the options for a given width; a width that is zero, negative or not finite means no
// wrapping. For example, width 100 with two lines and ByTruncatingTail sets 100 * PANGO_SCALE, an
// ellipsis at the end and height -2. It is const but changes the pango layout, so whoever passes
// another width has to restore maxWidth when done.
void TextLayout::configure(double width) const
{
    const bool limited = width > 0 && std::isfinite(width);
    const int lines = m_options.numberOfLines;
    const auto mode = m_options.lineBreakMode;
    pango_layout_set_width(m_layout, limited ? int(width * PANGO_SCALE) : -1);
    pango_layout_set_wrap(m_layout, mode == NSLineBreakMode::ByCharWrapping ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
    // Without a line limit, text wraps on and nothing is cut.
    pango_layout_set_ellipsize(m_layout, limited && lines > 0 && truncates(mode) ? ellipsis(mode) : PANGO_ELLIPSIZE_NONE);
    // A negative height is the number of lines an ellipsis allows.
    pango_layout_set_height(m_layout, lines > 0 ? -lines : -1);
    // Overrides the width set above. From then on pango has no width to align within, which is why
    // draw shifts such a line itself.
    if (lines == 1 && !truncates(mode))
        pango_layout_set_width(m_layout, -1); // one clipped line, never wrapped
    switch (m_options.alignment) {
    case NSTextAlignment::Center: pango_layout_set_alignment(m_layout, PANGO_ALIGN_CENTER); break;
    case NSTextAlignment::Right: pango_layout_set_alignment(m_layout, PANGO_ALIGN_RIGHT); break;
    default: pango_layout_set_alignment(m_layout, PANGO_ALIGN_LEFT); break;
    }
    pango_layout_set_justify(m_layout, m_options.alignment == NSTextAlignment::Justified);
}

// Modes that don't truncate get no ellipsis, so pango can lay out more lines than the limit; the
// cap counts those that show.
int TextLayout::lineCount() const
{
    FontWorkUnwatched unwatched;
    int n = pango_layout_get_line_count(m_layout);
    return m_options.numberOfLines > 0 ? std::min(n, m_options.numberOfLines) : n;
}

int TextLayout::unknownGlyphCount() const
{
    FontWorkUnwatched unwatched;
    return pango_layout_get_unknown_glyphs_count(m_layout);
}

CGSize TextLayout::size() const
{
    FontWorkUnwatched unwatched;
    // Pango gives even an empty text the height of a line; here it takes no space.
    if (m_text.string().empty())
        return {};
    PangoRectangle logical;
    pango_layout_get_extents(m_layout, nullptr, &logical);
    double width = double(logical.width) / PANGO_SCALE;
    double height = double(logical.height) / PANGO_SCALE;
    int total = pango_layout_get_line_count(m_layout);
    int shown = lineCount();
    if (shown < total) {
        // Only the lines that show count.
        PangoLayoutIter* it = pango_layout_get_iter(m_layout);
        double maxWidth = 0, bottom = 0;
        for (int i = 0; i < shown; ++i) {
            PangoRectangle line;
            pango_layout_iter_get_line_extents(it, nullptr, &line);
            int y0, y1;
            pango_layout_iter_get_line_yrange(it, &y0, &y1);
            maxWidth = std::max(maxWidth, double(line.width) / PANGO_SCALE);
            // The bottom of the last line shown becomes the height: with five lines laid out and a
            // limit of two, it is the lower edge of the second.
            bottom = double(y1) / PANGO_SCALE;
            if (!pango_layout_iter_next_line(it))
                break;
        }
        pango_layout_iter_free(it);
        width = maxWidth;
        height = bottom;
    }
    // Keeps the answer within the width asked for, even when a clipped line runs longer.
    if (m_options.maxWidth > 0 && std::isfinite(m_options.maxWidth))
        width = std::min(width, m_options.maxWidth);
    return { width, height };
}

std::optional<std::size_t> TextLayout::characterIndexAtPoint(CGPoint point) const
{
    FontWorkUnwatched unwatched;
    // The height covers only the lines that show, so a point on a cut-off line finds nothing.
    if (m_text.string().empty() || point.y < 0 || point.x < 0 || point.y >= size().height)
        return std::nullopt;
    int index = 0, trailing = 0;
    if (!pango_layout_xy_to_index(m_layout, int(point.x * PANGO_SCALE), int(point.y * PANGO_SCALE), &index, &trailing))
        return std::nullopt;
    // Pango answers a byte index, so the text before it is measured again in UTF-16 units. The
    // trailing flag is not used: either half of a character answers that character's index.
    return utf16Length(m_text.string().substr(0, std::size_t(index)));
}

void TextLayout::draw(CGContext& context, const CGRect& rect) const
{
    if (m_text.string().empty())
        return;
    // Align and wrap within the rectangle given.
    configure(rect.size.width);
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    bool clipped = false;
    {
        FontWorkUnwatched unwatched;
        // Must follow configure, since the number of lines depends on the rectangle's width.
        clipped = m_options.numberOfLines > 0 && lineCount() < pango_layout_get_line_count(m_layout);
    }
    if (clipped) {
        // Pango would draw the lines over the limit as well; the clip ends at the height of those
        // that count.
        cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, size().height);
        cairo_clip(cr);
    }
    UIColorPtr color = m_options.color ? m_options.color : UIColor::blackColor();
    cairo_set_source_rgba(cr, color->red(), color->green(), color->blue(), color->alpha() * context.alpha());
    double dx = 0;
    if (pango_layout_get_width(m_layout) < 0 && m_options.alignment != NSTextAlignment::Left
        && m_options.alignment != NSTextAlignment::Natural && m_options.alignment != NSTextAlignment::Justified) {
        // An unwrapped line aligns by hand: pango aligns only within a width.
        PangoRectangle logical;
        {
            FontWorkUnwatched unwatched;
            pango_layout_get_extents(m_layout, nullptr, &logical);
        }
        // Text 120 wide in a rectangle of 200 leaves 80: centred it moves by 40, right-aligned by
        // 80. Text wider than the rectangle gives a negative slack, so centred text overflows
        // evenly on both sides.
        double slack = rect.size.width - double(logical.width) / PANGO_SCALE;
        dx = m_options.alignment == NSTextAlignment::Center ? slack / 2 : slack;
    }
    const CGPoint origin { rect.origin.x + dx, rect.origin.y };
    UIFontPtr baseFont = m_options.font ? m_options.font : UIFont::systemFontOfSize(17);
    struct Stroke {
        std::vector<CGRect> boxes;
        double lineWidth;
        bool outlineOnly;
        UIColorPtr color;
    };
    std::vector<Stroke> strokes;
    for (const auto& run : m_text.runs()) {
        const auto& at = run.attributes;
        if (!at.strokeWidth || *at.strokeWidth == 0)
            continue;
        double size = (at.font ? at.font : baseFont)->pointSize();
        double lineWidth = std::fabs(*at.strokeWidth) * size / 100;
        // The boxes are widened by the line width, because a stroke reaches half its width beyond
        // the glyph's edge and would be cut off by the clip.
        strokes.push_back({ rangeBoxes(m_text.byteOffset(run.range.location), m_text.byteOffset(run.range.end()), origin,
                                lineWidth),
            lineWidth, *at.strokeWidth > 0,
            at.strokeColor ? at.strokeColor : at.foregroundColor ? at.foregroundColor : color });
    }
    // Text outlined alone (a positive width) is not filled.
    cairo_save(cr);
    bool hollow = false;
    for (const auto& stroke : strokes)
        if (stroke.outlineOnly) {
            if (!hollow) {
                // The whole current clip area goes into the path once, ahead of the boxes, so that
                // the boxes can become holes in it.
                double clipX1 = 0, clipY1 = 0, clipX2 = 0, clipY2 = 0;
                cairo_clip_extents(cr, &clipX1, &clipY1, &clipX2, &clipY2);
                cairo_rectangle(cr, clipX1, clipY1, clipX2 - clipX1, clipY2 - clipY1);
            }
            hollow = true;
            for (const auto& box : stroke.boxes)
                cairo_rectangle(cr, box.origin.x, box.origin.y, box.size.width, box.size.height);
        }
    if (hollow) {
        // Under the even-odd rule a point inside both the outer rectangle and one box is counted
        // twice and falls outside the clip. The fill below then skips the hollow runs and still
        // paints the rest.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(cr);
    }
    cairo_move_to(cr, origin.x, origin.y);
    {
        FontWorkUnwatched unwatched;
        pango_cairo_show_layout(cr, m_layout);
    }
    // Drops the clip with the holes; otherwise the outlines of hollow runs could not be drawn.
    cairo_restore(cr);
    // Outlines come after the fill so that they lie on top of it. The path is that of the entire
    // layout, and the clip to the run's boxes keeps the stroke off the other runs.
    for (const auto& stroke : strokes) {
        if (stroke.boxes.empty())
            continue;
        cairo_save(cr);
        for (const auto& box : stroke.boxes)
            cairo_rectangle(cr, box.origin.x, box.origin.y, box.size.width, box.size.height);
        cairo_clip(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, origin.x, origin.y);
        {
            FontWorkUnwatched unwatched;
            pango_cairo_layout_path(cr, m_layout);
        }
        const auto& c = *stroke.color;
        cairo_set_source_rgba(cr, c.red(), c.green(), c.blue(), c.alpha() * context.alpha());
        cairo_set_line_width(cr, stroke.lineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    cairo_restore(cr);
    // Later calls to size, lineCount and the box methods read this same layout, so it has to have
    // its maxWidth setup back.
    configure(m_options.maxWidth);
}

// Takes a range in UTF-16 units and answers boxes relative to the layout's top left corner, at
// least one for each line the range touches. Text of mixed direction can give several on one line.
std::vector<CGRect> TextLayout::boxesOfRange(NSRange range) const
{
    std::vector<CGRect> boxes;
    int start = int(m_text.byteOffset(range.location)), end = int(m_text.byteOffset(range.end()));
    FontWorkUnwatched unwatched;
    PangoLayoutIter* it = pango_layout_get_iter(m_layout);
    // The continue below jumps to the loop's condition, so a skipped line still moves the iterator
    // on.
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
        // A line outside the range would answer a box at its end.
        if (line->start_index >= end || line->start_index + line->length <= start)
            continue;
        int top = 0, bottom = 0;
        pango_layout_iter_get_line_yrange(it, &top, &bottom);
        int* ranges = nullptr;
        int count = 0;
        pango_layout_line_get_x_ranges(line, start, end, &ranges, &count);
        for (int i = 0; i < count; ++i) {
            // Pango returns pairs of left and right edges, so entries 2i and 2i + 1 belong
            // together. They are measured from the layout's left edge, not the line's.
            double x0 = double(ranges[2 * i]) / PANGO_SCALE, x1 = double(ranges[2 * i + 1]) / PANGO_SCALE;
            boxes.push_back(CGRect::make(x0, double(top) / PANGO_SCALE, x1 - x0, double(bottom - top) / PANGO_SCALE));
        }
        g_free(ranges);
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    return boxes;
}

std::vector<CGRect> TextLayout::rangeBoxes(std::size_t start, std::size_t end, CGPoint origin, double margin) const
{
    std::vector<CGRect> boxes;
    FontWorkUnwatched unwatched;
    PangoLayoutIter* it = pango_layout_get_iter(m_layout);
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
        int top = 0, bottom = 0;
        pango_layout_iter_get_line_yrange(it, &top, &bottom);
        int* ranges = nullptr;
        int count = 0;
        pango_layout_line_get_x_ranges(line, int(start), int(end), &ranges, &count);
        for (int i = 0; i < count; ++i) {
            double x0 = double(ranges[2 * i]) / PANGO_SCALE, x1 = double(ranges[2 * i + 1]) / PANGO_SCALE;
            boxes.push_back(CGRect::make(origin.x + x0 - margin, origin.y + double(top) / PANGO_SCALE - margin,
                x1 - x0 + 2 * margin, double(bottom - top) / PANGO_SCALE + 2 * margin));
        }
        // Pango allocates the array anew for each line and leaves it to the caller to free.
        g_free(ranges);
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    return boxes;
}

/*
 * Keeps UTF-8 text together with an ordered list of attribute runs measured in UTF-16 units. The
 * constructor lays one run over the text, and both attribute setters go through apply, which
 * splits the runs at the edges of the range. Every edit of runs ends in coalesce, which joins
 * neighbours that have become equal. Because pango wants bytes, byteOffset turns a run's positions
 * into offsets in the stored text.
 */
#include "platform/uikit/text/NSAttributedString.h"

#include <algorithm>

// Walks from lead byte to lead byte, whose top bits give the length of the sequence. Four-byte
// characters count two, as UTF-16 writes them as a surrogate pair: "aé😀" is 1 + 2 + 4 bytes and
// gives 1 + 1 + 2 = 4. A stray continuation byte counts as one unit, so the loop moves on through
// malformed text.
std::size_t utf16Length(const std::string& text)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        n += len == 4 ? 2 : 1;
        i += len;
    }
    return n;
}

// Merging can replace a field but not clear one; setAttributes is the way to drop what a run had.
NSTextAttributes NSTextAttributes::merged(const NSTextAttributes& o) const
{
    NSTextAttributes r = *this;
    if (o.font)
        r.font = o.font;
    if (o.foregroundColor)
        r.foregroundColor = o.foregroundColor;
    if (o.backgroundColor)
        r.backgroundColor = o.backgroundColor;
    // Tests whether a value is present, not what it is: a kern of 0 replaces a kern of 2.
    if (o.kern)
        r.kern = o.kern;
    if (o.paragraphStyle)
        r.paragraphStyle = o.paragraphStyle;
    if (o.underlineStyle)
        r.underlineStyle = o.underlineStyle;
    if (o.strikethroughStyle)
        r.strikethroughStyle = o.strikethroughStyle;
    if (o.baselineOffset)
        r.baselineOffset = o.baselineOffset;
    if (o.strokeWidth)
        r.strokeWidth = o.strokeWidth;
    if (o.strokeColor)
        r.strokeColor = o.strokeColor;
    if (o.link)
        r.link = o.link;
    return r;
}

// Fonts and paragraph styles compare by content, so runs holding different objects with equal
// settings can still be joined by coalesce. An unset one equals only another unset one.
bool NSTextAttributes::operator==(const NSTextAttributes& o) const
{
    auto sameFont = (!font && !o.font) || (font && o.font && font->isEqual(*o.font));
    auto sameStyle = (!paragraphStyle && !o.paragraphStyle) || (paragraphStyle && o.paragraphStyle && *paragraphStyle == *o.paragraphStyle);
    return sameFont && sameStyle && UIColorEqual(foregroundColor, o.foregroundColor) && UIColorEqual(backgroundColor, o.backgroundColor)
        && kern == o.kern && underlineStyle == o.underlineStyle && strikethroughStyle == o.strikethroughStyle
        && baselineOffset == o.baselineOffset && strokeWidth == o.strokeWidth
        && UIColorEqual(strokeColor, o.strokeColor) && link == o.link;
}

// The length is read from m_text after the move, so m_text must stay declared before m_length.
// Empty text gets no run, and its attributes are dropped.
NSAttributedString::NSAttributedString(std::string text, const NSTextAttributes& attributes)
    : m_text(std::move(text)), m_length(utf16Length(m_text))
{
    if (m_length > 0)
        m_runs.push_back({ { 0, m_length }, attributes });
}

// An index at or past the length lies in no run and answers empty attributes.
NSTextAttributes NSAttributedString::attributesAtIndex(std::size_t index) const
{
    for (const auto& r : m_runs)
        if (index >= r.range.location && index < r.range.end())
            return r.attributes;
    return {};
}

void NSAttributedString::apply(const NSTextAttributes& attributes, NSRange range, bool replace)
{
    // The range is clamped to the text: with length 10, {8, 5} covers 8 to 10, and {12, 1} becomes
    // empty and changes nothing.
    std::size_t start = std::min(range.location, m_length), end = std::min(range.end(), m_length);
    if (start >= end)
        return;
    std::vector<Run> out;
    for (const auto& r : m_runs) {
        std::size_t a = r.range.location, b = r.range.end();
        if (b <= start || a >= end) {
            out.push_back(r);
            continue;
        }
        // A run that crosses an edge is cut into up to three pieces, and only the middle one
        // changes: {3, 4} on a single run of 10 gives {0, 3}, {3, 4} and {7, 3}.
        if (a < start)
            out.push_back({ { a, start - a }, r.attributes });
        std::size_t ia = std::max(a, start), ib = std::min(b, end);
        out.push_back({ { ia, ib - ia }, replace ? attributes : r.attributes.merged(attributes) });
        if (b > end)
            out.push_back({ { end, b - end }, r.attributes });
    }
    m_runs = std::move(out);
    coalesce();
}

// Equality compares runs pairwise, so leftover splits would make two strings that look the same
// unequal.
void NSAttributedString::coalesce()
{
    std::vector<Run> out;
    for (auto& r : m_runs) {
        if (!out.empty() && out.back().range.end() == r.range.location && out.back().attributes == r.attributes)
            out.back().range.length += r.range.length;
        else
            out.push_back(r);
    }
    m_runs = std::move(out);
}

void NSAttributedString::addAttributes(const NSTextAttributes& attributes, NSRange range) { apply(attributes, range, false); }
void NSAttributedString::setAttributes(const NSTextAttributes& attributes, NSRange range) { apply(attributes, range, true); }

void NSAttributedString::appendAttributedString(const NSAttributedString& other)
{
    // Taken before m_length grows: appending a run {0, 3} to a text of length 5 must store it as
    // {5, 3}.
    std::size_t offset = m_length;
    m_text += other.m_text;
    m_length += other.m_length;
    for (auto r : other.m_runs) {
        r.range.location += offset;
        m_runs.push_back(r);
    }
    coalesce();
}

void NSAttributedString::appendString(const std::string& text, const NSTextAttributes& attributes)
{
    appendAttributedString(NSAttributedString(text, attributes));
}

// An index inside a surrogate pair answers the byte after the whole character: index 1 in "😀a"
// gives 4. The final clamp covers a sequence cut off at the end of the text.
std::size_t NSAttributedString::byteOffset(std::size_t utf16Index) const
{
    std::size_t units = 0, i = 0;
    while (i < m_text.size() && units < utf16Index) {
        unsigned char c = static_cast<unsigned char>(m_text[i]);
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        units += len == 4 ? 2 : 1;
        i += len;
    }
    return std::min(i, m_text.size());
}

bool NSAttributedString::operator==(const NSAttributedString& o) const
{
    if (m_text != o.m_text || m_runs.size() != o.m_runs.size())
        return false;
    for (std::size_t i = 0; i < m_runs.size(); ++i)
        if (m_runs[i].range != o.m_runs[i].range || !(m_runs[i].attributes == o.m_runs[i].attributes))
            return false;
    return true;
}

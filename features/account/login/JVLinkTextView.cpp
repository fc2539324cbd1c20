/*
 * Holds the attributed text, its link ranges, the font and the colours as pending state, and
 * writes them into the base text view in one step. The text, attribute and colour setters end in
 * refreshLater, which raises the flag; layoutSubviews and sizeThatFits both reach
 * applyPendingChanges, which lowers it. A tap runs the other way: point to character index, index
 * to link range, range to value, value to the block. Set the text before its links, because a link
 * is placed by searching the current text and setFullText drops the earlier ones.
 */
#include "features/account/login/JVLinkTextView.h"

#include "platform/uikit/gestures/UITapGestureRecognizer.h"

JV_REGISTER_CLASS(JVLinkTextView);

JVLinkTextView::JVLinkTextView(const CGRect& frame)
    : JVReadOnlyTextView(frame)
{
    // The recogniser lives as long as this view and is only run by it.
    auto tap = std::make_shared<UITapGestureRecognizer>([self = this](UIGestureRecognizer& recognizer) {
        if (recognizer.state() != UIGestureRecognizerState::Ended)
            return;
        auto link = self->linkAtPoint(recognizer.locationInView(self));
        if (link && self->m_tappedBlock)
            self->m_tappedBlock(*link);
    });
    addGestureRecognizer(tap);
    disableLongPress();
}

void JVLinkTextView::setFullText(const std::string& text, UIFontPtr font, UIColorPtr colour,
    const std::optional<NSTextAttributes>& attributes)
{
    m_attStr = NSAttributedString(text, attributes.value_or(NSTextAttributes {}));
    m_links.clear();
    m_fullTextFont = std::move(font);
    m_fullTextColor = std::move(colour);
    refreshLater();
}

// Turns byte offsets, which std::string counts, into the UTF-16 units an NSRange counts. In "é
// terms" the part "terms" starts at byte 3 but at unit 2, so the range is { 2, 5 }.
std::optional<NSRange> JVLinkTextView::firstRangeOf(const std::string& part) const
{
    if (part.empty())
        return std::nullopt;
    auto at = m_attStr.string().find(part);
    if (at == std::string::npos)
        return std::nullopt;
    return NSRange { utf16Length(m_attStr.string().substr(0, at)), utf16Length(part) };
}

void JVLinkTextView::addLinkAtSubString(const std::string& part, const std::string& link,
    const std::optional<NSTextAttributes>& otherAttributes)
{
    auto range = firstRangeOf(part);
    if (!range)
        return;
    NSTextAttributes attributes { .underlineStyle = 1 };
    if (otherAttributes)
        attributes = attributes.merged(*otherAttributes);
    // A second link on the same range replaces the first. Ranges that merely overlap both stay,
    // and linkAtPoint then answers with the one added earlier.
    std::erase_if(m_links, [&](const Link& l) { return l.range == *range; });
    m_links.push_back({ *range, link });
    addAttributes(attributes, part);
}

void JVLinkTextView::addAttributes(const NSTextAttributes& attributes, const std::string& part)
{
    auto range = firstRangeOf(part);
    if (!range)
        return;
    m_attStr.addAttributes(attributes, *range);
    refreshLater();
}

void JVLinkTextView::setLinkTextColor(UIColorPtr colour)
{
    m_linkTextColor = std::move(colour);
    refreshLater();
}

void JVLinkTextView::refreshLater()
{
    m_needRefresh = true;
    setNeedsLayout();
    invalidateIntrinsicContentSize();
}

CGSize JVLinkTextView::intrinsicContentSize() const
{
    // Placed by constraints, the text wraps at the width they gave it, as a
    // label of many lines does.
    double width = bounds().size.width > 0 && !translatesAutoresizingMaskIntoConstraints() ? bounds().size.width : 0;
    return sizeThatFits(CGSize { width, 0 });
}

void JVLinkTextView::layoutSubviews()
{
    JVReadOnlyTextView::layoutSubviews();
    applyPendingChanges();
}

CGSize JVLinkTextView::sizeThatFits(CGSize size) const
{
    // Applying early changes nothing that shows: the same text would be set
    // at the next layout.
    const_cast<JVLinkTextView*>(this)->applyPendingChanges();
    return JVReadOnlyTextView::sizeThatFits(size);
}

void JVLinkTextView::applyPendingChanges()
{
    if (!m_needRefresh)
        return;
    // The link colour goes on a copy, so m_attStr keeps what callers gave it and a later
    // setLinkTextColor starts from that again.
    NSAttributedString shown = m_attStr;
    if (m_linkTextColor)
        for (const auto& link : m_links)
            shown.addAttributes({ .foregroundColor = m_linkTextColor }, link.range);
    setAttributedText(shown);
    if (m_fullTextFont)
        setFont(m_fullTextFont);
    if (m_fullTextColor)
        setTextColor(m_fullTextColor);
    m_needRefresh = false;
}

std::optional<std::string> JVLinkTextView::linkAtPoint(CGPoint point) const
{
    auto index = characterIndexAtPoint(point);
    if (!index)
        return std::nullopt;
    // The end is exclusive: "terms" in "Read the terms" is { 9, 5 }, so indexes 9 to 13 hit and 14
    // misses.
    for (const auto& link : m_links)
        if (*index >= link.range.location && *index < link.range.end())
            return link.value;
    return std::nullopt;
}

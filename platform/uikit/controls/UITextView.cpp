/*
 * Runs a multi-line text view that edits, measures, hit-tests and draws its text. The text is kept
 * as a plain string, with an attributed copy beside it once one has been set, and the two must
 * spell the same characters. Typing and deleting act at the end of the text and pass through
 * replace, where the delegate may refuse. Measuring, drawing, hit-testing and finding links each
 * build a fresh layout from attributedText, and they agree with one another as long as they use
 * the same insets and options.
 */
#include "platform/uikit/controls/UITextView.h"

#include <cmath>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/text/TextLayout.h"

JV_REGISTER_CLASS(UITextView);

UITextView::UITextView() : m_font(UIFont::systemFontOfSize(12)), m_textColor(UIColor::labelColor())
{
    setOpaque(false);
    setClipsToBounds(true);
    // Typed text starts with the view's own font and colour; setFont and setTextColor keep these
    // attributes in step afterwards.
    m_typing = { .font = m_font, .foregroundColor = m_textColor };
}

UITextView::UITextView(const CGRect& frame) : UITextView() { setFrame(frame); }

void UITextView::setText(std::string text)
{
    // Dropping the attributed copy makes attributedText build its result from the plain string,
    // font and colour again. Left in place, it would go on drawing the old text.
    m_attributed.reset();
    m_text = std::move(text);
    setNeedsDisplay();
}

NSAttributedString UITextView::attributedText() const
{
    if (m_attributed)
        return *m_attributed;
    return NSAttributedString(m_text, { .font = m_font, .foregroundColor = m_textColor });
}

void UITextView::setAttributedText(const NSAttributedString& text)
{
    m_attributed = text;
    m_text = text.string();
    setNeedsDisplay();
}

void UITextView::setFont(UIFontPtr font)
{
    m_font = font ? std::move(font) : UIFont::systemFontOfSize(12);
    m_typing.font = m_font;
    setNeedsDisplay();
}

void UITextView::setTextColor(UIColorPtr color)
{
    m_textColor = color ? std::move(color) : UIColor::labelColor();
    m_typing.foregroundColor = m_textColor;
    setNeedsDisplay();
}

void UITextView::setTextAlignment(NSTextAlignment a)
{
    m_alignment = a;
    setNeedsDisplay();
}

void UITextView::setContentInset(UIEdgeInsets i)
{
    m_contentInset = i;
    setNeedsDisplay();
}

bool UITextView::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    auto d = delegate();
    if (d)
        if (auto ok = d->textViewShouldBeginEditing(*this); ok && !*ok)
            return false;
    if (!UIView::becomeFirstResponder())
        return false;
    // Set once both the delegate and the base class have agreed, and before the delegate hears of
    // it, so that isEditing is true inside textViewDidBeginEditing.
    m_editing = true;
    if (d)
        d->textViewDidBeginEditing(*this);
    NSNotificationCenter::defaultCenter().post(UITextViewTextDidBeginEditingNotification, shared_from_this());
    return true;
}

bool UITextView::resignFirstResponder()
{
    if (!isFirstResponder())
        return true;
    auto d = delegate();
    if (d)
        if (auto ok = d->textViewShouldEndEditing(*this); ok && !*ok)
            return false;
    if (!UIView::resignFirstResponder())
        return false;
    m_editing = false;
    if (d)
        d->textViewDidEndEditing(*this);
    NSNotificationCenter::defaultCenter().post(UITextViewTextDidEndEditingNotification, shared_from_this());
    return true;
}

bool UITextView::replace(NSRange range, const std::string& with)
{
    auto d = delegate();
    if (d)
        if (auto ok = d->textView_shouldChangeTextInRange_replacementText(*this, range, with); ok && !*ok)
            return false;
    NSAttributedString current = attributedText();
    std::size_t a = current.byteOffset(range.location), b = current.byteOffset(range.end());
    // The edit is made on a copy because the rebuild below still cuts its pieces out of the old
    // m_text with the old offsets.
    std::string text = m_text;
    text.replace(a, b - a, with);
    if (m_attributed) {
        // Typed text takes the typing attributes; the rest keeps its runs.
        NSAttributedString rebuilt(m_text.substr(0, a));
        // Runs that begin before the edit are cut off at its start: a run { 0, 5 } with an edit at
        // 3 is applied as { 0, 3 }.
        for (const auto& run : m_attributed->runs())
            if (run.range.location < range.location)
                rebuilt.setAttributes(run.attributes, { run.range.location, std::min(run.range.end(), range.location) - run.range.location });
        rebuilt.appendString(with, m_typing);
        NSAttributedString tail(m_text.substr(b));
        rebuilt.appendAttributedString(tail);
        m_attributed = rebuilt;
    }
    // Stored before the delegate and the observers are told, so they read the new text.
    m_text = std::move(text);
    setNeedsDisplay();
    if (d)
        d->textViewDidChange(*this);
    NSNotificationCenter::defaultCenter().post(UITextViewTextDidChangeNotification, shared_from_this());
    return true;
}

void UITextView::insertText(const std::string& text)
{
    if (!m_editing)
        return;
    replace({ utf16Length(m_text), 0 }, text);
}

void UITextView::deleteBackward()
{
    if (!m_editing || m_text.empty())
        return;
    std::string copy = m_text;
    // The copy loses its last character to yield the UTF-16 range; m_text itself changes in
    // replace.
    replace(removeLastCharacter(copy), "");
}

bool UITextView::handleReturnKey()
{
    if (!m_editing)
        return false;
    // Goes the same way as typed text, so the delegate is asked about "\n" and can refuse it. The
    // key counts as handled either way.
    insertText("\n");
    return true;
}

void UITextView::touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event)
{
    // A touch that tries to start editing is kept here. One on a read-only view, or on a view
    // already being edited, goes on to the base class.
    if (m_editable && !m_editing)
        becomeFirstResponder();
    else
        UIView::touchesEnded(touches, event);
}

// With no content inset, a 200 by 100 view gives x 5, y 8, width 190 and height 84: the padding
// comes off both sides and the container inset off top and bottom.
CGRect UITextView::textRect() const
{
    CGRect r = bounds().inset(m_contentInset);
    double pad = m_container ? m_container->lineFragmentPadding : 0;
    return CGRect::make(r.minX() + m_containerInset.left + pad, r.minY() + m_containerInset.top,
        r.size.width - m_containerInset.left - m_containerInset.right - 2 * pad,
        r.size.height - m_containerInset.top - m_containerInset.bottom);
}

// Given a width, the text wraps inside it less the insets, and that same width is returned. At 200
// wide the lines get 190; text 30.2 high then gives 30.2 + 16, rounded up to 47. Without a width,
// the text's own width plus the insets is returned. The height passed in is not used.
CGSize UITextView::sizeThatFits(CGSize size) const
{
    double pad = m_container ? m_container->lineFragmentPadding : 0;
    double extraW = m_contentInset.left + m_contentInset.right + m_containerInset.left + m_containerInset.right + 2 * pad;
    double extraH = m_contentInset.top + m_contentInset.bottom + m_containerInset.top + m_containerInset.bottom;
    TextLayout layout(attributedText(), { .maxWidth = size.width > 0 ? size.width - extraW : 0, .font = m_font });
    CGSize used = layout.size();
    return { size.width > 0 ? size.width : used.width + extraW, std::ceil(used.height + extraH) };
}

std::optional<std::size_t> UITextView::characterIndexAtPoint(CGPoint point) const
{
    CGRect r = textRect();
    // Uses the same width, alignment and fonts as drawRect; if they differed, the index would not
    // match the character seen under the point. The point is then shifted from view to layout
    // coordinates.
    TextLayout layout(attributedText(), { .maxWidth = r.size.width, .alignment = m_alignment, .font = m_font, .color = m_textColor });
    return layout.characterIndexAtPoint({ point.x - r.origin.x, point.y - r.origin.y });
}

std::vector<UITextLinkSpan> UITextView::linkSpans() const
{
    std::vector<UITextLinkSpan> spans;
    NSAttributedString text = attributedText();
    CGRect r = textRect();
    std::optional<TextLayout> layout;
    for (const auto& run : text.runs()) {
        if (!run.attributes.link || run.range.length == 0)
            continue;
        // Laid out once, at the first link found, so text without links costs no layout.
        if (!layout)
            layout.emplace(text, TextLayout::Options { .maxWidth = r.size.width, .alignment = m_alignment, .font = m_font, .color = m_textColor });
        auto boxes = layout->boxesOfRange(run.range);
        if (boxes.empty())
            continue;
        // Runs count UTF-16 units while substr needs bytes. The box is moved by the text rect's
        // origin to land in the view's coordinates.
        std::size_t from = text.byteOffset(run.range.location), to = text.byteOffset(run.range.end());
        spans.push_back({ text.string().substr(from, to - from), *run.attributes.link,
            boxes.front().offsetBy(r.origin.x, r.origin.y) });
    }
    return spans;
}

void UITextView::drawRect(const CGRect&)
{
    auto* ctx = UIGraphicsGetCurrentContext();
    if (!ctx || m_text.empty())
        return;
    CGRect r = textRect();
    TextLayout layout(attributedText(), { .maxWidth = r.size.width, .alignment = m_alignment, .font = m_font, .color = m_textColor });
    layout.draw(*ctx, r);
}

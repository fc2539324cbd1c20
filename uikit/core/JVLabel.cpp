/*
 * Adds insets, line spacing and letter spacing to a label. Spacing changes and new text go through
 * the refresh flag, whose change to true rebuilds the attributed text at once; the insets shrink
 * the drawing rect and enlarge the reported sizes by the same amounts, so the text keeps its room.
 */
#include "uikit/core/JVLabel.h"

JV_REGISTER_CLASS(JVLabel);

JVLabel::JVLabel() = default;

JVLabel::JVLabel(const CGRect& frame) : UILabel(frame) {}

void JVLabel::setJv_edgeInsets(UIEdgeInsets insets)
{
    if (insets == m_edgeInsets)
        return;
    m_edgeInsets = insets;
    invalidateIntrinsicContentSize();
    if (!text().empty())
        setNeedsDisplay();
}

void JVLabel::setJv_lineSpace(double space)
{
    if (space != m_lineSpace)
        m_lineSpace = space;
    if (!text().empty())
        setJv_needRefreshParagraphStyle(true);
}

void JVLabel::setJv_wordSpace(double space)
{
    if (space != m_wordSpace)
        m_wordSpace = space;
    if (!text().empty())
        setJv_needRefreshParagraphStyle(true);
}

void JVLabel::setJv_paragraphStyle(std::shared_ptr<NSParagraphStyle> style)
{
    m_paragraphStyle = std::move(style);
    if (!text().empty())
        setJv_needRefreshParagraphStyle(true);
}

void JVLabel::setJv_needRefreshParagraphStyle(bool need)
{
    if (need == m_needRefresh)
        return;
    m_needRefresh = need;
    if (m_needRefresh)
        jv_updateParagraphStyle();
}

void JVLabel::setText(std::string text)
{
    UILabel::setText(std::move(text));
    // The base class has just stored plain text, so the spacing has to be put on again.
    if (m_paragraphStyle || m_lineSpace > 0 || m_wordSpace > 0)
        setJv_needRefreshParagraphStyle(true);
}

void JVLabel::jv_updateParagraphStyle()
{
    NSTextAttributes attributes;
    bool any = false;
    if (m_wordSpace > 0) {
        attributes.kern = m_wordSpace;
        any = true;
    }
    if (m_lineSpace > 0) {
        if (!m_paragraphStyle)
            m_paragraphStyle = std::make_shared<NSParagraphStyle>();
        // The line spacing setting overrides whatever spacing the held style had.
        m_paragraphStyle->setLineSpacing(m_lineSpace);
    }
    if (m_paragraphStyle) {
        attributes.paragraphStyle = m_paragraphStyle;
        any = true;
    }
    if (any && !text().empty())
        UILabel::setAttributedText(NSAttributedString(text(), attributes));
    // Lowered again so that the next request counts as a change; left true,
    // setJv_needRefreshParagraphStyle(true) would return early.
    m_needRefresh = false;
}

void JVLabel::drawTextInRect(const CGRect& rect) { UILabel::drawTextInRect(rect.inset(m_edgeInsets)); }

CGSize JVLabel::intrinsicContentSize() const
{
    // The base size covers the text alone. Text of 60 × 17 with insets of 16 on each side reports
    // 92 × 49.
    CGSize size = UILabel::intrinsicContentSize();
    return { size.width + m_edgeInsets.left + m_edgeInsets.right, size.height + m_edgeInsets.top + m_edgeInsets.bottom };
}

CGSize JVLabel::sizeThatFits(CGSize size) const
{
    CGSize fit = UILabel::sizeThatFits(size);
    return { fit.width + m_edgeInsets.left + m_edgeInsets.right, fit.height + m_edgeInsets.top + m_edgeInsets.bottom };
}

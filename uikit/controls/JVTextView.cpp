/*
 * Draws a placeholder in an empty text view and asks for a redraw when the text or its styling
 * changes. The placeholder is held as one attributed string, which setPlaceholder() builds from
 * plain text and the styling current at that moment. The overridden setters call the base class
 * and then mark the view dirty, other edits arrive through the text-did-change notification, and
 * drawRect() decides from the current text whether to draw. A shared_ptr must own the view before
 * it gets a superview, because the observer is registered then.
 */
#include "uikit/controls/JVTextView.h"

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/text/NSParagraphStyle.h"
#include "platform/uikit/text/TextLayout.h"

JV_REGISTER_CLASS(JVTextView);

JVTextView::JVTextView() = default;

JVTextView::JVTextView(const CGRect& frame) : UITextView(frame) {}

JVTextView::~JVTextView()
{
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

void JVTextView::didMoveToSuperview()
{
    UITextView::didMoveToSuperview();
    // The observer needs the shared owner, which exists only after construction.
    if (m_observing)
        return;
    // Stays set for the view's life, so later moves between superviews do not add a second
    // observer.
    m_observing = true;
    auto self = sharedFromThis<JVTextView>();
    // Held weakly, so the notification block does not keep the view alive.
    std::weak_ptr<JVTextView> weak = self;
    NSNotificationCenter::defaultCenter().addObserver(self, UITextViewTextDidChangeNotification, [weak](const NSNotification&) {
        if (auto s = weak.lock())
            s->textChanged();
    }, self);
}

void JVTextView::setPlaceholder(const std::string& placeholder)
{
    if (m_attributedPlaceholder && m_attributedPlaceholder->string() == placeholder)
        return;
    NSTextAttributes attributes;
    if (isFirstResponder() && typingAttributes().font) {
        attributes = typingAttributes();
    } else {
        attributes.font = font();
        attributes.foregroundColor = UIColor::colorWithRed(199 / 255.0, 199 / 255.0, 205 / 255.0, 1);
        // An attributed string carries its alignment in the paragraph style, so an alignment other
        // than left needs one.
        if (textAlignment() != NSTextAlignment::Left) {
            auto style = std::make_shared<NSParagraphStyle>();
            style->setAlignment(textAlignment());
            attributes.paragraphStyle = style;
        }
    }
    setAttributedPlaceholder(NSAttributedString(placeholder, attributes));
}

void JVTextView::setAttributedPlaceholder(std::optional<NSAttributedString> placeholder)
{
    if (placeholder == m_attributedPlaceholder)
        return;
    m_attributedPlaceholder = std::move(placeholder);
    setNeedsDisplay();
}

CGRect JVTextView::placeholderRectForBounds(const CGRect& bounds) const
{
    const UIEdgeInsets c = contentInset();
    CGRect r = CGRectMake(bounds.origin.x + c.left, bounds.origin.y + c.top, bounds.size.width - c.left - c.right,
        bounds.size.height - c.top - c.bottom);
    if (auto container = textContainer()) {
        const UIEdgeInsets t = textContainerInset();
        const double pad = container->lineFragmentPadding;
        r.origin.x += t.left + pad;
        r.origin.y += t.top;
        // Padding counts on both sides. With no content inset, a container inset of 8 at top and
        // bottom and a padding of 5, bounds of 343 × 120 give the rect (5, 8, 333, 104).
        r.size.width -= t.left + t.right + 2 * pad;
        r.size.height -= t.top + t.bottom;
    } else {
        r.origin.y += 8;
        if (c.left == 0)
            r.origin.x += 8;
    }
    return r;
}

void JVTextView::setText(std::string text) { UITextView::setText(std::move(text)); setNeedsDisplay(); }
void JVTextView::setAttributedText(const NSAttributedString& text) { UITextView::setAttributedText(text); setNeedsDisplay(); }
void JVTextView::insertText(const std::string& text) { UITextView::insertText(text); setNeedsDisplay(); }
void JVTextView::setFont(UIFontPtr font) { UITextView::setFont(std::move(font)); setNeedsDisplay(); }
void JVTextView::setTextAlignment(NSTextAlignment a) { UITextView::setTextAlignment(a); setNeedsDisplay(); }
void JVTextView::setContentInset(UIEdgeInsets inset) { UITextView::setContentInset(inset); setNeedsDisplay(); }

void JVTextView::layoutSubviews()
{
    UITextView::layoutSubviews();
    // A new size changes the width the placeholder wraps at, so it is drawn again while it shows.
    if (m_attributedPlaceholder && text().empty())
        setNeedsDisplay();
}

void JVTextView::drawRect(const CGRect& rect)
{
    UITextView::drawRect(rect);
    if (!text().empty() || !m_attributedPlaceholder)
        return;
    auto* ctx = UIGraphicsGetCurrentContext();
    if (!ctx)
        return;
    const CGRect area = placeholderRectForBounds(bounds());
    TextLayout layout(*m_attributedPlaceholder, { .maxWidth = area.size.width });
    layout.draw(*ctx, area);
}

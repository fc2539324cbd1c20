/*
 * Runs a one-line text field: it holds the text as UTF-8, edits it, lays out the side views and
 * clear button, and draws the result. Typed input goes through insertText or deleteBackward into
 * replace, which asks the delegate, changes the text, and then sends the event and the
 * notification. Ranges shown to the delegate count UTF-16 units, so they are turned into byte
 * offsets before the string is touched. Editing starts and ends in the first responder methods,
 * and the editing flag set there gates typing, selection and the clear button. A change to the
 * text or to that flag has to be followed by updateClearButton.
 */
#include "platform/uikit/controls/UITextField.h"

#include <cmath>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/text/TextLayout.h"

JV_REGISTER_CLASS(UITextField);

namespace {

// Shared by the button's own frame, the layout and the text rect. The width kept free of text is
// 19 + 2 * 6 = 31 points, so a change here moves all three together.
constexpr double kClearSize = 19, kClearGap = 6;

// The clear button: a grey disc with a white cross, drawn by the platform
// as its own chrome.
class UITextFieldClearButton : public UIControl {
    JV_CLASS(UITextFieldClearButton, UIControl)
public:
    UITextFieldClearButton()
    {
        // The disc leaves the corners of the square uncovered, so what lies behind must show
        // through.
        setOpaque(false);
        setFrame(CGRect::make(0, 0, kClearSize, kClearSize));
        setAccessibilityLabel("Clear text");
    }
    void drawRect(const CGRect&) override
    {
        auto* ctx = UIGraphicsGetCurrentContext();
        if (!ctx)
            return;
        CGRect b = bounds();
        ctx->saveGState();
        ctx->setFillColor(UIColor::colorWithHex(0xB3B3B8));
        ctx->fillEllipseInRect(b);
        // One centre value serves both axes, which relies on the button being square. At 19 points
        // the centre is 9.5 and the arm 3.42, so the cross runs from 6.08 to 12.92.
        double c = b.size.width / 2, arm = b.size.width * 0.18;
        ctx->setStrokeColor(UIColor::whiteColor());
        ctx->setLineWidth(1.6);
        ctx->setLineCap(CGLineCap::Round);
        ctx->beginPath();
        ctx->moveToPoint({ c - arm, c - arm });
        ctx->addLineToPoint({ c + arm, c + arm });
        ctx->moveToPoint({ c + arm, c - arm });
        ctx->addLineToPoint({ c - arm, c + arm });
        ctx->strokePath();
        ctx->restoreGState();
    }
};

} // namespace

JV_REGISTER_CLASS(UITextFieldClearButton);

// Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, then cuts there. For "a"
// followed by a four-byte emoji, i goes from 4 to 1, and the result is { 1, 2 }, because the emoji
// takes two UTF-16 units. Empty text gives an empty range.
NSRange removeLastCharacter(std::string& text)
{
    if (text.empty())
        return {};
    std::size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
        --i;
    // Both lengths are taken before the erase, while the last character is still in the string.
    std::size_t units = utf16Length(text.substr(i));
    std::size_t total = utf16Length(text);
    text.erase(i);
    return { total - units, units };
}

UITextField::UITextField() : m_font(UIFont::systemFontOfSize(17)), m_textColor(UIColor::labelColor()) { setOpaque(false); }

UITextField::UITextField(const CGRect& frame) : UITextField() { setFrame(frame); }

// A change made by the program: the delegate is not asked and no event or notification goes out.
// The selection is dropped because it stood for the whole of the old text.
void UITextField::setText(std::string text)
{
    m_text = std::move(text);
    m_allSelected = false;
    updateClearButton();
    setNeedsDisplay();
}

void UITextField::setClearButtonMode(UITextFieldViewMode mode)
{
    m_clearButtonMode = mode;
    if (mode != UITextFieldViewMode::Never && !m_clearButton) {
        m_clearButton = std::make_shared<UITextFieldClearButton>();
        // A field not held by a shared pointer still gets its button.
        std::weak_ptr<NSObject> weak = weak_from_this();
        // The field owns the button and the button owns this handler, so a strong pointer here
        // would form a cycle and keep the field alive for good.
        m_clearButton->addTarget([weak](UIControl&) {
            if (auto self = std::static_pointer_cast<UITextField>(weak.lock()))
                self->clearTapped();
        }, UIControlEventTouchUpInside);
        addSubview(m_clearButton);
    }
    updateClearButton();
}

// Works out visibility from the mode, the editing flag, the text and the enabled state. It does
// nothing until setClearButtonMode has made a button, so callers need not check for one.
void UITextField::updateClearButton()
{
    if (!m_clearButton)
        return;
    bool modeShows = m_clearButtonMode == UITextFieldViewMode::Always
        || (m_clearButtonMode == UITextFieldViewMode::WhileEditing && m_editing)
        || (m_clearButtonMode == UITextFieldViewMode::UnlessEditing && !m_editing);
    bool shown = modeShows && !m_text.empty() && isEnabled();
    // Most keystrokes leave the visibility as it was, and this return spares them a new layout.
    if (shown == clearButtonShown())
        return;
    m_clearButton->setHidden(!shown);
    setNeedsLayout();
    setNeedsDisplay();
}

// As an edit: the delegate may keep the text; otherwise it goes whole and
// the field says it changed.
void UITextField::clearTapped()
{
    if (m_text.empty())
        return;
    if (auto d = delegate())
        if (auto ok = d->textFieldShouldClear(*this); ok && !*ok)
            return;
    m_text.clear();
    m_allSelected = false;
    // Comes after the text is emptied, since the button hides on empty text, and before the event,
    // so handlers find the field in its final state.
    updateClearButton();
    setNeedsDisplay();
    sendActionsForControlEvents(UIControlEventEditingChanged);
    NSNotificationCenter::defaultCenter().post(UITextFieldTextDidChangeNotification, shared_from_this());
}

void UITextField::selectAll()
{
    // Keeps the rule that a selection exists only while editing and over text that is not empty.
    if (!m_editing || m_text.empty())
        return;
    m_allSelected = true;
    setNeedsDisplay();
}

void UITextField::setPlaceholder(std::string placeholder)
{
    m_placeholder = std::move(placeholder);
    // The attributed runs carry ranges into the old string, which would not fit the new one when
    // drawRect applies them.
    m_attributedPlaceholder.reset();
    setNeedsDisplay();
}

void UITextField::setAttributedPlaceholder(NSAttributedString placeholder)
{
    m_placeholder = placeholder.string();
    m_attributedPlaceholder = std::move(placeholder);
    setNeedsDisplay();
}

void UITextField::setFont(UIFontPtr font)
{
    // A null font falls back to the 17 point system font, so the height calculation can use m_font
    // without a check.
    m_font = font ? std::move(font) : UIFont::systemFontOfSize(17);
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void UITextField::setTextColor(UIColorPtr color)
{
    m_textColor = color ? std::move(color) : UIColor::labelColor();
    setNeedsDisplay();
}

void UITextField::setBorderStyle(UITextBorderStyle s)
{
    m_border = s;
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void UITextField::setLeftView(std::shared_ptr<UIView> v)
{
    // The old view has to leave the hierarchy before the pointer is replaced, or it would stay on
    // screen with the field no longer tracking it. Passing null just removes it.
    if (m_leftView)
        m_leftView->removeFromSuperview();
    m_leftView = std::move(v);
    if (m_leftView)
        addSubview(m_leftView);
    setNeedsLayout();
}

void UITextField::setRightView(std::shared_ptr<UIView> v)
{
    if (m_rightView)
        m_rightView->removeFromSuperview();
    m_rightView = std::move(v);
    if (m_rightView)
        addSubview(m_rightView);
    setNeedsLayout();
}

// Takes the border padding, the side views and the clear button off the width. With a rounded
// border, 200 points wide and the clear button showing, left is 7, right is 200 - 7 - 31 = 162 and
// the width is 155. When the extras need more than there is, the width stops at 0 instead of going
// negative.
CGRect UITextField::textRectForBounds(const CGRect& b) const
{
    double pad = m_border == UITextBorderStyle::None ? 0 : 7;
    double left = b.minX() + pad + (m_leftView ? m_leftView->frame().size.width : 0);
    double right = b.maxX() - pad - (m_rightView ? m_rightView->frame().size.width : 0);
    if (clearButtonShown())
        right -= kClearSize + 2 * kClearGap;
    return CGRect::make(left, b.minY(), std::max(0.0, right - left), b.size.height);
}

void UITextField::layoutSubviews()
{
    CGRect b = bounds();
    if (m_leftView) {
        CGSize s = m_leftView->frame().size;
        m_leftView->setFrame(CGRect::make(b.minX(), b.minY() + (b.size.height - s.height) / 2, s.width, s.height));
    }
    // The clear button sits left of the right view. In a 200 point field with a 30 point right
    // view, right becomes 170 and the button spans 145 to 164.
    double right = b.maxX();
    if (m_rightView) {
        CGSize s = m_rightView->frame().size;
        m_rightView->setFrame(CGRect::make(b.maxX() - s.width, b.minY() + (b.size.height - s.height) / 2, s.width, s.height));
        right -= s.width;
    }
    if (m_clearButton)
        m_clearButton->setFrame(
            CGRect::make(right - kClearGap - kClearSize, b.minY() + (b.size.height - kClearSize) / 2, kClearSize, kClearSize));
}

// The delegate can refuse before anything changes, and the base class can refuse after that; in
// both cases the field's own state is untouched. A field that already has focus returns true
// without repeating the callbacks.
bool UITextField::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    auto d = delegate();
    if (d)
        if (auto ok = d->textFieldShouldBeginEditing(*this); ok && !*ok)
            return false;
    if (!UIControl::becomeFirstResponder())
        return false;
    // Set ahead of updateClearButton, which reads it for the WhileEditing and UnlessEditing modes.
    // Clearing the text also comes first, so that neither the button nor the selection is worked
    // out from text about to go.
    m_editing = true;
    if (m_clearsOnBegin)
        m_text.clear();
    updateClearButton();
    m_allSelected = m_selectsAllOnBegin && !m_text.empty();
    if (d)
        d->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(UIControlEventEditingDidBegin);
    // shared_from_this requires the field to be owned by a shared_ptr by the time editing starts;
    // the same holds for the other notifications.
    NSNotificationCenter::defaultCenter().post(UITextFieldTextDidBeginEditingNotification, shared_from_this());
    setNeedsDisplay();
    return true;
}

bool UITextField::resignFirstResponder()
{
    if (!isFirstResponder())
        return true;
    auto d = delegate();
    if (d)
        if (auto ok = d->textFieldShouldEndEditing(*this); ok && !*ok)
            return false;
    if (!UIControl::resignFirstResponder())
        return false;
    // The flag and the selection are reset before the delegate and the handlers run, so isEditing
    // is already false when they hear of the end.
    m_editing = false;
    m_allSelected = false;
    updateClearButton();
    if (d)
        d->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(UIControlEventEditingDidEnd);
    NSNotificationCenter::defaultCenter().post(UITextFieldTextDidEndEditingNotification, shared_from_this());
    setNeedsDisplay();
    return true;
}

// The one path for typed and deleted text. It returns false, with nothing changed, when the
// delegate refuses; no answer counts as consent.
bool UITextField::replace(NSRange range, const std::string& with)
{
    if (auto d = delegate())
        if (auto ok = d->textField_shouldChangeCharactersInRange_replacementString(*this, range, with); ok && !*ok)
            return false;
    // The string is UTF-8 but the range counts UTF-16 units. In "aé" the range { 1, 1 } becomes
    // bytes 1 to 3, so two bytes are replaced. An empty range gives a == b, a plain insertion.
    NSAttributedString probe(m_text);
    std::size_t a = probe.byteOffset(range.location), b = probe.byteOffset(range.end());
    m_text.replace(a, b - a, with);
    updateClearButton();
    setNeedsDisplay();
    sendActionsForControlEvents(UIControlEventEditingChanged);
    NSNotificationCenter::defaultCenter().post(UITextFieldTextDidChangeNotification, shared_from_this());
    return true;
}

void UITextField::insertText(const std::string& text)
{
    if (!m_editing)
        return;
    // Recorded before replace, so the delegate can read the mode of this very change while
    // deciding on it.
    m_inputMode = UITextInputMode::forInsertedText(text);
    std::size_t end = utf16Length(m_text);
    if (m_allSelected) {
        // Refused by the delegate, the selection stays as it was.
        if (replace({ 0, end }, text))
            m_allSelected = false;
        return;
    }
    replace({ end, 0 }, text);
}

void UITextField::deleteBackward()
{
    if (!m_editing || m_text.empty())
        return;
    m_inputMode = UITextInputMode::forInsertedText("");
    if (m_allSelected) {
        if (replace({ 0, utf16Length(m_text) }, ""))
            m_allSelected = false;
        return;
    }
    // The character is removed from a copy just to learn its range; the real text changes in
    // replace, and only if the delegate agrees.
    std::string copy = m_text;
    NSRange last = removeLastCharacter(copy);
    replace(last, "");
}

// The result says whether the key was used up, not whether the delegate agreed: a refusal returns
// true as well, but sends no event. Nothing here gives up focus.
bool UITextField::handleReturnKey()
{
    if (!m_editing)
        return false;
    if (auto d = delegate())
        if (auto ok = d->textFieldShouldReturn(*this); ok && !*ok)
            return true;
    sendActionsForControlEvents(UIControlEventEditingDidEndOnExit);
    return true;
}

void UITextField::touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event)
{
    // Both flags are read before the base class handles the touch, as that call can end the
    // tracking and run actions that start editing. If such an action selects the text, wasEditing
    // is still false and the new selection survives.
    bool wasTracking = isTouchInside();
    bool wasEditing = m_editing;
    UIControl::touchesEnded(touches, event);
    if (!wasTracking || !isEnabled())
        return;
    if (wasEditing && m_allSelected) {
        m_allSelected = false;
        setNeedsDisplay();
        return;
    }
    becomeFirstResponder();
}

CGSize UITextField::intrinsicContentSize() const
{
    // The line height is rounded up before the margin is added: 20.3 gives 21 + 14 = 35 with a
    // rounded border, or 25 with the other styles. The width is left to the layout.
    double h = std::ceil(m_font->lineHeight()) + (m_border == UITextBorderStyle::RoundedRect ? 14 : 4);
    return { UIViewNoIntrinsicMetric, h };
}

std::string UITextField::visibleText() const
{
    if (m_text.empty())
        return m_placeholder;
    if (!m_secure)
        return m_text;
    std::string bullets;
    // One bullet for each UTF-16 unit, not for each byte, so "é" gives a single bullet.
    for (std::size_t i = 0, n = utf16Length(m_text); i < n; ++i)
        bullets += "\u2022";
    return bullets;
}

void UITextField::drawRect(const CGRect&)
{
    auto* ctx = UIGraphicsGetCurrentContext();
    if (!ctx)
        return;
    CGRect b = bounds();
    if (m_border == UITextBorderStyle::RoundedRect || m_border == UITextBorderStyle::Line || m_border == UITextBorderStyle::Bezel) {
        ctx->saveGState();
        ctx->beginPath();
        double r = m_border == UITextBorderStyle::RoundedRect ? 5 : 0;
        // A stroke is centred on its path, so the half-point inset keeps the whole 1 point line
        // inside the bounds.
        ctx->addRoundedRect(b.insetBy(0.5, 0.5), r, r, r, r);
        ctx->setStrokeColor(UIColor::colorWithWhite(0.8));
        ctx->setLineWidth(1);
        ctx->strokePath();
        ctx->restoreGState();
    }
    bool placeholder = m_text.empty();
    std::string shown = placeholder ? m_placeholder : (m_secure ? visibleText() : m_text);
    if (shown.empty())
        return;
    CGRect r = placeholder ? placeholderRectForBounds(b) : (m_editing ? editingRectForBounds(b) : textRectForBounds(b));
    UIColorPtr color = placeholder ? UIColor::placeholderColor() : m_textColor;
    NSAttributedString drawn(shown, { .font = m_font, .foregroundColor = color });
    // The base colour and font are already set on the full string, so a run overrides just the
    // attributes it names. The ranges fit because both placeholders are set from the same string.
    if (placeholder && m_attributedPlaceholder)
        for (const auto& run : m_attributedPlaceholder->runs())
            drawn.addAttributes(run.attributes, run.range);
    TextLayout layout(drawn,
        { .numberOfLines = 1, .lineBreakMode = NSLineBreakMode::ByClipping, .alignment = m_alignment, .font = m_font, .color = color });
    CGSize used = layout.size();
    ctx->saveGState();
    // Text wider than its rect is cut here and does not run under the side views or the clear
    // button.
    ctx->clipToRect(r);
    if (m_allSelected && !placeholder) {
        // The highlight has to start where the layout will place the line. With 60 points of text
        // centred in 100, x is 20 points from the left. It is filled before the text so that the
        // letters stay on top.
        double x = m_alignment == NSTextAlignment::Center ? r.minX() + (r.size.width - used.width) / 2
            : m_alignment == NSTextAlignment::Right       ? r.maxX() - used.width
                                                          : r.minX();
        ctx->setFillColor(UIColor::systemBlueColor()->colorWithAlphaComponent(0.25));
        ctx->fillRect(CGRect::make(x, r.minY() + (r.size.height - used.height) / 2, std::min(used.width, r.size.width), used.height));
    }
    layout.draw(*ctx, CGRect::make(r.minX(), r.minY() + (r.size.height - used.height) / 2, r.size.width, used.height));
    ctx->restoreGState();
}

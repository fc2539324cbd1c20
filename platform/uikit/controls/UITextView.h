#pragma once
// UITextView: editable (or read-only) text in many lines, inside a text
// container inset from the view (8 points top and bottom, 5 points of line
// padding, as the platform's). Edits ask the delegate, then post
// UITextViewTextDidChangeNotification with the view as object.

#include <optional>

#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/text/NSAttributedString.h"
#include "platform/uikit/view/UIView.h"

inline constexpr const char* UITextViewTextDidBeginEditingNotification = "UITextViewTextDidBeginEditingNotification";
inline constexpr const char* UITextViewTextDidChangeNotification = "UITextViewTextDidChangeNotification";
inline constexpr const char* UITextViewTextDidEndEditingNotification = "UITextViewTextDidEndEditingNotification";

class UITextView;

class UITextViewDelegate {
public:
    virtual ~UITextViewDelegate() = default;
    virtual std::optional<bool> textViewShouldBeginEditing(UITextView&) { return std::nullopt; }
    virtual void textViewDidBeginEditing(UITextView&) {}
    virtual std::optional<bool> textViewShouldEndEditing(UITextView&) { return std::nullopt; }
    virtual void textViewDidEndEditing(UITextView&) {}
    virtual std::optional<bool> textView_shouldChangeTextInRange_replacementText(UITextView&, NSRange, const std::string&)
    {
        return std::nullopt;
    }
    virtual void textViewDidChange(UITextView&) {}
};

// Where text lines go inside a text view.
struct NSTextContainer {
    double lineFragmentPadding { 5 };
};

// A link in a text view's text: the text it shows, where it leads, and the
// box of its first line (the view's own coordinates).
struct UITextLinkSpan {
    std::string text;
    std::string link;
    CGRect box;
};

class UITextView : public UIView {
    JV_CLASS(UITextView, UIView)
public:
    UITextView();
    explicit UITextView(const CGRect& frame);

    const std::string& text() const { return m_text; }
    virtual void setText(std::string text);
    NSAttributedString attributedText() const;
    virtual void setAttributedText(const NSAttributedString& text);
    UIFontPtr font() const { return m_font; }
    virtual void setFont(UIFontPtr font);
    UIColorPtr textColor() const { return m_textColor; }
    void setTextColor(UIColorPtr color);
    NSTextAlignment textAlignment() const { return m_alignment; }
    virtual void setTextAlignment(NSTextAlignment a);
    bool isEditable() const { return m_editable; }
    void setEditable(bool v) { m_editable = v; }
    UIReturnKeyType returnKeyType() const { return m_returnKey; }
    void setReturnKeyType(UIReturnKeyType t) { m_returnKey = t; }
    UIEdgeInsets contentInset() const { return m_contentInset; }
    virtual void setContentInset(UIEdgeInsets i);
    UIEdgeInsets textContainerInset() const { return m_containerInset; }
    void setTextContainerInset(UIEdgeInsets i) { m_containerInset = i; setNeedsDisplay(); }
    std::shared_ptr<NSTextContainer> textContainer() const { return m_container; }
    // Attributes for typed text, while editing.
    const NSTextAttributes& typingAttributes() const { return m_typing; }
    void setTypingAttributes(NSTextAttributes a) { m_typing = std::move(a); }
    std::shared_ptr<UITextViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<UITextViewDelegate> d) { m_delegate = std::move(d); }
    bool isEditing() const { return m_editing; }

    bool canBecomeFirstResponder() const override { return m_editable; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    // Return types a line break.
    bool handleReturnKey() override;

    // The UTF-16 index of the character drawn under a point of the view.
    std::optional<std::size_t> characterIndexAtPoint(CGPoint point) const;
    // The links of the text as laid out, in text order.
    std::vector<UITextLinkSpan> linkSpans() const;

    CGSize sizeThatFits(CGSize size) const override;
    void drawRect(const CGRect& rect) override;
    void touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;
    std::string visibleText() const override { return m_text; }

protected:
    // The area text is set in.
    CGRect textRect() const;

private:
    bool replace(NSRange range, const std::string& with);

    std::string m_text;
    std::optional<NSAttributedString> m_attributed;
    UIFontPtr m_font;
    UIColorPtr m_textColor;
    NSTextAlignment m_alignment { NSTextAlignment::Natural };
    UIReturnKeyType m_returnKey { UIReturnKeyType::Default };
    UIEdgeInsets m_contentInset;
    UIEdgeInsets m_containerInset { 8, 0, 8, 0 };
    std::shared_ptr<NSTextContainer> m_container { std::make_shared<NSTextContainer>() };
    NSTextAttributes m_typing;
    std::weak_ptr<UITextViewDelegate> m_delegate;
    bool m_editable { true };
    bool m_editing { false };
};

#pragma once
// JVTextView: a multi-line text view that draws a placeholder while it is
// empty (in #C7C7CD and the view's font, or the typing attributes while
// editing), in the same place the first line of text would start.
//
//   auto note = std::make_shared<JVTextView>(CGRectMake(16, 0, 343, 120));
//   note->setPlaceholder(jv_localized("feedback_placeholder"));
//
// Thread-safety: main thread only.

#include <optional>
#include <string>

#include "platform/uikit/controls/UITextView.h"

class JVTextView : public UITextView {
    JV_CLASS(JVTextView, UITextView)
public:
    JVTextView();
    explicit JVTextView(const CGRect& frame);
    ~JVTextView() override;

    std::string placeholder() const { return m_attributedPlaceholder ? m_attributedPlaceholder->string() : std::string(); }
    void setPlaceholder(const std::string& placeholder);
    const std::optional<NSAttributedString>& attributedPlaceholder() const { return m_attributedPlaceholder; }
    void setAttributedPlaceholder(std::optional<NSAttributedString> placeholder);
    CGRect placeholderRectForBounds(const CGRect& bounds) const;

    void setText(std::string text) override;
    void setAttributedText(const NSAttributedString& text) override;
    void insertText(const std::string& text) override;
    void setFont(UIFontPtr font) override;
    void setTextAlignment(NSTextAlignment a) override;
    void setContentInset(UIEdgeInsets inset) override;
    void drawRect(const CGRect& rect) override;
    void layoutSubviews() override;
    void didMoveToSuperview() override;
    // Redraws (the observer of the text-did-change notification).
    void textChanged() { setNeedsDisplay(); }

private:
    std::optional<NSAttributedString> m_attributedPlaceholder;
    bool m_observing { false };
};

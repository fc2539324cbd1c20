#pragma once
// UILabel: read-only text, plain or attributed, in one or more lines.
// Its natural size is its text's (wrapped at preferredMaxLayoutWidth, or at
// its current width once constraints gave it one); the text sits centred
// vertically in its bounds.
//
//   auto link = std::make_shared<UILabel>();
//   link->setFont(UIFont::systemFontOfSize(13));
//   link->setTextColor(UIColor::colorWithHex(0x2374CC));
//   link->setNumberOfLines(0);
//   link->setText("Forgot password?");

#include <memory>
#include <optional>

#include "platform/uikit/text/NSAttributedString.h"
#include "platform/uikit/text/TextLayout.h"
#include "platform/uikit/view/UIView.h"

class UILabel : public UIView {
    JV_CLASS(UILabel, UIView)
public:
    UILabel();
    explicit UILabel(const CGRect& frame);

    const std::string& text() const { return m_text; }
    virtual void setText(std::string text);
    // The attributed text set last, or the plain text with the label's
    // attributes.
    NSAttributedString attributedText() const;
    virtual void setAttributedText(const NSAttributedString& text);

    UIFontPtr font() const { return m_font; }
    void setFont(UIFontPtr font);
    UIColorPtr textColor() const { return m_textColor; }
    void setTextColor(UIColorPtr color);
    NSTextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(NSTextAlignment a);
    int numberOfLines() const { return m_lines; }
    void setNumberOfLines(int lines);
    NSLineBreakMode lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(NSLineBreakMode m);
    double preferredMaxLayoutWidth() const { return m_preferredMaxWidth; }
    void setPreferredMaxLayoutWidth(double w);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // A one-line text wider than the label is drawn in a smaller font, down
    // to minimumScaleFactor of the label's (0: no floor), before it is cut.
    bool adjustsFontSizeToFitWidth() const { return m_adjustsFontSize; }
    void setAdjustsFontSizeToFitWidth(bool on);
    double minimumScaleFactor() const { return m_minimumScale; }
    void setMinimumScaleFactor(double scale);
    // A hard copy of the text in this colour, drawn under it moved by
    // shadowOffset (points; UIKit's (0, -1) until set). No colour: none.
    UIColorPtr shadowColor() const { return m_shadowColor; }
    void setShadowColor(UIColorPtr color);
    CGSize shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(CGSize offset);

    CGSize intrinsicContentSize() const override;
    CGSize sizeThatFits(CGSize size) const override;
    void drawRect(const CGRect& rect) override;
    // Where the text goes within `bounds`, for at most `lines` lines.
    virtual CGRect textRectForBounds(const CGRect& bounds, int lines) const;
    virtual void drawTextInRect(const CGRect& rect);
    std::string visibleText() const override { return m_attributed ? m_attributed->string() : m_text; }

protected:
    // The text as drawn: attributed text over the label's own attributes.
    NSAttributedString effectiveText() const { return effectiveText(m_font); }
    NSAttributedString effectiveText(const UIFontPtr& base) const;
    CGSize measure(double width) const;

private:
    // Laid-out text for one width, kept until the text, its look or the
    // width changes: layout is the costly part of drawing a label.
    struct CachedLayout {
        double width { -1 };
        std::unique_ptr<TextLayout> layout;
    };

    void textChanged();
    void lookChanged();
    const TextLayout& layoutFor(CachedLayout& slot, double width, const UIFontPtr& font) const;
    const TextLayout& shadowLayoutFor(double width, const UIFontPtr& font) const;
    // The font the text is drawn in at `width`: the label's, or a smaller
    // one the text fits in.
    UIFontPtr fittedFont(double width) const;

    std::string m_text;
    std::optional<NSAttributedString> m_attributed;
    UIFontPtr m_font;
    UIColorPtr m_textColor;
    NSTextAlignment m_alignment { NSTextAlignment::Natural };
    NSLineBreakMode m_lineBreakMode { NSLineBreakMode::ByTruncatingTail };
    int m_lines { 1 };
    double m_preferredMaxWidth { 0 };
    bool m_enabled { true };
    bool m_adjustsFontSize { false };
    double m_minimumScale { 0 };
    mutable CachedLayout m_measured;
    mutable CachedLayout m_drawn;
    mutable CachedLayout m_shadowDrawn;
    UIColorPtr m_shadowColor;
    CGSize m_shadowOffset { 0, -1 };
};

#pragma once
// JVLabel: a label with insets around its text, line spacing and letter
// spacing.
//
//   auto pill = std::make_shared<JVLabel>();
//   pill->setJv_edgeInsets({ 4, 10, 4, 10 });   // size grows by 20 × 8
//   pill->setJv_lineSpace(4);
//   pill->setText(message);
//
// Spacing is applied by replacing the attributed text with the plain text
// carrying the kerning and paragraph style over its whole length, whenever
// the text or a spacing setting changes.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controls/UILabel.h"

class JVLabel : public UILabel {
    JV_CLASS(JVLabel, UILabel)
public:
    JVLabel();
    explicit JVLabel(const CGRect& frame);

    UIEdgeInsets jv_edgeInsets() const { return m_edgeInsets; }
    void setJv_edgeInsets(UIEdgeInsets insets);
    double jv_lineSpace() const { return m_lineSpace; }
    void setJv_lineSpace(double space);
    double jv_wordSpace() const { return m_wordSpace; }
    void setJv_wordSpace(double space);
    std::shared_ptr<NSParagraphStyle> jv_paragraphStyle() const { return m_paragraphStyle; }
    void setJv_paragraphStyle(std::shared_ptr<NSParagraphStyle> style);
    bool jv_needRefreshParagraphStyle() const { return m_needRefresh; }
    // Changing it to true restyles at once.
    void setJv_needRefreshParagraphStyle(bool need);
    void jv_refreshParagraphStyleImmediately() { jv_updateParagraphStyle(); }

    void setText(std::string text) override;
    void drawTextInRect(const CGRect& rect) override;
    CGSize intrinsicContentSize() const override;
    CGSize sizeThatFits(CGSize size) const override;

private:
    void jv_updateParagraphStyle();

    std::shared_ptr<NSParagraphStyle> m_paragraphStyle;
    UIEdgeInsets m_edgeInsets;
    double m_lineSpace { 0 };
    double m_wordSpace { 0 };
    bool m_needRefresh { false };
};

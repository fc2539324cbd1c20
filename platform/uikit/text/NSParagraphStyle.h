/*
 * Holds the paragraph settings that attributed text carries and TextLayout reads, with setters
 * that keep spacing and line height from going negative.
 */
#pragma once
// Paragraph settings of attributed text: alignment, line breaking and
// spacing. NSMutableParagraphStyle is the same class (it has setters).

#include <memory>

enum class NSTextAlignment { Left = 0, Center = 1, Right = 2, Justified = 3, Natural = 4 };
enum class NSLineBreakMode { ByWordWrapping = 0, ByCharWrapping, ByClipping, ByTruncatingHead, ByTruncatingTail, ByTruncatingMiddle };

class NSParagraphStyle {
public:
    // Makes a new object on each call, so changing one caller's style leaves the others alone.
    static std::shared_ptr<NSParagraphStyle> defaultParagraphStyle() { return std::make_shared<NSParagraphStyle>(); }

    NSTextAlignment alignment() const { return m_alignment; }
    void setAlignment(NSTextAlignment a) { m_alignment = a; }
    NSLineBreakMode lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(NSLineBreakMode m) { m_lineBreakMode = m; }
    double lineSpacing() const { return m_lineSpacing; }
    // Negative values and NaN become 0, since neither passes the comparison.
    void setLineSpacing(double s) { m_lineSpacing = s > 0 ? s : 0; }
    double paragraphSpacing() const { return m_paragraphSpacing; }
    void setParagraphSpacing(double s) { m_paragraphSpacing = s > 0 ? s : 0; }
    double firstLineHeadIndent() const { return m_firstLineHeadIndent; }
    // Kept signed, unlike the spacings: pango takes a negative indent as a hanging one.
    void setFirstLineHeadIndent(double v) { m_firstLineHeadIndent = v; }
    double minimumLineHeight() const { return m_minimumLineHeight; }
    void setMinimumLineHeight(double v) { m_minimumLineHeight = v > 0 ? v : 0; }

    // Compares all fields by value; NSTextAttributes relies on this when deciding whether runs are
    // equal.
    bool operator==(const NSParagraphStyle&) const = default;

private:
    // Natural leaves the choice open: TextLayout copies the style's alignment only when its own
    // option is Natural too.
    NSTextAlignment m_alignment { NSTextAlignment::Natural };
    NSLineBreakMode m_lineBreakMode { NSLineBreakMode::ByWordWrapping };
    double m_lineSpacing { 0 };
    double m_paragraphSpacing { 0 };
    double m_firstLineHeadIndent { 0 };
    double m_minimumLineHeight { 0 };
};

using NSMutableParagraphStyle = NSParagraphStyle;

#pragma once
// NSAttributedString: text with runs of attributes (font, colours, kern,
// paragraph style, underline, strike-through, baseline offset, stroke,
// link).
//
// Ranges count UTF-16 code units, as the platform's do, so ranges a
// screen computes from a string's length line up with its characters.
//
//   NSAttributedString s("Agree to the Terms", { .font = UIFont::systemFontOfSize(12) });
//   s.addAttributes({ .foregroundColor = UIColor::colorWithHex(0x2374CC) }, { 13, 5 });
//
// NSMutableAttributedString is the same class.
//
// Thread-safety: a value type; copies are independent.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/text/NSParagraphStyle.h"

struct NSRange {
    std::size_t location { 0 };
    std::size_t length { 0 };
    std::size_t end() const { return location + length; }
    bool operator==(const NSRange&) const = default;
};

// Attributes; an unset field leaves what is underneath.
struct NSTextAttributes {
    UIFontPtr font;
    UIColorPtr foregroundColor;
    UIColorPtr backgroundColor;
    std::optional<double> kern;
    std::shared_ptr<NSParagraphStyle> paragraphStyle;
    std::optional<int> underlineStyle;
    std::optional<int> strikethroughStyle;
    std::optional<double> baselineOffset;
    // NSStrokeWidthAttributeName: the outline's width in percent of the
    // font's size; negative fills the glyphs and outlines them (bolder
    // text), positive draws the outline alone. Its colour is strokeColor,
    // else the text's.
    std::optional<double> strokeWidth;
    UIColorPtr strokeColor;
    // NSLinkAttributeName: the link the text stands for (a URL text).
    std::optional<std::string> link;

    // Fields set in `over` replace these.
    NSTextAttributes merged(const NSTextAttributes& over) const;
    bool operator==(const NSTextAttributes& o) const;
};

class NSAttributedString {
public:
    struct Run {
        NSRange range;
        NSTextAttributes attributes;
    };

    NSAttributedString() = default;
    explicit NSAttributedString(std::string text, const NSTextAttributes& attributes = {});

    const std::string& string() const { return m_text; }
    // In UTF-16 units.
    std::size_t length() const { return m_length; }
    const std::vector<Run>& runs() const { return m_runs; }
    NSTextAttributes attributesAtIndex(std::size_t index) const;

    void addAttributes(const NSTextAttributes& attributes, NSRange range);
    void setAttributes(const NSTextAttributes& attributes, NSRange range);
    void appendAttributedString(const NSAttributedString& other);
    void appendString(const std::string& text, const NSTextAttributes& attributes = {});

    // UTF-8 byte offset of a UTF-16 index (clamped to the text).
    std::size_t byteOffset(std::size_t utf16Index) const;
    bool operator==(const NSAttributedString& o) const;

private:
    void apply(const NSTextAttributes& attributes, NSRange range, bool replace);
    void coalesce();

    std::string m_text;
    std::size_t m_length { 0 };
    std::vector<Run> m_runs;
};

using NSMutableAttributedString = NSAttributedString;

// UTF-16 length of UTF-8 text.
std::size_t utf16Length(const std::string& text);

#pragma once
// Sets attributed text into lines (pango) for measuring and drawing.
//
//   TextLayout layout(text, { .maxWidth = 200, .numberOfLines = 2 });
//   CGSize used = layout.size();
//   layout.draw(context, CGRectMake(0, 0, 200, used.height));
//
// Lines wrap at words (then characters, for words longer than a line)
// unless the text is limited to one line. A line limit cuts the text after
// that many lines: with a truncating break mode the last line ends in an
// ellipsis, otherwise it is clipped.
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <vector>

#include "platform/uikit/geometry/CGRect.h"
#include "platform/uikit/text/NSAttributedString.h"

class CGContext;
typedef struct _PangoLayout PangoLayout;

class TextLayout {
public:
    struct Options {
        // 0 or less: no limit.
        double maxWidth { 0 };
        // 0: no limit.
        int numberOfLines { 0 };
        NSLineBreakMode lineBreakMode { NSLineBreakMode::ByWordWrapping };
        NSTextAlignment alignment { NSTextAlignment::Natural };
        UIFontPtr font;
        UIColorPtr color;
    };

    TextLayout(const NSAttributedString& text, const Options& options);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // The size the text takes (within the line limit).
    CGSize size() const;
    int lineCount() const;
    // Characters no pinned font can draw (each shows as a box).
    int unknownGlyphCount() const;
    // The UTF-16 index of the character under a point given from the text's
    // top-left corner; nullopt off the text (beside a line, below the last).
    std::optional<std::size_t> characterIndexAtPoint(CGPoint point) const;
    // Draws with the first line's top at rect's top; aligned within rect's width.
    void draw(CGContext& context, const CGRect& rect) const;
    // The boxes the characters of a UTF-16 range take, line by line, from
    // the text's top-left corner.
    std::vector<CGRect> boxesOfRange(NSRange range) const;

private:
    void configure(double width) const;
    // The boxes the characters of the byte range [start, end) take, line by
    // line, from the layout's origin, grown by `margin` on every side.
    std::vector<CGRect> rangeBoxes(std::size_t start, std::size_t end, CGPoint origin, double margin) const;

    NSAttributedString m_text;
    Options m_options;
    PangoLayout* m_layout { nullptr };
};

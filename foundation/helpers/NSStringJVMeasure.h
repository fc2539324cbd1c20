#pragma once
// Measuring text for layout: the size a text takes in a font within a size.
//
//   double w = jv_boundingWidthWithFont("Scan", UIFont::systemFontOfSize(15));
//   double h = jv_boundingHeightWithFont(detail, UIFont::systemFontOfSize(14), width - 30);
//
// Sizes are in points and not rounded. Without a font the size is zero.
// The text wraps at words (or as the line-break mode says) within the
// width; the height is what all its lines need.
//
// These live in the header because they draw on the view layer's text
// engine, which only programs with views link.
//
// Thread-safety: main thread only, like all text layout.

#include <limits>
#include <memory>
#include <string_view>

#include "platform/uikit/geometry/CGSize.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/text/NSAttributedString.h"
#include "platform/uikit/text/NSParagraphStyle.h"
#include "platform/uikit/text/TextLayout.h"

inline CGSize jv_boundingSizeWithFont_constrainedToSize_paragraphStyle(std::string_view text, const UIFontPtr& font,
    CGSize size, const std::shared_ptr<NSParagraphStyle>& paragraphStyle)
{
    if (!font)
        return CGSize::zero();
    NSTextAttributes attributes;
    attributes.font = font;
    attributes.paragraphStyle = paragraphStyle;
    TextLayout::Options options;
    // Widths beyond any screen (callers pass the largest double for "one
    // line") mean no limit; the text engine counts in a fixed-point int.
    constexpr double kUnlimitedWidth = 1e6;
    options.maxWidth = size.width >= kUnlimitedWidth ? 0 : size.width;
    options.font = font;
    if (paragraphStyle) {
        options.lineBreakMode = paragraphStyle->lineBreakMode();
        options.alignment = paragraphStyle->alignment();
    }
    TextLayout layout(NSAttributedString(std::string(text), attributes), options);
    return layout.size();
}

// Word wrapping (mode 0) passes no paragraph style; any other mode is
// wrapped in one.
inline CGSize jv_boundingSizeWithFont_constrainedToSize_lineBreakMode(std::string_view text, const UIFontPtr& font,
    CGSize size, NSLineBreakMode lineBreakMode)
{
    std::shared_ptr<NSParagraphStyle> style;
    if (lineBreakMode != NSLineBreakMode::ByWordWrapping) {
        style = std::make_shared<NSParagraphStyle>();
        style->setLineBreakMode(lineBreakMode);
    }
    return jv_boundingSizeWithFont_constrainedToSize_paragraphStyle(text, font, size, style);
}

inline double jv_boundingWidthWithFont(std::string_view text, const UIFontPtr& font)
{
    constexpr double kMax = std::numeric_limits<double>::max();
    return jv_boundingSizeWithFont_constrainedToSize_lineBreakMode(text, font, CGSizeMake(kMax, kMax),
        NSLineBreakMode::ByWordWrapping)
        .width;
}

inline double jv_boundingHeightWithFont(std::string_view text, const UIFontPtr& font, double width)
{
    return jv_boundingSizeWithFont_constrainedToSize_lineBreakMode(text, font,
        CGSizeMake(width, std::numeric_limits<double>::max()), NSLineBreakMode::ByWordWrapping)
        .height;
}

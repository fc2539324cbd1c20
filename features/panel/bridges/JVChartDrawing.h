#pragma once
// Small drawing helpers the three chart views share: their labels, dots and
// the dashed horizontal grid, and bounds-checked reads of script arrays.
//
// Thread rule: main queue (views).
#include <charconv>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/view/UIView.h"

namespace jvchart {

inline UIColorPtr hexColor(const std::string& text)
{
    return UIColor::colorWithHexString(text);
}

inline std::shared_ptr<UILabel> label(const CGRect& frame, const std::string& text, double fontSize,
    const UIColorPtr& color, NSTextAlignment alignment)
{
    auto l = UIView::make<UILabel>();
    l->setFrame(frame);
    l->setText(text);
    l->setFont(UIFont::systemFontOfSize(fontSize > 0 ? fontSize : 1));
    l->setTextColor(color ? color : UIColor::blackColor());
    l->setTextAlignment(alignment);
    return l;
}

inline std::shared_ptr<UIView> dot(const CGRect& frame, const UIColorPtr& fill, const UIColorPtr& border)
{
    auto d = UIView::make<UIView>();
    d->setFrame(frame);
    d->setBackgroundColor(fill);
    d->layer()->setCornerRadius(frame.size.width / 2);
    d->layer()->setBorderWidth(2.5);
    d->layer()->setBorderColor(border);
    return d;
}

// Lines at y = step * n for n = count down to 0, dashed 10 on 10 off.
inline void dashedGrid(CGContext& ctx, double width, double step, std::int64_t count)
{
    ctx.saveGState();
    ctx.setStrokeColor(UIColor::colorWithHex(0x7A8FAC, 0.15));
    ctx.setLineWidth(1);
    ctx.setLineDash(1, { 10, 10 });
    for (std::int64_t n = count; n >= 0; --n) {
        ctx.beginPath();
        ctx.moveToPoint({ 0, step * double(n) });
        ctx.addLineToPoint({ width, step * double(n) });
        ctx.strokePath();
    }
    ctx.restoreGState();
}

// Entry `i` of a script array as a number: numbers and numeric text read as
// themselves, "null" (any case) and other text as 0; nullopt past the end.
inline std::optional<double> numberAt(const Value& array, std::size_t i)
{
    if (!array.isArray() || i >= array.count())
        return std::nullopt;
    const Value& v = array[i];
    if (v.isNumber())
        return v.doubleValue();
    if (v.isString()) {
        try {
            return std::stod(v.stringValue());
        } catch (...) {
            return 0.0;
        }
    }
    return 0.0;
}

// Entry `i` as text ("" for null and past the end; numbers in their
// shortest exact form).
inline std::string textAt(const Value& array, std::size_t i)
{
    if (!array.isArray() || i >= array.count())
        return {};
    const Value& v = array[i];
    if (v.isString()) {
        std::string s = v.stringValue();
        std::string lower;
        for (char c : s)
            lower.push_back(char(std::tolower(static_cast<unsigned char>(c))));
        return lower == "null" ? std::string() : s;
    }
    if (v.isInteger())
        return std::to_string(v.intValue());
    if (v.isNumber()) {
        // The shortest text that reads back as the same number: a reading
        // keeps every digit it has and gains none.
        char text[32];
        auto end = std::to_chars(text, text + sizeof text, v.doubleValue()).ptr;
        return std::string(text, end);
    }
    return {};
}

} // namespace jvchart

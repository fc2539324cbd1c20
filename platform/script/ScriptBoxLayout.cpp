#include "platform/script/ScriptBoxLayout.h"

#include <algorithm>
#include <optional>

namespace {

struct Edges {
    double top { 0 }, right { 0 }, bottom { 0 }, left { 0 };
    double horizontal() const { return left + right; }
    double vertical() const { return top + bottom; }
};

Edges edges(const Value& style, const std::string& name)
{
    Edges e;
    double all = style[name].doubleValue();
    e.top = e.right = e.bottom = e.left = all;
    if (style.contains(name + "Horizontal"))
        e.left = e.right = style[name + "Horizontal"].doubleValue();
    if (style.contains(name + "Vertical"))
        e.top = e.bottom = style[name + "Vertical"].doubleValue();
    if (style.contains(name + "Top"))
        e.top = style[name + "Top"].doubleValue();
    if (style.contains(name + "Right"))
        e.right = style[name + "Right"].doubleValue();
    if (style.contains(name + "Bottom"))
        e.bottom = style[name + "Bottom"].doubleValue();
    if (style.contains(name + "Left"))
        e.left = style[name + "Left"].doubleValue();
    return e;
}

std::optional<double> length(const Value& style, const char* name)
{
    const Value& v = style[name];
    if (!v.isNumber())
        return std::nullopt;
    return std::max(0.0, v.doubleValue());
}

bool isRow(const Value& style)
{
    return style["flexDirection"].stringValue() == "row";
}

std::string alignOf(const Value& parent, const Value& child)
{
    std::string self = child["alignSelf"].stringValue();
    if (!self.empty() && self != "auto")
        return self;
    std::string items = parent["alignItems"].stringValue();
    return items.empty() ? "stretch" : items;
}

} // namespace

CGSize ScriptBoxLayout::naturalSize(const ScriptBoxNode& node, double maxWidth)
{
    Edges padding = edges(node.style, "padding");
    auto width = length(node.style, "width");
    auto height = length(node.style, "height");
    double innerMax = std::max(0.0, (width ? *width : maxWidth) - padding.horizontal());
    CGSize content { 0, 0 };
    if (node.measure) {
        content = node.measure(innerMax);
    } else {
        bool row = isRow(node.style);
        for (const auto& child : node.children) {
            Edges margin = edges(child.style, "margin");
            CGSize size = naturalSize(child, std::max(0.0, innerMax - margin.horizontal()));
            double w = size.width + margin.horizontal();
            double h = size.height + margin.vertical();
            if (row) {
                content.width += w;
                content.height = std::max(content.height, h);
            } else {
                content.width = std::max(content.width, w);
                content.height += h;
            }
        }
    }
    return { width ? *width : std::min(maxWidth, content.width + padding.horizontal()),
        height ? *height : content.height + padding.vertical() };
}

void ScriptBoxLayout::layout(ScriptBoxNode& node, const CGRect& frame)
{
    node.frame = frame;
    if (node.children.empty())
        return;
    Edges padding = edges(node.style, "padding");
    double innerW = std::max(0.0, frame.size.width - padding.horizontal());
    double innerH = std::max(0.0, frame.size.height - padding.vertical());
    bool row = isRow(node.style);
    double innerMain = row ? innerW : innerH;
    double innerCross = row ? innerH : innerW;

    struct Slot {
        double main { 0 }, cross { 0 }, grow { 0 };
        Edges margin;
        std::string align;
    };
    std::vector<Slot> slots(node.children.size());
    double used = 0, growTotal = 0;
    for (std::size_t i = 0; i < node.children.size(); ++i) {
        auto& child = node.children[i];
        auto& slot = slots[i];
        slot.margin = edges(child.style, "margin");
        slot.align = alignOf(node.style, child.style);
        slot.grow = std::max(0.0, child.style["flex"].doubleValue());
        double crossMargins = row ? slot.margin.vertical() : slot.margin.horizontal();
        bool stretch = slot.align == "stretch" && !length(child.style, row ? "height" : "width");
        double widthLimit = row ? innerW : std::max(0.0, innerW - slot.margin.horizontal());
        CGSize natural = naturalSize(child, widthLimit);
        slot.main = row ? natural.width : natural.height;
        // A growing child starts from its explicit length only.
        if (slot.grow > 0 && !length(child.style, row ? "width" : "height"))
            slot.main = 0;
        slot.cross = stretch ? std::max(0.0, innerCross - crossMargins) : (row ? natural.height : natural.width);
        used += slot.main + (row ? slot.margin.horizontal() : slot.margin.vertical());
        growTotal += slot.grow;
    }

    double remaining = innerMain - used;
    double offset = 0, gap = 0;
    if (growTotal > 0 && remaining > 0) {
        for (auto& slot : slots)
            slot.main += remaining * slot.grow / growTotal;
    } else if (remaining > 0) {
        std::string justify = node.style["justifyContent"].stringValue();
        std::size_t n = slots.size();
        if (justify == "center")
            offset = remaining / 2;
        else if (justify == "flex-end")
            offset = remaining;
        else if (justify == "space-between" && n > 1)
            gap = remaining / double(n - 1);
        else if (justify == "space-around")
            gap = remaining / double(n), offset = gap / 2;
    }

    double cursor = (row ? padding.left : padding.top) + offset;
    for (std::size_t i = 0; i < node.children.size(); ++i) {
        auto& slot = slots[i];
        double leadMain = row ? slot.margin.left : slot.margin.top;
        double trailMain = row ? slot.margin.right : slot.margin.bottom;
        double leadCross = row ? slot.margin.top : slot.margin.left;
        double trailCross = row ? slot.margin.bottom : slot.margin.right;
        double crossStart = row ? padding.top : padding.left;
        double free = innerCross - slot.cross - leadCross - trailCross;
        double crossPos = crossStart + leadCross;
        if (slot.align == "center")
            crossPos += free / 2;
        else if (slot.align == "flex-end")
            crossPos += free;
        double mainPos = cursor + leadMain;
        CGRect childFrame = row ? CGRect::make(mainPos, crossPos, slot.main, slot.cross)
                                : CGRect::make(crossPos, mainPos, slot.cross, slot.main);
        layout(node.children[i], childFrame);
        cursor = mainPos + slot.main + trailMain + gap;
    }
}

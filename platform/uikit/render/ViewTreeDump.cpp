/*
 * Builds the dump by recursing in subview order, parent before children, with each call appending
 * to one shared string.
 */
#include "platform/uikit/render/ViewTreeDump.h"

#include <cstdio>

#include "platform/uikit/view/UIView.h"

namespace {

void line(const UIView& v, int depth, const ViewTreeDump::Options& options, std::string& out)
{
    if (options.visibleOnly && v.isHidden())
        return;
    CGRect f = v.frame();
    char buf[160];
    // The width argument pads an empty string, so depth 2 gives four spaces. Output beyond 159
    // characters is cut; text and identifier are appended outside the buffer.
    std::snprintf(buf, sizeof buf, "%*s%s (%g %g; %g %g)", depth * 2, "", v.className(), f.origin.x, f.origin.y,
        f.size.width, f.size.height);
    out += buf;
    std::string text = v.visibleText();
    if (!text.empty()) {
        out += " \"";
        // Escaping newlines keeps each view's text on one line.
        for (char c : text)
            out += c == '\n' ? std::string("\\n") : std::string(1, c);
        out += "\"";
    }
    if (!v.accessibilityIdentifier().empty())
        out += " #" + v.accessibilityIdentifier();
    if (v.isHidden())
        out += " hidden";
    out += "\n";
    for (const auto& child : v.subviews())
        line(*child, depth + 1, options, out);
}

} // namespace

std::string ViewTreeDump::dump(const UIView& view, const Options& options)
{
    std::string out;
    line(view, 0, options, out);
    return out;
}

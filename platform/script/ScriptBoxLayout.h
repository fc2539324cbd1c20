#pragma once
// ScriptBoxLayout: the small flex-like box layout of script views.
//
// A box lays its children out along one axis ("flexDirection": "column",
// the default, or "row"). Children keep their natural size on that axis
// (their "width"/"height", or their content), then share what is left by
// their "flex" weights; "justifyContent" places them when nothing grows
// ("flex-start", "center", "flex-end", "space-between", "space-around").
// Across the axis "alignItems" (or a child's "alignSelf") stretches them
// (the default) or places them at "flex-start", "center" or "flex-end".
// "padding" and "margin" (numbers, or the ...Horizontal/...Vertical and
// ...Top/Right/Bottom/Left forms) inset boxes. Leaves measure their content
// through a callback. Lengths are points.
//
//   ScriptBoxNode root;
//   root.style = Value::dict({{"flexDirection", "row"}, {"padding", 8}});
//   ... root.children.push_back(child) ...
//   ScriptBoxLayout::layout(root, CGRect::make(0, 0, 375, 667));
//   // every node's frame now set, relative to its parent's box
//
// Thread rule: a pure computation, any thread.
#include <functional>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/uikit/geometry/CGRect.h"

struct ScriptBoxNode {
    Value style;
    std::vector<ScriptBoxNode> children;
    // The content size of a leaf for a width limit; none for a plain box.
    std::function<CGSize(double maxWidth)> measure;
    // Out: the frame in the parent's coordinates.
    CGRect frame;
};

class ScriptBoxLayout {
public:
    // Lays `root` out to fill `frame` (in its parent's coordinates).
    static void layout(ScriptBoxNode& root, const CGRect& frame);
    // The size the node asks for within `maxWidth`.
    static CGSize naturalSize(const ScriptBoxNode& node, double maxWidth);
};

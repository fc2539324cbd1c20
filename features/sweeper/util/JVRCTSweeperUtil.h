#pragma once
// JVRCTSweeperUtil: finding a map's editing views among a view's subviews
// and measuring an area from its corner list.
//
//   auto walls = JVRCTSweeperUtil::getSubviewsFromView_withClass<JVRCTSweeperVWallView>(content);
//   CGSize size = JVRCTSweeperUtil::convertSizeFromPoints_pointScaleUsingFunction(points, toView);
//
// A point function turns map coordinates into view coordinates or back; an
// empty one is the identity.
//
// Thread-safety: the measures are pure; the subview search on the main thread.

#include <memory>
#include <vector>

#include "features/sweeper/util/JVRCTSweeperDrawing.h"
#include "platform/uikit/view/UIView.h"

class JVRCTSweeperUtil {
public:
    // The view's subviews of class T (or a subclass), in subview order.
    template <class T>
    static std::vector<std::shared_ptr<T>> getSubviewsFromView_withClass(const UIView& view)
    {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& child : view.subviews())
            if (auto typed = std::dynamic_pointer_cast<T>(child))
                out.push_back(std::move(typed));
        return out;
    }

    // Size of an area from its corner list: (|p0 p1|, |p0 p3|); a missing
    // corner is the origin.
    static CGSize convertSizeFromPoints_pointScaleUsingFunction(const Value& points, const JVRCTPointFunction& map = {});
    // Bounding rectangle of the mapped points; (-1, -1, 0, 0) for none. Every
    // coordinate counts, -1 included: a corner on -1 is a corner like any other.
    static CGRect convertFrameFromPoints_pointScaleUsingFunction(const Value& points, const JVRCTPointFunction& map = {});
};

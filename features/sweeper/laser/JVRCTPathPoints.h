#pragma once
// The robot's cleaned path as the path layer draws it: each point's place
// and the value of the style's key ("type" or "skip") it carries, plus the
// first and last points as sent (style, smoothing, robot place, colours).
//
//   auto path = JVRCTPathPoints::parse(text);   // empty when not a list
//
// Paths come as a long list of flat records of numbers; a reader of that
// shape alone does the work, and anything else goes to the general JSON
// parser, with the same results.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/uikit/geometry/CGPoint.h"

struct JVRCTPathPoint {
    CGPoint at;
    // The style key's value; nil when the point has none.
    Value key;
};

struct JVRCTPathPoints {
    std::vector<JVRCTPathPoint> points;
    Value first;
    Value last;
    // "type" when the first point has one, else "skip" when it has that,
    // else empty.
    std::string_view styleKey;
    // False when the text was no JSON list.
    bool isList { false };

    static JVRCTPathPoints parse(const Value& text);
    // The list of flat records of numbers only; nullopt for anything else.
    static std::optional<JVRCTPathPoints> parseRegular(std::string_view text);
    // From a list the general parser made.
    static JVRCTPathPoints fromList(const Value& list);
};

#pragma once
// The small toolbox every robot map view stands on: colour texts, map
// points as {"x", "y"} dictionaries, JSON texts, zoom rectangles, point
// geometry and a deep merge of records (areas are measured by
// JVRCTSweeperUtil).
//
//   auto red = JVRCTColorWithHex("#F00");              // one digit: 0xFF
//   CGPoint p = JVRCTConvertPointFromDic(point);       // bad numbers read 0
//
// A point function turns map coordinates into view coordinates or back; an
// empty one is the identity.
//
// Thread-safety: pure functions; any thread.

#include <functional>
#include <optional>

#include "platform/foundation/Value.h"
#include "platform/uikit/geometry/CGAffineTransform.h"
#include "platform/uikit/geometry/CGRect.h"
#include "platform/uikit/graphics/UIColor.h"

using JVRCTPointFunction = std::function<CGPoint(CGPoint)>;

// RGBA components 0...1 of "#RGB", "#ARGB", "#RRGGBB" or "#AARRGGBB" ("#",
// "0x" or no prefix, any case, blanks around); one digit d stands for dd.
struct JVRCTColorComponents {
    double red { 0 }, green { 0 }, blue { 0 }, alpha { 1 };
};
std::optional<JVRCTColorComponents> JVRCTParseColorText(std::string_view text);
UIColorPtr JVRCTColorWithHex(const Value& text);
// False for text that is no colour.
bool JVRCTColorHasAlpha(const Value& text);

// True when the point cannot be used (a coordinate NaN or infinite).
bool JVRCTValidPoint(double x, double y);
// "x" and "y" read as single-precision numbers (number texts too); missing
// or non-finite values read 0.
CGPoint JVRCTConvertPointFromDic(const Value& point);
Value JVRCTPointDictionary(CGPoint point);
// The JSON of a text; nil for anything else or text that does not parse.
Value JVRCTObjectFromJSONString(const Value& text);

// The rectangle of width × height divided by the scale (at least 0.5),
// centred on the point.
CGRect JVRCTZoomRectWithSize(double width, double height, double scale, double centerX, double centerY);

double jvrct_CGAffineTransformGetAngle(const CGAffineTransform& t);
CGSize jvrct_CGAffineTransformGetScale(const CGAffineTransform& t);
double jvrct_CGPointGetDistance(CGPoint a, CGPoint b);
double jvrct_CGPointGetAngle(CGPoint from, CGPoint to);
// The same angle, by the other name panels' helpers use.
double jvrct_CGPointGetRadians(CGPoint from, CGPoint to);
double jvrct_DegreesToRadians(double degrees);

// Merges `source` into `target`: nested dictionaries merge, anything else
// replaces; keys only the target has stay. A top-level key equal to
// `ignoredKey` is skipped; nested levels merge without the exception.
// (Values are copies: no dictionary needs making mutable first.)
void mergingWithDictionary_ignoredDictKey(Value& target, const Value& source, std::string_view ignoredKey);
void mergingWithDictionary(Value& target, const Value& source);

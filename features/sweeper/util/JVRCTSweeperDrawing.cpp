#include "features/sweeper/util/JVRCTSweeperDrawing.h"

#include <cctype>
#include <cmath>
#include <limits>

namespace {

std::string trimmedUpper(std::string_view text)
{
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1])))
        --e;
    std::string out(text.substr(b, e - b));
    for (char& c : out)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Hex digits up to the first that is not one, as a scanner reads them.
unsigned scanHex(std::string_view digits)
{
    unsigned v = 0;
    for (char c : digits) {
        int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        if (d < 0)
            break;
        v = v * 16 + unsigned(d);
    }
    return v;
}

double component(std::string_view digits)
{
    std::string pair(digits);
    if (pair.size() == 1)
        pair += pair;
    return double(float(scanHex(pair)) / 255.0f);
}

double finiteFloat(const Value& v)
{
    double d = v.isString() ? std::strtod(v.stringValue().c_str(), nullptr) : v.doubleValue();
    float f = float(d);
    return std::isfinite(f) ? double(f) : 0.0;
}

} // namespace

std::optional<JVRCTColorComponents> JVRCTParseColorText(std::string_view text)
{
    std::string s = trimmedUpper(text);
    std::string_view hex = s;
    if (hex.starts_with("#"))
        hex.remove_prefix(1);
    else if (hex.starts_with("0X"))
        hex.remove_prefix(2);
    JVRCTColorComponents c;
    switch (hex.size()) {
    case 3: c = { component(hex.substr(0, 1)), component(hex.substr(1, 1)), component(hex.substr(2, 1)), 1 }; break;
    case 4:
        c = { component(hex.substr(1, 1)), component(hex.substr(2, 1)), component(hex.substr(3, 1)),
            component(hex.substr(0, 1)) };
        break;
    case 6: c = { component(hex.substr(0, 2)), component(hex.substr(2, 2)), component(hex.substr(4, 2)), 1 }; break;
    case 8:
        c = { component(hex.substr(2, 2)), component(hex.substr(4, 2)), component(hex.substr(6, 2)),
            component(hex.substr(0, 2)) };
        break;
    default: return std::nullopt;
    }
    return c;
}

UIColorPtr JVRCTColorWithHex(const Value& text)
{
    if (!text.isString())
        return nullptr;
    auto c = JVRCTParseColorText(text.stringValue());
    return c ? UIColor::colorWithRed(c->red, c->green, c->blue, c->alpha) : nullptr;
}

bool JVRCTColorHasAlpha(const Value& text)
{
    if (!text.isString())
        return false;
    auto c = JVRCTParseColorText(text.stringValue());
    return c && c->alpha > 0;
}

bool JVRCTValidPoint(double x, double y) { return !std::isfinite(x) || !std::isfinite(y); }

CGPoint JVRCTConvertPointFromDic(const Value& point)
{
    if (!point.isDictionary())
        return {};
    return { finiteFloat(point["x"]), finiteFloat(point["y"]) };
}

Value JVRCTPointDictionary(CGPoint point) { return Value::dict({ { "x", point.x }, { "y", point.y } }); }

Value JVRCTObjectFromJSONString(const Value& text)
{
    if (!text.isString())
        return {};
    auto parsed = Value::fromJSON(text.stringValue());
    if (!parsed || !(parsed->isArray() || parsed->isDictionary()))
        return {};
    return std::move(*parsed);
}

CGRect JVRCTZoomRectWithSize(double width, double height, double scale, double centerX, double centerY)
{
    if (!(scale >= 0.5))
        scale = 0.5;
    double w = width / scale, h = height / scale;
    return { centerX - w * 0.5, centerY - h * 0.5, w, h };
}

double jvrct_CGAffineTransformGetAngle(const CGAffineTransform& t) { return std::atan2(t.b, t.a); }

CGSize jvrct_CGAffineTransformGetScale(const CGAffineTransform& t)
{
    return { std::sqrt(t.a * t.a + t.c * t.c), std::sqrt(t.b * t.b + t.d * t.d) };
}

double jvrct_CGPointGetDistance(CGPoint a, CGPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

double jvrct_CGPointGetAngle(CGPoint from, CGPoint to) { return std::atan2(to.y - from.y, to.x - from.x); }

double jvrct_CGPointGetRadians(CGPoint from, CGPoint to) { return jvrct_CGPointGetAngle(from, to); }

double jvrct_DegreesToRadians(double degrees) { return degrees / 180 * M_PI; }

void mergingWithDictionary(Value& target, const Value& source) { mergingWithDictionary_ignoredDictKey(target, source, {}); }

void mergingWithDictionary_ignoredDictKey(Value& target, const Value& source, std::string_view ignoredKey)
{
    if (!source.isDictionary())
        return;
    if (!target.isDictionary())
        target = Value(Value::Dictionary {});
    for (const auto& [key, s] : source.dictionaryValue()) {
        if (!ignoredKey.empty() && key == ignoredKey)
            continue;
        Value d = target[key];
        if (s.isDictionary() && d.isDictionary()) {
            mergingWithDictionary(d, s);
            target.set(key, d);
        } else {
            target.set(key, s);
        }
    }
}

/*
 * Reads area records from loosely typed JSON, writes them back, and compares, archives and
 * measures them. The archive is built on the JSON pair: encoding stores toJSON's entries and adds
 * the geometry, and decoding rebuilds a dictionary for fromJSON before restoring that geometry. A
 * field added to the record therefore has to be carried through reading, writing, the decoder's
 * key list, equality and hash together. Colours stay as text in the record and are parsed each
 * time an accessor is called.
 */
#include "features/sweeper/util/JVRCTSweeperAreaInfo.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <type_traits>

#include "features/sweeper/util/JVRCTSweeperDrawing.h"
#include "platform/uikit/controls/UILabel.h"

namespace {

// A number is not turned into text here: a text field given as 5 counts as absent.
std::optional<std::string> text(const Value& v)
{
    return v.isString() ? std::optional<std::string>(v.stringValue()) : std::nullopt;
}

// NaN and infinities are treated like a value of the wrong kind, so they do not reach the geometry
// or the font sizes.
double number(const Value& v, double otherwise = 0)
{
    if (!v.isNumber())
        return otherwise;
    double d = v.doubleValue();
    return std::isfinite(d) ? d : otherwise;
}

// An absent text writes no key at all, so merging the result does not overwrite an existing value;
// an empty text is still written.
void put(Value& out, const char* key, const std::optional<std::string>& v)
{
    if (v)
        out.set(key, *v);
}

// Three cases: absent gives null, empty gives white, and other text is parsed as a colour.
UIColorPtr whiteWhenEmpty(const std::optional<std::string>& v)
{
    if (!v)
        return nullptr;
    return JVRCTColorWithHex(Value(v->empty() ? std::string("#FFFFFF") : *v));
}

UIColorPtr noneWhenEmpty(const std::optional<std::string>& v) { return v ? JVRCTColorWithHex(Value(*v)) : nullptr; }

} // namespace

std::optional<JVRCTSweeperAreaInfo> JVRCTSweeperAreaInfo::fromJSON(const Value& json)
{
    if (!json.isDictionary())
        return std::nullopt;
    JVRCTSweeperAreaInfo info;
    // Numeric ids are accepted as well and kept as text, because areaId is a string.
    if (json["id"].isString() || json["id"].isNumber())
        info.areaId = json["id"].stringValue();
    // The field is unsigned, so a negative type is dropped and the default 0 stays instead of a
    // huge wrapped value.
    if (json["type"].isNumber() && json["type"].intValue() >= 0)
        info.type = std::uint64_t(json["type"].intValue());
    // The array is kept as it came; its elements are not checked here.
    if (json["points"].isArray())
        info.points = json["points"];
    info.angle = number(json["angle"]);
    info.width = number(json["width"]);
    // The dictionary's presence alone creates the part: an empty "line" gives a line with no
    // colour and width 0, which differs from having no line. The box, content and factor below
    // work the same way.
    if (const Value& l = json["line"]; l.isDictionary())
        info.line = JVRCTSweeperAreaLine { text(l["bgColor"]), float(number(l["lineWidth"])) };
    if (const Value& b = json["box"]; b.isDictionary())
        info.box = JVRCTSweeperAreaBox { text(b["bgColor"]), text(b["borderColor"]) };
    if (const Value& c = json["content"]; c.isDictionary())
    {
        info.content = JVRCTSweeperAreaContent { text(c["text"]), text(c["textColor"]), number(c["textSize"]) };
        // The measured size is derived, not read from JSON, so it must be computed once text and
        // size are in place.
        info.content->calculateTextBounds();
    }
    if (const Value& f = json["factor"]; f.isDictionary())
        info.factor = JVRCTSweeperAreaFactor { float(number(f["factor"])), text(f["factorColor"]), number(f["fontSize"]) };
    info.viewType = text(json["viewType"]);
    // Only a real boolean true enables the view; the number 1 leaves it false.
    info.viewEnable = json["viewEnable"].isBool() && json["viewEnable"].boolValue();
    info.m_minSize = number(json["minSize"]);
    info.extend = text(json["extend"]);
    if (const Value& s = json["cropSettings"]; s.isDictionary()) {
        // These fallbacks repeat the defaults of the struct, so an empty dictionary and a missing
        // one give the same flags. Change them in both places.
        auto flag = [&](const char* key, bool otherwise) { return s[key].isBool() ? s[key].boolValue() : otherwise; };
        info.cropSettings = { flag("enableCloseHandle", true), flag("enableRotateHandle", false),
            flag("enableResizeHandle", true) };
    }
    return info;
}

JVRCTSweeperAreaInfo JVRCTSweeperAreaInfo::copyWithZone() const
{
    JVRCTSweeperAreaInfo copy = *this;
    copy.customize = false;
    return copy;
}

bool JVRCTSweeperAreaInfo::isEqual(const JVRCTSweeperAreaInfo& other) const
{
    // Because the hashes must match first, the hash may only mix in values that equal records
    // share; anything else would make equal records compare unequal. minSize is compared through
    // its getter, so stored values of 0 and 1 count as the same.
    return hash() == other.hash() && areaId == other.areaId && type == other.type && points == other.points
        && size == other.size && center == other.center && angle == other.angle && origin == other.origin
        && width == other.width && line == other.line && box == other.box && content == other.content
        && factor == other.factor && viewType == other.viewType && viewEnable == other.viewEnable
        && minSize() == other.minSize() && extend == other.extend && cropSettings == other.cropSettings;
}

std::size_t JVRCTSweeperAreaInfo::hash() const
{
    auto of = [](const auto& v) { return std::hash<std::decay_t<decltype(v)>> {}(v); };
    auto ofText = [&](const std::optional<std::string>& v) { return v ? of(*v) : 0; };
    // XOR ignores order, so swapping x and y gives the same hash. Equal hashes therefore prove
    // nothing alone, and isEqual goes on to compare the fields.
    std::size_t h = of(areaId) ^ of(type) ^ of(points.toJSON()) ^ of(size.width) ^ of(size.height) ^ of(center.x)
        ^ of(center.y) ^ of(angle) ^ of(origin.x) ^ of(origin.y) ^ of(width) ^ ofText(viewType) ^ of(viewEnable)
        ^ of(minSize()) ^ ofText(extend);
    if (line)
        h ^= ofText(line->bgColor) ^ of(line->lineWidth);
    if (box)
        h ^= ofText(box->bgColor) ^ ofText(box->borderColor);
    if (content)
        h ^= ofText(content->text) ^ ofText(content->textColor) ^ of(content->textSize);
    if (factor)
        h ^= of(factor->factor) ^ ofText(factor->factorColor) ^ of(factor->fontSize);
    // The shifts keep the three flags apart; without them, two flags trading values would leave
    // the hash unchanged.
    return h ^ of(cropSettings.enableCloseHandle) ^ (of(cropSettings.enableRotateHandle) << 1)
        ^ (of(cropSettings.enableResizeHandle) << 2);
}

Value JVRCTSweeperAreaInfo::toJSON() const
{
    // The stored minSize is written, not the getter's value, so an unset 0 reads back as 0 and
    // does not turn into 1.
    Value out = Value::dict({ { "id", areaId }, { "type", std::int64_t(type) }, { "angle", angle }, { "width", width },
        { "viewEnable", viewEnable }, { "minSize", m_minSize } });
    if (!points.isNil())
        out.set("points", points);
    if (line) {
        Value l = Value::dict({ { "lineWidth", double(line->lineWidth) } });
        put(l, "bgColor", line->bgColor);
        out.set("line", l);
    }
    if (box) {
        // A box without colours is written as an empty dictionary, so that it still exists after
        // being read back.
        Value b = Value(Value::Dictionary {});
        put(b, "bgColor", box->bgColor);
        put(b, "borderColor", box->borderColor);
        out.set("box", b);
    }
    if (content) {
        Value c = Value::dict({ { "textSize", content->textSize } });
        put(c, "text", content->text);
        put(c, "textColor", content->textColor);
        out.set("content", c);
    }
    if (factor) {
        Value f = Value::dict({ { "factor", double(factor->factor) }, { "fontSize", factor->fontSize } });
        put(f, "factorColor", factor->factorColor);
        out.set("factor", f);
    }
    put(out, "viewType", viewType);
    put(out, "extend", extend);
    out.set("cropSettings", Value::dict({ { "enableCloseHandle", cropSettings.enableCloseHandle },
                                { "enableRotateHandle", cropSettings.enableRotateHandle },
                                { "enableResizeHandle", cropSettings.enableResizeHandle } }));
    return out;
}

void JVRCTSweeperAreaInfo::encodeWithCoder(NSCoder& coder) const
{
    Value fields = toJSON();
    // Every JSON key is archived under its own name except "id", which becomes "areaId"; the
    // decoder reverses this.
    for (const auto& [key, value] : fields.dictionaryValue())
        coder.encodeObject_forKey(value, key == "id" ? "areaId" : key);
    coder.encodeObject_forKey(Value::dict({ { "width", size.width }, { "height", size.height } }), "size");
    coder.encodeObject_forKey(Value::dict({ { "x", center.x }, { "y", center.y } }), "center");
    coder.encodeObject_forKey(Value::dict({ { "x", origin.x }, { "y", origin.y } }), "origin");
}

Result<JVRCTSweeperAreaInfo> JVRCTSweeperAreaInfo::initWithCoder(const NSCoder& coder)
{
    Value fields = Value::dict();
    // Only keys found in the archive are copied, so absent ones take fromJSON's defaults. A key
    // that toJSON gains must be listed here too, or it is stored but not restored.
    for (const char* key : { "type", "points", "angle", "width", "line", "box", "content", "factor", "viewType",
             "viewEnable", "minSize", "extend", "cropSettings" })
        if (coder.containsValueForKey(key))
            fields.set(key, coder.decodeObjectForKey(key));
    if (coder.containsValueForKey("areaId"))
        fields.set("id", coder.decodeObjectForKey("areaId"));
    auto info = fromJSON(fields);
    if (!info)
        return makeError("JVRCTSweeperAreaInfo", 1, "The archive holds no area");
    Value size = coder.decodeObjectForKey("size"), center = coder.decodeObjectForKey("center"),
          origin = coder.decodeObjectForKey("origin");
    // The geometry is set after fromJSON, which does not fill it. A member that is not a finite
    // number becomes 0.
    info->size = { number(size["width"]), number(size["height"]) };
    info->center = { number(center["x"]), number(center["y"]) };
    info->origin = { number(origin["x"]), number(origin["y"]) };
    return *info;
}

// These accessors return null both when the part is missing and when its colour is, so callers
// cannot tell the two apart.
UIColorPtr JVRCTSweeperAreaInfo::boxBgColor() const { return box ? noneWhenEmpty(box->bgColor) : nullptr; }
UIColorPtr JVRCTSweeperAreaInfo::boxBorderColor() const { return box ? whiteWhenEmpty(box->borderColor) : nullptr; }
UIColorPtr JVRCTSweeperAreaInfo::textColor() const { return content ? whiteWhenEmpty(content->textColor) : nullptr; }
UIColorPtr JVRCTSweeperAreaInfo::factorColor() const { return factor ? whiteWhenEmpty(factor->factorColor) : nullptr; }
UIColorPtr JVRCTSweeperAreaInfo::lineColor() const { return line ? noneWhenEmpty(line->bgColor) : nullptr; }

void JVRCTSweeperAreaContent::calculateTextBounds()
{
    // The negated comparison also turns away a NaN size, which a plain textSize <= 0 would let
    // through.
    if (!text || !(textSize > 0))
        return;
    UILabel measure;
    // Zero means no line limit, so long text wraps and grows in height; the 1e6 below leaves that
    // height practically free.
    measure.setNumberOfLines(0);
    measure.setFont(UIFont::systemFontOfSize(textSize));
    measure.setText(*text);
    CGSize fits = measure.sizeThatFits({ kMaxWidth, 1e6 });
    // The width is capped again in case the label reports more than it was offered: 133 would be
    // stored as 120, with the height unchanged.
    contentSize = { std::min(fits.width, kMaxWidth), fits.height };
}

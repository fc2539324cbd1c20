/*
 * Turns the text of a cleaned path into coloured lines, one shape sublayer per colour key.
 * setPathData parses the points and settles the style and the colour table, but draws nothing;
 * renderWithOrigin then places the points, collects the stretches in a path buffer per key and
 * hands finished paths to the sublayers. The plain and skip tables take pathColor as it stands
 * during setPathData, so the colour has to be set first. Sublayers stay in a map between renders,
 * until clearLayer empties it.
 */
#include "features/sweeper/laser/JVRCTLaserPathLayer.h"

#include <algorithm>

#include "features/sweeper/laser/JVRCTPathSmoothing.h"
#include "features/sweeper/util/JVRCTSweeperDrawing.h"
#include "foundation/log/JVLogger.h"
#include "platform/foundation/Dispatch.h"

JV_REGISTER_CLASS(JVRCTLaserPathSubLayer);
JV_REGISTER_CLASS(JVRCTLaserPathLayer);

namespace {

// Passed as the granularity, so nine computed points go between neighbouring knots.
constexpr int kSmoothing = 10;

// A colour key as text: numbers their decimal text, booleans 1 or 0.
std::string keyText(const Value& v)
{
    // A point without the style key gets empty text, which finds a sublayer only if the colour
    // table has an empty key too.
    if (v.isNil() || v.isNull())
        return {};
    return v.stringValue();
}

} // namespace

void JVRCTLaserPathSubLayer::setDataColor(const Value& colorText)
{
    // Kept so that renderWithOrigin can tell whether the wanted colour differs from the one in
    // use.
    m_dataColor = colorText;
    setStrokeColor(JVRCTColorWithHex(colorText));
    setLineCap(CGLineCap::Round);
    setLineJoin(CGLineJoin::Round);
    setFillColor(nullptr);
}

void JVRCTLaserPathLayer::setPathData(Value text)
{
    m_pathData = std::move(text);
    m_path = JVRCTPathPoints::parse(m_pathData);
    // The cached general parse belongs to the previous text.
    m_pathPoints.reset();
    if (m_path.points.size() < 2)
        clearLayer();
    m_currentPos = JVRCTLaserPathCurrentModel::fromPoint(m_path.last);
    const Value& first = m_path.first;
    Value colors;
    if (m_path.styleKey == "type") {
        m_style = Typed;
        colors = m_path.last["dataColors"].isDictionary() ? m_path.last["dataColors"] : Value();
    } else if (m_path.styleKey == "skip") {
        m_style = Skip;
        // A skip of 2, say, is not in this table, so it gets no sublayer from it.
        colors = Value::dict({ { "0", m_pathColor }, { "1", "#00FFFFFF" } });
    } else {
        m_style = Plain;
        colors = Value::dict({ { "0", m_pathColor } });
    }
    // The table chosen above replaces the one fromPoint decoded, so dataColors() answers for the
    // current style.
    if (m_currentPos)
        m_currentPos->dataColors = colors;
    if (first.contains("isSmoothed"))
        m_smoothed = first["isSmoothed"].boolValue();
}

const Value& JVRCTLaserPathLayer::pathPoints() const
{
    // Parsed on the first call, then cached. Text that is no list is cached as nil, so it is not
    // parsed again. The returned reference holds until the next setPathData.
    if (!m_pathPoints) {
        Value list = JVRCTObjectFromJSONString(m_pathData);
        m_pathPoints = list.isArray() ? std::move(list) : Value();
    }
    return *m_pathPoints;
}

bool JVRCTLaserPathLayer::canRender() const
{
    // An empty list passes, because isList tells only that the text was a list.
    return m_pathWidth > 0 && !m_pathColor.isNil() && !m_pathData.isNil() && m_path.isList;
}

std::shared_ptr<JVRCTLaserPathSubLayer> JVRCTLaserPathLayer::subLayerForKey(const std::string& key) const
{
    auto it = m_layerMap.find(key);
    return it == m_layerMap.end() ? nullptr : it->second;
}

void JVRCTLaserPathLayer::renderWithOrigin(CGPoint origin, double scale)
{
    if (!canRender())
        return;
    setHidden(false);
    for (const auto& [key, color] : dataColors().dictionaryValue()) {
        // An unknown key gets an empty slot that is filled at once. Sublayers are made only here;
        // subLayerForKey just looks them up.
        auto& sub = m_layerMap[keyText(Value(key))];
        if (!sub)
            sub = std::make_shared<JVRCTLaserPathSubLayer>();
        // A changed colour reaches the sublayer that already draws the key.
        if (!(sub->dataColor() == color) || !sub->strokeColor())
            sub->setDataColor(color);
        sub->bezierPath().removeAllPoints();
    }
    // Keys of an earlier colour table are still in the map, and their buffers must not carry old
    // stretches into this render.
    for (auto& [key, sub] : m_layerMap)
        sub->bezierPath().removeAllPoints();
    m_usedKeys.clear();
    auto use = [&](const std::string& key) {
        if (std::find(m_usedKeys.begin(), m_usedKeys.end(), key) == m_usedKeys.end())
            m_usedKeys.push_back(key);
    };
    TimeInterval start = Clock::current().monotonicNow();
    const auto& points = m_path.points;
    // Origin (100, 50), scale 2 and a point at (3, -4) give (106, 42).
    auto place = [&](const JVRCTPathPoint& p) { return CGPoint { origin.x + p.at.x * scale, origin.y + p.at.y * scale }; };
    if (m_style == Plain) {
        // A plain path has one key, "0".
        if (auto sub = subLayerForKey("0")) {
            use("0");
            sub->bezierPath().reserve(points.size());
            for (std::size_t k = 0; k < points.size(); ++k) {
                CGPoint p = place(points[k]);
                k == 0 ? sub->bezierPath().moveToPoint(p) : sub->bezierPath().addLineToPoint(p);
            }
        }
    } else {
        // Each stretch belongs to the key of its end point. With keys 1, 1, 2 for A, B, C, the
        // buffer of 1 gets A to B and that of 2 gets B to C.
        for (std::size_t k = 0; k + 1 < points.size(); ++k) {
            std::string ak = keyText(points[k].key), an = keyText(points[k + 1].key);
            use(ak);
            use(an);
            auto sub = subLayerForKey(an);
            if (!sub)
                continue;
            // While the key stays the same, the buffer already ends at point k; after a change it
            // ends elsewhere or is empty, so a new piece has to start.
            if (k == 0 || ak != an)
                sub->bezierPath().moveToPoint(place(points[k]));
            sub->bezierPath().addLineToPoint(place(points[k + 1]));
        }
    }
    // The time covers filling the buffers, not the copying and smoothing below.
    JVLOG(0, "JVRCTLaserMapManager", "[LOG] Path: %zu - %f ms", points.size(),
        (Clock::current().monotonicNow() - start) * 1000);
    JVLOG(0, "JVRCTLaserMapManager", "[LOG] Style: %u", unsigned(m_style));
    // Keys this path does not use show nothing; used ones draw in first-use order.
    for (auto& [key, sub] : m_layerMap)
        if (std::find(m_usedKeys.begin(), m_usedKeys.end(), key) == m_usedKeys.end())
            sub->setPath(nullptr);
    for (const auto& key : m_usedKeys) {
        auto sub = subLayerForKey(key);
        if (!sub)
            continue;
        if (m_pathWidth > 0)
            sub->setLineWidth(m_pathWidth);
        // Removing and adding again puts the sublayer on top, so keys that come into use later
        // cover earlier ones.
        sub->removeFromSuperlayer();
        sub->setFrame(bounds());
        layer()->addSublayer(sub);
        // The next render empties and refills the buffer, so the sublayer is given a path of its
        // own.
        auto drawn = JVRCTCopyPath(sub->bezierPath());
        sub->setPath(m_smoothed ? smoothedPathWithGranularity(*drawn, kSmoothing) : drawn);
    }
}

void JVRCTLaserPathLayer::clearLayer()
{
    for (auto& [key, sub] : m_layerMap) {
        sub->setPath(nullptr);
        sub->removeFromSuperlayer();
    }
    m_layerMap.clear();
    m_usedKeys.clear();
}

const Value& JVRCTLaserPathLayer::dataColors() const
{
    static const Value none;
    return m_currentPos ? m_currentPos->dataColors : none;
}

std::optional<JVRCTLaserPathCurrentModel> JVRCTLaserPathCurrentModel::fromPoint(const Value& point)
{
    if (!point.isDictionary())
        return std::nullopt;
    auto number = [&](const char* key) { return point[key].isNumber() ? point[key].doubleValue() : 0.0; };
    auto text = [&](const char* key) -> std::optional<std::string> {
        const Value& v = point[key];
        if (v.isString() || v.isNumber())
            return v.stringValue();
        return std::nullopt;
    };
    JVRCTLaserPathCurrentModel model;
    model.x = number("x");
    model.y = number("y");
    model.degrees = number("degrees");
    model.duration = number("duration");
    model.rate = number("rate");
    model.color = text("color");
    model.type = text("type");
    model.bgColor = text("bgColor");
    model.skip = std::int32_t(number("skip"));
    // Takes a boolean as it is; a number hides the marker unless it is 0.
    model.hidden = point["hidden"].isBool() ? point["hidden"].boolValue() : number("hidden") != 0;
    model.dataColors = point["dataColors"].isDictionary() ? point["dataColors"] : Value();
    return model;
}

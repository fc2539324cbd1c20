#pragma once
// JVRCTLaserPathLayer: the robot's cleaned path over the map bitmap, from
// the panel's JSON list of points {"x", "y"} in map pixels from the origin.
// Style comes from the first point: "type" colours each stretch by the
// type of the point it ends at (colours from the last point's
// "dataColors"); "skip" hides stretches that end at a point whose "skip"
// is 1; otherwise one line in pathColor. "isSmoothed" on the first point
// turns on Catmull-Rom smoothing.
//
// Each colour key draws in its own shape sublayer, in order of first use.
// Every render replaces what every sublayer shows (keys the new path does
// not use show nothing) and gives existing sublayers their current colour.
//
// Thread-safety: main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <cstdint>
#include <optional>
#include <string>

#include "features/sweeper/laser/JVRCTPathPoints.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/layer/CAShapeLayer.h"
#include "platform/uikit/view/UIView.h"

// The path's last point decoded: the robot's place, its marker settings
// and the colour of each stretch key.
struct JVRCTLaserPathCurrentModel {
    double x { 0 }, y { 0 }, degrees { 0 }, duration { 0 }, rate { 0 };
    std::optional<std::string> color, type, bgColor;
    std::int32_t skip { 0 };
    bool hidden { false };
    Value dataColors; // colour key text → colour text
    // None for a point that is no dictionary; values of another kind read
    // as unset.
    static std::optional<JVRCTLaserPathCurrentModel> fromPoint(const Value& point);
};

class JVRCTLaserPathSubLayer : public CAShapeLayer {
    JV_CLASS(JVRCTLaserPathSubLayer, CAShapeLayer)
public:
    // Sets the stroke colour (none for text that is no colour), round caps
    // and joins and no fill.
    void setDataColor(const Value& colorText);
    const Value& dataColor() const { return m_dataColor; }
    UIBezierPath& bezierPath() { return *m_bezier; }

private:
    Value m_dataColor;
    std::shared_ptr<UIBezierPath> m_bezier { UIBezierPath::bezierPath() };
};

class JVRCTLaserPathLayer : public UIView {
    JV_CLASS(JVRCTLaserPathLayer, UIView)
public:
    enum Style : unsigned { Plain = 0, Skip = 1, Typed = 2 };

    using UIView::UIView;

    float pathWidth() const { return m_pathWidth; }
    void setPathWidth(float width) { m_pathWidth = width; }
    const Value& pathColor() const { return m_pathColor; }
    void setPathColor(Value color) { m_pathColor = std::move(color); }
    const Value& pathData() const { return m_pathData; }
    // Parses the points, chooses the style and colours; fewer than two
    // points clear the layer.
    void setPathData(Value text);
    // The points as the general JSON parser reads them (read when asked).
    const Value& pathPoints() const;
    // The last point as sent (robot position and marker settings).
    const Value& lastPoint() const { return m_path.last; }
    // The last point decoded; none without points.
    const std::optional<JVRCTLaserPathCurrentModel>& currentPos() const { return m_currentPos; }
    const Value& dataColors() const;
    Style pathStyle() const { return m_style; }
    bool isSmoothed() const { return m_smoothed; }

    bool canRender() const;
    void renderWithOrigin(CGPoint origin, double scale = 1.0);
    void clearLayer();
    void setZoomScale(double) { }

    // The sublayer of a colour key ("0", "1", a type), for tests and pictures.
    std::shared_ptr<JVRCTLaserPathSubLayer> subLayerForKey(const std::string& key) const;
    // Colour keys in drawing order (first use).
    const std::vector<std::string>& usedKeys() const { return m_usedKeys; }

private:
    float m_pathWidth { 0 };
    Value m_pathColor;
    Value m_pathData;
    JVRCTPathPoints m_path;
    mutable std::optional<Value> m_pathPoints;
    std::optional<JVRCTLaserPathCurrentModel> m_currentPos;
    Style m_style { Plain };
    bool m_smoothed { false };
    std::map<std::string, std::shared_ptr<JVRCTLaserPathSubLayer>> m_layerMap;
    std::vector<std::string> m_usedKeys;
};

#pragma once
// JVDeviceSyncDetailSwitchView: a device's offered points drawn as the keys
// of a wall switch: a rounded square cut into one segment per point, a
// short bar near the bottom of each, and the segment of the model's point
// lit (filled and outlined, its outer corners following the square's).
// No point lit when the model names none; an empty square without
// segments when the device offers none.
//
// Thread-safety: main thread only.

#include <memory>
#include <vector>

#include "features/group/linkage/model/JVDeviceSyncDetailRows.h"
#include "platform/uikit/graphics/UIBezierPath.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/layer/CAShapeLayer.h"
#include "platform/uikit/view/UIView.h"

class JVDeviceSyncDetailSwitchView : public UIView {
    JV_CLASS(JVDeviceSyncDetailSwitchView, UIView)
public:
    static constexpr double kCornerRadius = 4;

    JVDeviceSyncDetailSwitchView();

    void setSwitchModel(const JVDeviceSyncDetailSwitchModel& model);
    long count() const { return m_count; }
    long currentIndex() const { return m_currentIndex; }
    const std::vector<std::shared_ptr<CAShapeLayer>>& lineLayers() const { return m_lineLayers; }
    const std::shared_ptr<CAGradientLayer>& gradientLayer() const { return m_gradientLayer; }
    const std::shared_ptr<CAShapeLayer>& selectedShaperLayer() const { return m_selectedShaperLayer; }

    // Corner radii in the order top-left, top-right, bottom-left, bottom-right.
    struct Corners {
        double topLeft, topRight, bottomLeft, bottomRight;
        bool operator==(const Corners&) const = default;
    };
    // The radii of the lit segment `index` of `count`.
    static Corners litCorners(long index, long count, double radius);
    // Radii fitted so that no side is shorter than its two corners.
    static Corners fitted(double width, double height, Corners radii);
    static std::shared_ptr<UIBezierPath> borderPathForBounds(const CGRect& bounds, Corners radii);
    static std::shared_ptr<UIBezierPath> roundRectPath(double width, double height, Corners radii);

    void layoutSubviews() override;

private:
    void rebuildBars();
    void colourBars();
    void placeLit();

    JVDeviceSyncDetailSwitchModel m_model;
    std::shared_ptr<CAShapeLayer> m_shapeLayer;
    std::shared_ptr<CAShapeLayer> m_selectedShaperLayer;
    std::shared_ptr<CAGradientLayer> m_gradientLayer;
    std::vector<std::shared_ptr<CAShapeLayer>> m_lineLayers;
    long m_count { 0 };
    long m_currentIndex { -1 };
};

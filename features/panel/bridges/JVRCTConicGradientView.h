#pragma once
// JVRCTConicGradientView: the "JVRCTConicGradientView" component: colours
// laid around the view's centre by angle, turned clockwise by `fromDegree`
// (radians here; the manager converts the script's degrees), optionally a
// ring with a transparent hole of `innerRadius` times the larger side.
// Above 1 only the background shows. Each change redraws.
//
// Thread rule: main queue.
#include <vector>

#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/view/UIView.h"

class JVRCTConicGradientView : public UIView {
    JV_CLASS(JVRCTConicGradientView, UIView)
public:
    JVRCTConicGradientView();

    double fromDegree() const { return m_fromDegree; }
    void setFromDegree(double radians) { m_fromDegree = radians, setNeedsDisplay(); }
    const std::vector<UIColorPtr>& colors() const { return m_colors; }
    void setColors(std::vector<UIColorPtr> colors) { m_colors = std::move(colors), setNeedsDisplay(); }
    const std::vector<double>& stops() const { return m_stops; }
    void setStops(std::vector<double> stops) { m_stops = std::move(stops), setNeedsDisplay(); }
    double innerRadius() const { return m_innerRadius; }
    void setInnerRadius(double r) { m_innerRadius = r, setNeedsDisplay(); }

    void drawRect(const CGRect& rect) override;

private:
    double m_fromDegree { 0 };
    std::vector<UIColorPtr> m_colors { UIColor::colorWithRed(1, 0, 0), UIColor::colorWithRed(0, 1, 0),
        UIColor::colorWithRed(0, 0, 1) };
    std::vector<double> m_stops { 0, 0.5, 1 };
    double m_innerRadius { 0 };
};

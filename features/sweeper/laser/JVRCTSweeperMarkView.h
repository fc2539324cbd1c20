#pragma once
// JVRCTSweeperMarkView: the robot or charger on the map: a round badge
// with an optional breathing disc behind it (from 0.8 to `rate` times its
// size while fading from 0.8 to 0.1 over `duration` seconds, then back, on
// the platform clock) and, for the charger, a dashed ring of `radius` map
// points (a 1.5 point line, dashes of 5 and 2). The mark keeps its
// screen size (the zoom transform countered); the ring's radius grows with
// the map while its line keeps its width. A panel's icon URL replaces the
// badge by that picture (the placeholder until it loads, and when it
// fails); the mark then takes the picture's size and starts breathing.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/foundation/Value.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/layer/CAShapeLayer.h"
#include "platform/uikit/view/UIView.h"

class JVRCTSweeperMarkView : public UIView {
    JV_CLASS(JVRCTSweeperMarkView, UIView)
public:
    enum class Kind { Robot, Pile };
    explicit JVRCTSweeperMarkView(Kind kind = Kind::Robot);

    void setBgColor(const Value& colorText);
    void setImageWithURLString(const std::string& url, UIImagePtr placeholder);
    const std::shared_ptr<UIImageView>& imageView() const { return m_imageView; }
    // Back to the badge, with no picture.
    void clearImage();
    void setDegrees(double degrees);
    double degrees() const { return m_degrees; }
    void setShowBreathing(bool on) { m_showBreathing = on; }
    bool showBreathing() const { return m_showBreathing; }
    void setRate(double rate) { m_rate = rate; }
    void setDuration(double seconds) { m_duration = seconds; }
    void startAnimation();
    void stopAnimation();
    bool isBreathing() const;

    void setShowBorder(bool on) { m_showBorder = on; }
    void setRadius(double radius) { m_radius = radius; }
    void setBorderColor(const Value& colorText) { m_borderColor = colorText; }
    void showBroderLayer();
    const std::shared_ptr<CAShapeLayer>& ringLayer() const { return m_ring; }
    const std::shared_ptr<CALayer>& discLayer() const { return m_disc; }
    const std::shared_ptr<CALayer>& badgeLayer() const { return m_badge; }

    // `inverse` counters the map's zoom; with `whole` the ring is countered
    // too, else only its line (width and dashes divided by the zoom).
    void setZoomTransform(const CGAffineTransform& inverse, double zoomScale, bool whole);

private:
    void layoutMarks();

    Kind m_kind;
    std::shared_ptr<CALayer> m_disc { CALayer::layer() };
    std::shared_ptr<CALayer> m_badge { CALayer::layer() };
    std::shared_ptr<CAShapeLayer> m_ring { CAShapeLayer::layer() };
    std::shared_ptr<UIImageView> m_imageView { std::make_shared<UIImageView>() };
    Value m_bgColor;
    Value m_borderColor;
    double m_degrees { 0 };
    double m_rate { 1.6 };
    double m_duration { 1.5 };
    double m_radius { 0 };
    double m_zoom { 1 };
    bool m_showBreathing { false };
    bool m_showBorder { false };
    std::string m_url;
};

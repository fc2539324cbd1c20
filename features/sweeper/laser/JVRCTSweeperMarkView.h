#pragma once
// JVRCTSweeperMarkView: the robot or charger on the map: a round badge
// (or the panel's picture) over a breathing disc (`groups`: from 0.8 to
// `rate` times its size while fading from 0.8 to 0.1 over `duration`
// seconds, then back, for good, on the platform clock) and, for the
// charger, a dashed ring of `radius` content points (a 1.5 point line, dashes
// of 5 and 2 on screen at any zoom). A panel's icon URL replaces the
// badge by that picture (the placeholder until it loads, and when it
// fails); the mark then takes the picture's size and starts breathing.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/foundation/Value.h"
#include "platform/uikit/animation/CAAnimationGroup.h"
#include "platform/uikit/animation/CABasicAnimation.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/layer/CAShapeLayer.h"
#include "platform/uikit/view/UIView.h"

class JVRCTSweeperMarkView : public UIView {
    JV_CLASS(JVRCTSweeperMarkView, UIView)
public:
    enum class Kind { Robot, Pile };
    explicit JVRCTSweeperMarkView(Kind kind = Kind::Robot);
    ~JVRCTSweeperMarkView() override;
    // The animation key of the breath on the disc's layer.
    static constexpr const char* kGroupAnimation = "kGroupAnimation";

    void setBgColor(const Value& colorText);
    void setImageWithURLString(const std::string& url, UIImagePtr placeholder);
    const std::shared_ptr<UIImageView>& imageView() const { return m_imageView; }
    // Back to the badge, with no picture.
    void clearImage();
    // Turns the picture only; the disc and the ring keep still.
    void setDegrees(double degrees);
    double degrees() const { return m_degrees; }
    void setShowBreathing(bool on) { m_showBreathing = on; }
    bool showBreathing() const { return m_showBreathing; }
    void setRate(double rate) { m_rate = rate; }
    void setDuration(double seconds) { m_duration = seconds; }
    void startAnimation();
    void stopAnimation();
    bool isBreathing() const;
    // Made on first breath, dropped by stopAnimation.
    const std::shared_ptr<CAAnimationGroup>& groups() const { return m_groups; }

    void setShowBorder(bool on) { m_showBorder = on; }
    void setRadius(double radius) { m_radius = radius; }
    void setBorderColor(const Value& colorText) { m_borderColor = colorText; }
    void showBroderLayer();
    const std::shared_ptr<CAShapeLayer>& ringLayer() const { return m_ring; }
    const std::shared_ptr<CALayer>& discLayer() const { return m_disc; }
    const std::shared_ptr<CALayer>& badgeLayer() const { return m_badge; }
    // Off: with no picture the mark shows nothing (the point and vision
    // maps show only a panel's pictures; the laser map keeps the badge).
    void setShowsBadge(bool on);
    bool showsBadge() const { return m_showsBadge; }

    // `transform` counters the map's zoom: with `enabled` the whole mark
    // keeps its screen size; without, only its picture does and the ring
    // grows with the map, its line and dashes divided by `zoomScale` so
    // they keep theirs.
    void setZoomTransform(const CGAffineTransform& transform);
    void setZoomTransform(const CGAffineTransform& transform, bool enabled);
    void setZoomTransform(const CGAffineTransform& transform, double zoomScale, bool enabled);

private:
    void setupSubviews();
    std::shared_ptr<CAAnimationGroup> makeGroups();
    // The picture's (and badge's) turn, then what counters the zoom.
    void applyPictureTransform();

    Kind m_kind;
    std::shared_ptr<CALayer> m_disc { CALayer::layer() };
    std::shared_ptr<CALayer> m_badge { CALayer::layer() };
    bool m_showsBadge { true };
    std::shared_ptr<CAShapeLayer> m_ring { CAShapeLayer::layer() };
    std::shared_ptr<UIImageView> m_imageView { std::make_shared<UIImageView>() };
    Value m_bgColor;
    Value m_borderColor;
    double m_degrees { 0 };
    double m_rate { 1.6 };
    double m_duration { 1.5 };
    double m_radius { 0 };
    // The icon at m_url has loaded (or failed to its placeholder).
    bool m_pictureIn { false };
    CGAffineTransform m_pictureZoom { CGAffineTransform::identity() };
    std::shared_ptr<CAAnimationGroup> m_groups;
    std::weak_ptr<CABasicAnimation> m_scaleAnimation;
    std::weak_ptr<CABasicAnimation> m_opacityAnimation;
    bool m_showBreathing { false };
    bool m_showBorder { false };
    std::string m_url;
};

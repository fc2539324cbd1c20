#pragma once
// JVLoadingAnimationView: the round loading spinner: an arc of at most 120
// degrees that grows from twelve o'clock, travels clockwise round the circle
// and shrinks back into the top, once every 1.3 s.
//
//   auto builder = std::make_shared<JVLoadingAnimationViewBuilder>();
//   builder->setRadius(20);
//   builder->setLineColor(UIColor::whiteColor());
//   auto spinner = std::make_shared<JVLoadingAnimationView>(builder);
//   box->addSubview(spinner);
//   spinner->beginAnimation();
//
// The view is a square of side 2 × radius + 2; width() and height() answer
// 2 × radius (the size callers lay it out with). Ticks run on the platform
// clock through a display link while the spinner is animating; each one
// rebuilds the arc's path for the cycle's progress and nothing else.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/view/UIView.h"

class CADisplayLink;
class CAShapeLayer;

class JVLoadingAnimationViewBuilder : public NSObject {
    JV_CLASS(JVLoadingAnimationViewBuilder, NSObject)
public:
    double radius() const { return m_radius; }
    void setRadius(double radius) { m_radius = radius; }
    // Grey when null.
    UIColorPtr lineColor() const { return m_lineColor; }
    void setLineColor(UIColorPtr color) { m_lineColor = std::move(color); }

private:
    UIColorPtr m_lineColor;
    double m_radius { 0 };
};

class JVLoadingAnimationView : public UIView {
    JV_CLASS(JVLoadingAnimationView, UIView)
public:
    JVLoadingAnimationView();
    explicit JVLoadingAnimationView(std::shared_ptr<JVLoadingAnimationViewBuilder> builder);
    ~JVLoadingAnimationView() override;

    // 2 × the builder's radius; 0 without a builder.
    double width() const;
    double height() const;
    std::shared_ptr<CAShapeLayer> shapeLayer() const { return m_shape; }

    // Position in the cycle, 0 to 1; setting it redraws the arc.
    double progress() const { return m_progress; }
    void setProgress(double progress);
    // Platform-clock milliseconds of the first tick; 0 until then.
    double startMSeconds() const { return m_startMSeconds; }

    // The arc's angles for `progress` (radians, 0 at three o'clock, growing
    // clockwise on screen); it runs from head back to tail counterclockwise.
    struct Arc {
        double head;
        double tail;
    };
    static Arc arcForProgress(double progress);

    // Starts the spinner; a second call while it runs does nothing.
    void beginAnimation();
    void stopAnimation();
    bool isAnimating() const { return m_link != nullptr; }

    // One period of the stroke, seconds.
    static constexpr double kPeriod = 1.3;

private:
    void tick();
    void redrawAnimateLayer();

    std::shared_ptr<JVLoadingAnimationViewBuilder> m_builder;
    std::shared_ptr<CAShapeLayer> m_shape;
    std::shared_ptr<CADisplayLink> m_link;
    double m_progress { 0 };
    double m_startMSeconds { 0 };
    bool m_started { false };
};

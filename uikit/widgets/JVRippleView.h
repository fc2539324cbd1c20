#pragma once
// JVRippleView: emits expanding ripples from one point (the radar while
// devices are searched): one every birthRate seconds, or bursts of
// groupCount ripples birthRate apart every groupDuration seconds. What a
// ripple looks like and how it lives is the ripple layer class's business
// (JVRippleLayerProtocol); the view places, starts and recycles the layers.
//
//   ripple->setRippleLayerClass([] { return std::make_shared<RingLayer>(); });
//   ripple->start();
//   ...
//   ripple->stop();                      // running ripples finish
//
// The timer and the life animations reach the view weakly: a view that is
// gone receives nothing. Finished layers are reused.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "platform/uikit/view/UIView.h"

class CAPropertyAnimation;
class JVRippleView;
class NSTimer;

class JVRippleLayerProtocol {
public:
    virtual ~JVRippleLayerProtocol() = default;
    virtual bool respondsToLifeAnimation() const { return true; }
    // The animation that makes one ripple live and end.
    virtual std::shared_ptr<CAPropertyAnimation> lifeAnimationForLayer(double lifeTime, JVRippleView& view) = 0;
};

class JVRippleViewDelegateProtocol {
public:
    virtual ~JVRippleViewDelegateProtocol() = default;
    virtual bool respondsToWillLaunchLayer() const { return true; }
    virtual void rippleView_willLaunchLayer(JVRippleView& view, CALayer& layer) = 0;
};

class JVRippleView : public UIView {
    JV_CLASS(JVRippleView, UIView)
public:
    // The layer class: makes a new ripple layer (a CALayer that should
    // also be a JVRippleLayerProtocol).
    using LayerFactory = std::function<std::shared_ptr<CALayer>()>;
    static constexpr const char* kLifeAnimationKey = "jv_rippleLifeAnimation";

    JVRippleView();
    explicit JVRippleView(const CGRect& frame);
    ~JVRippleView() override;

    void start();
    void stop();

    std::shared_ptr<JVRippleViewDelegateProtocol> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<JVRippleViewDelegateProtocol> d) { m_delegate = std::move(d); }
    const LayerFactory& rippleLayerClass() const { return m_layerClass; }
    void setRippleLayerClass(LayerFactory factory) { m_layerClass = std::move(factory); }
    std::shared_ptr<UIView> emitterView() const { return m_emitterView; }
    void setEmitterView(std::shared_ptr<UIView> view);
    CGPoint emitterLocation() const { return m_emitterLocation; }
    void setEmitterLocation(CGPoint location);
    double lifeTime() const { return m_lifeTime; }
    void setLifeTime(double t) { m_lifeTime = t; }
    double birthRate() const { return m_birthRate; }
    void setBirthRate(double r) { m_birthRate = r; }
    long groupCount() const { return m_groupCount; }
    void setGroupCount(long n);
    double groupDuration() const { return m_groupDuration; }
    void setGroupDuration(double d);
    bool isWorking() const { return m_isWorking; }
    const std::vector<std::shared_ptr<CALayer>>& idleLayerArray() const { return m_idleLayers; }
    std::shared_ptr<NSTimer> launchTimer() const { return m_timer; }
    // Layers made so far (reuse keeps this at the most alive at once).
    std::size_t layersMade() const { return m_layersMade; }

    void layoutSubviews() override;

private:
    void launch();
    void emitOne();
    void recycle(const std::shared_ptr<CALayer>& layer);

    std::weak_ptr<JVRippleViewDelegateProtocol> m_delegate;
    LayerFactory m_layerClass;
    std::shared_ptr<UIView> m_emitterView;
    CGPoint m_emitterLocation { 0.5, 0.5 };
    double m_lifeTime { 5.0 };
    double m_birthRate { 3.5 };
    long m_groupCount { 0 };
    double m_groupDuration { 3.5 };
    bool m_isWorking { false };
    std::vector<std::shared_ptr<CALayer>> m_idleLayers;
    std::shared_ptr<NSTimer> m_timer;
    std::size_t m_layersMade { 0 };
};

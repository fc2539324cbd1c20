#pragma once
// A basic animation paced by a damped spring (mass, stiffness, damping,
// initial velocity in units of the whole distance per second). Its
// duration should be settlingDuration(); the last frame lands on the end
// value whatever the spring would still do.

#include "platform/uikit/animation/CABasicAnimation.h"

class CASpringAnimation : public CABasicAnimation {
    JV_CLASS(CASpringAnimation, CABasicAnimation)
public:
    static std::shared_ptr<CASpringAnimation> animationWithKeyPath(std::string keyPath);

    double mass() const { return m_mass; }
    void setMass(double v) { m_mass = v > 0 ? v : 1; }
    double stiffness() const { return m_stiffness; }
    void setStiffness(double v) { m_stiffness = v > 0 ? v : 100; }
    double damping() const { return m_damping; }
    void setDamping(double v) { m_damping = v >= 0 ? v : 10; }
    double initialVelocity() const { return m_velocity; }
    void setInitialVelocity(double v) { m_velocity = v; }

    // Time until the motion stays within 0.1 % of the distance.
    double settlingDuration() const;
    // Progress of the spring from 0 to 1 after `seconds`.
    double springValue(double seconds) const;

    // Spring progress for a view animation that must settle in `duration`
    // with the platform's damping ratio (0...1] and initial velocity.
    static double dampedProgress(double t, double duration, double dampingRatio, double velocity);

protected:
    double curveValue(double t) const override;

private:
    double m_mass { 1 };
    double m_stiffness { 100 };
    double m_damping { 10 };
    double m_velocity { 0 };
};

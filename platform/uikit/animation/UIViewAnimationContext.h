#pragma once
// The open view-animation block on this thread, if any. Layers that
// animate with views report each model change to it; it turns the change
// into an additive animation with the block's timing and counts it
// towards the block's completion.

#include <functional>
#include <memory>
#include <string_view>

#include "platform/uikit/animation/AnimatableValue.h"

class CALayer;
class CAPropertyAnimation;

class UIViewAnimationContext {
public:
    struct Timing {
        double duration { 0.25 };
        double delay { 0 };
        // Eased progress for the elapsed fraction; null for the default curve.
        std::function<double(double)> curve;
        float repeatCount { 0 };
        bool autoreverses { false };
    };

    // Runs `changes` with this context open; then calls `completion` once
    // every animation it made has stopped (at once, on the main queue, when
    // it made none).
    static void run(const Timing& timing, const std::function<void()>& changes,
        std::function<void(bool finished)> completion);
    // Runs `changes` with animations off, even inside an open block.
    static void withoutAnimation(const std::function<void()>& changes);

    // Inside an open block: runs `changes` over a part of its time
    // (fractions of its duration), counting towards the same completion.
    static void runPart(double relativeStart, double relativeDuration, const std::function<void()>& changes);

    static UIViewAnimationContext* current();
    void layerChanged(CALayer& layer, std::string_view keyPath, const AnimatableValue& from, const AnimatableValue& to);

    // Key-frame blocks narrow the timing of what they change.
    Timing& timing() { return m_timing; }

private:
    struct Group;
    Timing m_timing;
    std::shared_ptr<Group> m_group;
};

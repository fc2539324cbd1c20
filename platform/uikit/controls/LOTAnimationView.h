#pragma once
// LOTAnimationView: plays a vector animation (a Lottie JSON file) with
// rlottie: set its progress to show one frame, or play a stretch of it on
// the platform clock, once or looping, at a speed. Frames are rendered at
// the view's pixel size and drawn aspect-fit (the content mode).
//
//   auto pull = LOTAnimationView::animationNamed_inBundle("JVSmartRefreshHeader/load", bundle);
//   pull->setAnimationProgress(0.5);                      // half way
//   refresh->setLoopAnimation(true);
//   refresh->playFromProgress_toProgress_withCompletion(0.19, 0.59, nullptr);
//
// A play that is paused, stopped or replaced ends its completion with
// false; one that reaches its end (not looping) ends it with true.
//
// Thread-safety: main thread only.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/view/UIView.h"

class CADisplayLink;
class NSBundle;

namespace rlottie {
class Animation;
}

class LOTAnimationView : public UIView {
    JV_CLASS(LOTAnimationView, UIView)
public:
    using Completion = std::function<void(bool finished)>;

    LOTAnimationView();
    ~LOTAnimationView() override;
    // "<name>.json" in the bundle (the main bundle when null); a view that
    // plays nothing when the file is missing or not an animation.
    static std::shared_ptr<LOTAnimationView> animationNamed_inBundle(const std::string& name,
        const std::shared_ptr<NSBundle>& bundle);
    static std::shared_ptr<LOTAnimationView> animationWithFilePath(const std::filesystem::path& path);

    bool hasAnimation() const { return m_animation != nullptr; }
    double duration() const;
    std::size_t totalFrames() const;
    CGSize animationSize() const;

    double animationProgress() const { return m_progress; }
    void setAnimationProgress(double progress);
    bool loopAnimation() const { return m_loop; }
    void setLoopAnimation(bool loop) { m_loop = loop; }
    double animationSpeed() const { return m_speed; }
    void setAnimationSpeed(double speed) { m_speed = speed > 0 ? speed : 1; }
    bool isAnimationPlaying() const { return m_playing; }

    void play() { playFromProgress_toProgress_withCompletion(m_progress, 1, nullptr); }
    void playWithCompletion(Completion completion) { playFromProgress_toProgress_withCompletion(m_progress, 1, std::move(completion)); }
    void playFromProgress_toProgress_withCompletion(double from, double to, Completion completion);
    void playToProgress_withCompletion(double to, Completion completion)
    {
        playFromProgress_toProgress_withCompletion(m_progress, to, std::move(completion));
    }
    // Keeps the frame shown.
    void pause();
    // Back to progress 0.
    void stop();

    // The frame at a progress, rendered at a pixel size (for tests and drawing).
    UIImagePtr renderFrameAtProgress(double progress, int pixelWidth, int pixelHeight) const;

    void drawRect(const CGRect& rect) override;

private:
    void tick(double now);
    void finish(bool finished);

    std::unique_ptr<rlottie::Animation> m_animation;
    std::shared_ptr<CADisplayLink> m_link;
    Completion m_completion;
    double m_progress { 0 };
    double m_from { 0 };
    double m_to { 1 };
    double m_lastTick { -1 };
    double m_speed { 1 };
    bool m_loop { false };
    bool m_playing { false };
};

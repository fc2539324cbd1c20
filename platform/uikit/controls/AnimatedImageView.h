#pragma once
// AnimatedImageView: an image view that plays an AnimatedImage (a GIF) on
// the platform clock, one frame per the file's delays, looping as the
// file says (for ever by default). A still picture set with
// setStillImage() stops it. Nothing plays until startAnimating(); a
// view made with an animation and autoplay starts at once.
//
//   auto mark = std::make_shared<AnimatedImageView>();
//   mark->setAnimatedImage(AnimatedImage::animatedImageNamed("Activator.bundle/jv_activator_search_loading"));
//   mark->startAnimating();
//
// Thread-safety: main thread only.

#include <cstddef>
#include <memory>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/graphics/AnimatedImage.h"

class CADisplayLink;

class AnimatedImageView : public UIImageView {
    JV_CLASS(AnimatedImageView, UIImageView)
public:
    AnimatedImageView() = default;
    ~AnimatedImageView() override;

    const std::shared_ptr<AnimatedImage>& animatedImage() const { return m_animated; }
    // Shows its first frame; a playing view goes on with the new one.
    void setAnimatedImage(std::shared_ptr<AnimatedImage> image);
    // A still picture in place of any animation.
    void setStillImage(UIImagePtr image);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_playing; }
    std::size_t currentFrameIndex() const { return m_index; }

private:
    void tick(double now);
    void showFrame(std::size_t index);

    std::shared_ptr<AnimatedImage> m_animated;
    std::shared_ptr<CADisplayLink> m_link;
    double m_started { -1 };
    std::size_t m_index { 0 };
    bool m_playing { false };
};

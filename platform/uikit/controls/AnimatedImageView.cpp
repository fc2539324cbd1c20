/*
 * Plays an animated image from a display link: each tick turns the time since playback began into
 * a frame index and swaps the shown image. Setting an animated image shows its poster and keeps
 * the current playing or paused state, so a stopped view still needs startAnimating().
 */
#include "platform/uikit/controls/AnimatedImageView.h"

#include "platform/uikit/animation/CADisplayLink.h"

JV_REGISTER_CLASS(AnimatedImageView);

AnimatedImageView::~AnimatedImageView()
{
    if (m_link)
        m_link->invalidate();
}

void AnimatedImageView::setAnimatedImage(std::shared_ptr<AnimatedImage> image)
{
    m_animated = std::move(image);
    // Negative means no start time yet; if already playing, the next tick restarts timing for the
    // new image.
    m_started = -1;
    m_index = 0;
    setImage(m_animated ? m_animated->posterImage() : nullptr);
    if (!m_animated)
        stopAnimating();
}

void AnimatedImageView::setStillImage(UIImagePtr image)
{
    stopAnimating();
    m_animated.reset();
    m_index = 0;
    setImage(std::move(image));
}

void AnimatedImageView::startAnimating()
{
    if (m_playing || !m_animated || m_animated->frameCount() < 2)
        return;
    m_playing = true;
    m_started = -1;
    if (!m_link) {
        // A strong capture would let the link's block keep this view alive, so the destructor
        // could not invalidate the link.
        std::weak_ptr<AnimatedImageView> weak = sharedFromThis<AnimatedImageView>();
        m_link = CADisplayLink::displayLink([weak](CADisplayLink& link) {
            if (auto self = weak.lock())
                self->tick(link.timestamp());
        });
    }
    m_link->setPaused(false);
}

void AnimatedImageView::stopAnimating()
{
    m_playing = false;
    if (m_link)
        m_link->setPaused(true);
}

void AnimatedImageView::tick(double now)
{
    if (!m_playing || !m_animated)
        return;
    // The first frame already shows; time counts from this tick.
    if (m_started < 0)
        m_started = now;
    double elapsed = now - m_started;
    int loops = m_animated->loopCount();
    // With a 2 s duration and 3 loops, the first tick at 6 s or later holds the last frame and
    // pauses; a count of 0 repeats endlessly.
    if (loops > 0 && elapsed >= m_animated->duration() * loops) {
        showFrame(m_animated->frameCount() - 1);
        return stopAnimating();
    }
    showFrame(m_animated->frameIndexAtTime(elapsed));
}

void AnimatedImageView::showFrame(std::size_t index)
{
    if (index == m_index && image())
        return;
    m_index = index;
    setImage(m_animated->frameAt(index));
}

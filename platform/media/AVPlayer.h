#pragma once
// AVPlayer: plays one video address (GStreamer's playbin: files, http and
// https, whatever the installed plugins decode) and hands its pictures to
// the main queue, so a view shows them like any other image. Sound goes to
// the desktop's audio output when the video has any.
//
//   auto player = AVPlayer::playerWithURL("https://cdn.example.com/a.mp4");
//   player->onFrame = [weak](const UIImagePtr& frame) { ... };
//   player->play();
//
// pause() before play() shows the first picture without playing on.
// onReady comes once the stream is open, with its length (0 when unknown);
// currentTime() is the position shown, seekTo() moves it to the key frame
// at or before the time asked (a video seeks in whole groups of pictures).
// loadedTimeRanges() tells what of the stream is in hand (a file whole,
// a download as far as it came); onLoadedTimeRanges follows each change
// the stream reports while it downloads, and comes once when it opens.
// setMuted() silences the sound; setLoops() starts the video again at its
// end instead of calling onEnd (guide videos play muted, round and round). A
// stream that fails ends in onError once (and no further pictures); the
// end of the stream calls onEnd. Playback runs on GStreamer's own clock
// and threads; only the callbacks come to the main queue, and none comes
// after the player is gone.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/uikit/graphics/UIImage.h"

class AVPlayer : public std::enable_shared_from_this<AVPlayer> {
public:
    // nullptr when the media framework or its player is not installed.
    static std::shared_ptr<AVPlayer> playerWithURL(const std::string& url);
    static bool isAvailable();
    ~AVPlayer();
    AVPlayer(const AVPlayer&) = delete;
    AVPlayer& operator=(const AVPlayer&) = delete;

    const std::string& url() const { return m_url; }
    void play();
    void pause();
    // Stops and releases the stream; play() starts it again from the start.
    void stop();
    bool isMuted() const { return m_muted; }
    void setMuted(bool muted);
    bool loops() const { return m_loops; }
    void setLoops(bool loops) { m_loops = loops; }
    // How often a looping video started again.
    int restarts() const { return m_restarts; }
    // The last picture shown; null before the first.
    UIImagePtr currentFrame() const { return m_frame; }
    bool failed() const { return m_failed; }
    bool isReady() const { return m_ready; }
    // Seconds; 0 before onReady.
    double duration() const { return m_duration; }
    double currentTime() const;
    void seekTo(double seconds);
    // Whether it plays (the rate: 1 playing, 0 paused, stopped or ended).
    bool isPlaying() const { return m_playing; }
    float rate() const { return m_playing ? 1.0f : 0.0f; }
    // To the picture at value/timescale seconds exactly, not the key frame
    // before it; completion(true) on the main queue once that picture is
    // up, (false) when a newer seek or a failure came first.
    void seekToTime(std::int64_t value, std::int32_t timescale, std::function<void(bool finished)> completion);
    // `block` with currentTime() every `interval` seconds of the platform
    // clock while the player lives; the token removes it.
    using TimeObserver = std::shared_ptr<void>;
    TimeObserver addPeriodicTimeObserverForInterval(double interval, std::function<void(double time)> block);
    void removeTimeObserver(const TimeObserver& observer);

    std::function<void(const UIImagePtr& frame)> onFrame;
    std::function<void()> onEnd;
    std::function<void(const NSError& error)> onError;
    std::function<void(double duration)> onReady;
    std::function<void()> onLoadedTimeRanges;

    // Seconds of the stream in hand, from `start` for `duration`.
    struct TimeRange {
        double start { 0 };
        double duration { 0 };
        bool operator==(const TimeRange&) const = default;
    };
    // In stream order; empty before the stream opens or when nothing came.
    std::vector<TimeRange> loadedTimeRanges() const;

    struct Pipeline;

private:
    AVPlayer() = default;
    void deliverFrame(const UIImagePtr& frame);
    void deliverEnd();
    void deliverError(const NSError& error);
    void deliverReady();
    void deliverBuffering();

    std::string m_url;
    std::unique_ptr<Pipeline> m_pipeline;
    UIImagePtr m_frame;
    bool m_failed { false };
    bool m_ready { false };
    double m_duration { 0 };
    bool m_muted { false };
    bool m_loops { false };
    bool m_playing { false };
    std::function<void(bool)> m_seekCompletion;
    int m_restarts { 0 };
};

/*
 * Plays one video through a playbin whose appsink turns each decoded picture into an image.
 * GStreamer's threads enter through Pipeline, which holds the player only weakly and posts
 * pictures and bus messages to the main queue; there the deliver methods change the player's state
 * and call the client's callbacks. m_ready, set by the first async-done and cleared by stop(),
 * opens the way for seeks, positions and loaded ranges. m_failed shuts out play, seeks and
 * deliveries until stop() clears it. One seek completion at most waits in m_seekCompletion, and
 * whoever ends that seek takes it out before calling it.
 */
#include "platform/media/AVPlayer.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include "platform/foundation/Dispatch.h"
#include "platform/media/GStreamerCalls.h"

namespace {

constexpr const char* kDomain = "AVFoundationErrorDomain";

bool startFramework()
{
    // A function-local static runs this once, even with several threads asking, and keeps the
    // answer: a failed start is not tried again in this process.
    static const bool started = [] {
        // Loaded with the first video, not with the program.
        if (!GStreamerLibrary::shared())
            return false;
        GError* error = nullptr;
        bool ok = gst_init_check(nullptr, nullptr, &error);
        if (error)
            g_error_free(error);
        return ok;
    }();
    return started;
}

// A BGRx picture (the byte order of the platform's 0xAARRGGBB words on this
// little-endian machine) as an opaque image.
UIImagePtr imageOf(GstSample* sample)
{
    GstVideoInfo info;
    if (!gst_video_info_from_caps(&info, gst_sample_get_caps(sample)))
        return nullptr;
    GstVideoFrame frame;
    if (!gst_video_frame_map(&frame, &info, gst_sample_get_buffer(sample), GST_MAP_READ))
        return nullptr;
    int width = GST_VIDEO_FRAME_WIDTH(&frame), height = GST_VIDEO_FRAME_HEIGHT(&frame);
    // The stride is the distance in bytes between rows and may exceed width * 4 because of
    // padding, so rows are copied one by one into the tightly packed vector.
    int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
    const auto* data = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        std::memcpy(&pixels[std::size_t(y) * std::size_t(width)], data + std::size_t(y) * std::size_t(stride),
            std::size_t(width) * 4);
        // The fourth byte of BGRx carries no meaning, yet the image reads it as alpha: 0x00336699
        // becomes 0xFF336699. Without this the picture could come out transparent.
        for (int x = 0; x < width; ++x)
            pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] |= 0xFF000000u;
    }
    gst_video_frame_unmap(&frame);
    return UIImage::imageWithPixels(width, height, pixels);
}

} // namespace

// The playbin and what its streaming threads reach: only `owner`, a weak
// reference, set before the stream starts and read after it stopped.
struct AVPlayer::Pipeline {
    GstElement* playbin { nullptr };
    std::weak_ptr<AVPlayer> owner;

    // Runs on a streaming thread. The pixels are copied into an image there, so the sample goes
    // back at once and the main queue gets only the finished picture. A sample that cannot be
    // pulled or converted is skipped with GST_FLOW_OK, since an error value would stop the stream.
    static GstFlowReturn sample(GstAppSink* sink, gpointer data, bool preroll)
    {
        auto* self = static_cast<Pipeline*>(data);
        GstSample* s = preroll ? gst_app_sink_pull_preroll(sink) : gst_app_sink_pull_sample(sink);
        if (!s)
            return GST_FLOW_OK;
        UIImagePtr image = imageOf(s);
        gst_sample_unref(s);
        // The block copies the weak reference instead of capturing `self`, because the Pipeline
        // may be gone when it runs. Locking happens only on the main queue, so a streaming thread
        // never holds the last reference and never ends up joining itself in ~Pipeline.
        if (image)
            DispatchQueue::main()->async([owner = self->owner, image] {
                if (auto player = owner.lock())
                    player->deliverFrame(image);
            });
        return GST_FLOW_OK;
    }
    static GstFlowReturn onPreroll(GstAppSink* sink, gpointer data) { return sample(sink, data, true); }
    static GstFlowReturn onSample(GstAppSink* sink, gpointer data) { return sample(sink, data, false); }

    // Called on whichever thread posts the message, so it only forwards to the main queue. Error
    // text is copied out first, as the message does not outlive this call.
    static GstBusSyncReply onMessage(GstBus*, GstMessage* message, gpointer data)
    {
        auto* self = static_cast<Pipeline*>(data);
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) {
            DispatchQueue::main()->async([owner = self->owner] {
                if (auto player = owner.lock())
                    player->deliverEnd();
            });
        } else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ASYNC_DONE) {
            // The stream is open (prerolled): its length can be asked.
            DispatchQueue::main()->async([owner = self->owner] {
                if (auto player = owner.lock())
                    player->deliverReady();
            });
        } else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_BUFFERING) {
            // A download moved on: what is in hand is asked on the main queue.
            DispatchQueue::main()->async([owner = self->owner] {
                if (auto player = owner.lock())
                    player->deliverBuffering();
            });
        } else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
            GError* error = nullptr;
            gst_message_parse_error(message, &error, nullptr);
            std::string text = error && error->message ? error->message : "the video cannot be played";
            if (error)
                g_error_free(error);
            DispatchQueue::main()->async([owner = self->owner, text] {
                if (auto player = owner.lock())
                    player->deliverError(NSError(kDomain, -11800, text));
            });
        }
        // Dropping releases the message. Nothing here pops the bus, so passed messages would pile
        // up in its queue.
        return GST_BUS_DROP;
    }

    ~Pipeline()
    {
        if (!playbin)
            return;
        // Joins the streaming threads: no callback runs after this.
        gst_element_set_state(playbin, GST_STATE_NULL);
        GstBus* bus = gst_element_get_bus(playbin);
        gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        gst_object_unref(bus);
        gst_object_unref(playbin);
    }
};

bool AVPlayer::isAvailable()
{
    if (!startFramework())
        return false;
    GstElementFactory* factory = gst_element_factory_find("playbin");
    if (!factory)
        return false;
    gst_object_unref(factory);
    return true;
}

std::shared_ptr<AVPlayer> AVPlayer::playerWithURL(const std::string& url)
{
    if (!startFramework())
        return nullptr;
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    GstElement* sink = gst_element_factory_make("appsink", nullptr);
    // Either element can be missing by itself when its plugin is not installed; the one that was
    // made is released before giving up.
    if (!playbin || !sink) {
        if (playbin)
            gst_object_unref(playbin);
        if (sink)
            gst_object_unref(sink);
        return nullptr;
    }
    std::shared_ptr<AVPlayer> player(new AVPlayer());
    player->m_url = url;
    player->m_pipeline = std::make_unique<Pipeline>();
    Pipeline* pipeline = player->m_pipeline.get();
    pipeline->playbin = playbin;
    // Must precede the first state change: streaming threads read `owner` without a lock.
    pipeline->owner = player;

    GstCaps* caps = gst_caps_from_string("video/x-raw,format=BGRx");
    // BGRx makes playbin convert whatever the decoder yields into the one layout imageOf() reads.
    // With two buffers at most and drop on, a slow reader loses the oldest pictures instead of
    // stalling the stream.
    g_object_set(sink, "caps", caps, "max-buffers", 2, "drop", TRUE, nullptr);
    gst_caps_unref(caps);
    GstAppSinkCallbacks callbacks {};
    callbacks.new_preroll = &Pipeline::onPreroll;
    callbacks.new_sample = &Pipeline::onSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, pipeline, nullptr);
    // Setting the property hands the sink to playbin, which is why ~Pipeline releases only
    // playbin.
    g_object_set(playbin, "uri", url.c_str(), "video-sink", sink, nullptr);
    GstBus* bus = gst_element_get_bus(playbin);
    gst_bus_set_sync_handler(bus, &Pipeline::onMessage, pipeline, nullptr);
    gst_object_unref(bus);
    return player;
}

AVPlayer::~AVPlayer() = default;

void AVPlayer::play()
{
    if (m_pipeline && !m_failed) {
        gst_element_set_state(m_pipeline->playbin, GST_STATE_PLAYING);
        m_playing = true;
    }
}

void AVPlayer::pause()
{
    if (m_pipeline && !m_failed)
        gst_element_set_state(m_pipeline->playbin, GST_STATE_PAUSED);
    m_playing = false;
}

// Clearing m_failed lets play() try again after an error. A waiting seek hears false from within
// this call, after the flags are reset.
void AVPlayer::stop()
{
    if (m_pipeline)
        gst_element_set_state(m_pipeline->playbin, GST_STATE_NULL);
    m_failed = false;
    m_ready = false;
    m_playing = false;
    if (auto done = std::exchange(m_seekCompletion, nullptr))
        done(false);
}

void AVPlayer::seekToTime(std::int64_t value, std::int32_t timescale, std::function<void(bool finished)> completion)
{
    // Exchange empties the member before the call, so a completion that itself starts a seek does
    // not have its new completion overwritten or called twice.
    if (auto replaced = std::exchange(m_seekCompletion, nullptr))
        replaced(false);
    // A refused seek answers through the main queue, so the caller never gets its own completion
    // from inside this call.
    if (!m_pipeline || m_failed || !m_ready || timescale <= 0) {
        if (completion)
            DispatchQueue::main()->async([completion] { completion(false); });
        return;
    }
    // Multiplying before dividing keeps the fraction: value 1 at timescale 30 gives 33,333,333 ns,
    // where dividing first would give 0. Negative values go to the start.
    gint64 target = gint64(std::max<std::int64_t>(0, value) * GST_SECOND / timescale);
    m_seekCompletion = std::move(completion);
    // An exact seek decodes from the key frame on and shows the asked picture.
    if (!gst_element_seek_simple(m_pipeline->playbin, GST_FORMAT_TIME,
            GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), target))
        if (auto done = std::exchange(m_seekCompletion, nullptr))
            DispatchQueue::main()->async([done] { done(false); });
}

AVPlayer::TimeObserver AVPlayer::addPeriodicTimeObserverForInterval(double interval, std::function<void(double time)> block)
{
    // The timer holds the player weakly, so an observer does not keep it alive; ticks after its
    // end do nothing.
    std::weak_ptr<AVPlayer> weak = weak_from_this();
    return NSTimer::scheduledTimer(interval, true, [weak, block] {
        if (auto self = weak.lock())
            block(self->currentTime());
    });
}

void AVPlayer::removeTimeObserver(const TimeObserver& observer)
{
    // The token is the timer with its type erased, so the cast holds only for tokens from
    // addPeriodicTimeObserverForInterval(). A null token is ignored.
    if (auto timer = std::static_pointer_cast<NSTimer>(observer))
        timer->invalidate();
}

void AVPlayer::deliverReady()
{
    // Every flushing seek ends in another async-done: the first one opens
    // the stream, the later ones end a seek.
    if (m_failed || !m_pipeline)
        return;
    if (m_ready) {
        if (auto done = std::exchange(m_seekCompletion, nullptr))
            done(true);
        return;
    }
    gint64 length = 0;
    // A live stream may have no length; it still becomes ready, with m_duration left as it was.
    if (gst_element_query_duration(m_pipeline->playbin, GST_FORMAT_TIME, &length) && length > 0)
        m_duration = double(length) / double(GST_SECOND);
    // Set before the callbacks, so onReady may seek at once and deliverBuffering() below is not
    // turned away.
    m_ready = true;
    if (onReady)
        onReady(m_duration);
    deliverBuffering();
}

void AVPlayer::deliverBuffering()
{
    if (m_failed || !m_ready)
        return;
    if (onLoadedTimeRanges)
        onLoadedTimeRanges();
}

std::vector<AVPlayer::TimeRange> AVPlayer::loadedTimeRanges() const
{
    std::vector<TimeRange> ranges;
    if (!m_pipeline || !m_ready || m_failed)
        return ranges;
    GstQuery* query = gst_query_new_buffering(GST_FORMAT_PERCENT);
    if (gst_element_query(m_pipeline->playbin, query)) {
        GstFormat format = GST_FORMAT_UNDEFINED;
        // The answering element may reply in another format than the one asked for, so the format
        // is read back before the ranges are interpreted.
        gst_query_parse_buffering_range(query, &format, nullptr, nullptr, nullptr);
        guint count = gst_query_get_n_buffering_ranges(query);
        for (guint i = 0; i < count; ++i) {
            gint64 start = 0, stop = 0;
            if (!gst_query_parse_nth_buffering_range(query, i, &start, &stop) || stop <= start)
                continue;
            // Percent values run to GST_FORMAT_PERCENT_MAX, 1,000,000. In a 120 s video, 500,000
            // to 750,000 gives from 60 and to 90, stored as start 60 and duration 30. Without a
            // known length such a range cannot be placed and is left out.
            if (format == GST_FORMAT_PERCENT && m_duration > 0) {
                double from = double(start) / GST_FORMAT_PERCENT_MAX * m_duration;
                double to = double(stop) / GST_FORMAT_PERCENT_MAX * m_duration;
                ranges.push_back({ from, to - from });
            } else if (format == GST_FORMAT_TIME) {
                ranges.push_back({ double(start) / double(GST_SECOND), double(stop - start) / double(GST_SECOND) });
            }
        }
    }
    gst_query_unref(query);
    // A file is in hand whole where its source tells of no download.
    if (ranges.empty() && m_duration > 0 && (m_url.starts_with("file://") || m_url.starts_with("/")))
        ranges.push_back({ 0, m_duration });
    return ranges;
}

double AVPlayer::currentTime() const
{
    gint64 position = 0;
    if (!m_pipeline || !m_ready || !gst_element_query_position(m_pipeline->playbin, GST_FORMAT_TIME, &position) || position < 0)
        return 0;
    return double(position) / double(GST_SECOND);
}

void AVPlayer::seekTo(double seconds)
{
    if (!m_pipeline || m_failed || !m_ready)
        return;
    // With key frames at 0 s and 5 s, asking for 7.2 lands on 5: less decoding than the exact seek
    // of seekToTime(), and no completion to wait for.
    gint64 target = gint64(std::max(0.0, seconds) * double(GST_SECOND));
    gst_element_seek_simple(m_pipeline->playbin, GST_FORMAT_TIME,
        GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT | GST_SEEK_FLAG_SNAP_BEFORE), target);
}

void AVPlayer::deliverFrame(const UIImagePtr& frame)
{
    if (m_failed)
        return;
    // Stored first, so currentFrame() inside onFrame already gives this picture.
    m_frame = frame;
    if (onFrame)
        onFrame(frame);
}

void AVPlayer::setMuted(bool muted)
{
    m_muted = muted;
    if (m_pipeline)
        g_object_set(m_pipeline->playbin, "mute", gboolean(muted), nullptr);
}

void AVPlayer::deliverEnd()
{
    if (m_failed)
        return;
    if (m_loops && m_pipeline) {
        ++m_restarts;
        // The flush clears the end-of-stream state and the pipeline is still set to playing, so it
        // runs on without play(). The async-done that follows finds m_ready set, so onReady does
        // not come again.
        gst_element_seek_simple(m_pipeline->playbin, GST_FORMAT_TIME,
            GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT), 0);
        return;
    }
    m_playing = false;
    if (onEnd)
        onEnd();
}

void AVPlayer::deliverError(const NSError& error)
{
    if (m_failed)
        return;
    // Set before any callback runs: later errors and pictures already queued are then ignored, and
    // a completion that calls play() or seeks is refused.
    m_failed = true;
    m_playing = false;
    if (auto done = std::exchange(m_seekCompletion, nullptr))
        done(false);
    if (m_pipeline)
        gst_element_set_state(m_pipeline->playbin, GST_STATE_NULL);
    if (onError)
        onError(error);
}

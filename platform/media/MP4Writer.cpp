/*
 * Puts H.264 access units and optional Opus packets into an MP4 file without encoding them again.
 * The first IDR access unit starts the file: start() takes the parameter sets and picture size
 * from it, creates the tracks and writes the header. Video then runs one picture behind its input,
 * since the held picture gets its duration from the next one; close() writes the last picture and
 * the trailer. File times count from the first picture. Both tracks fill the same AVPacket without
 * a lock, so calls on one writer must not overlap.
 */
#include "platform/media/MP4Writer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <opus/opus.h>

#include "platform/media/AnnexB.h"
#include "platform/media/FFmpegLibrary.h"

const char* const kMP4WriterErrorDomain = "JVMP4WriterErrorDomain";

namespace {

constexpr AVRational kMillisecond { 1, 1000 };
// Opus timing in MP4 counts at 48 kHz, whatever rate the sound was recorded at.
constexpr AVRational kOpusTick { 1, 48000 };

std::unexpected<NSError> writerError(MP4Writer::ErrorCode code, std::string message)
{
    return makeError(kMP4WriterErrorDomain, code, std::move(message));
}

void putLE16(std::vector<uint8_t>& out, unsigned v)
{
    out.push_back(v & 0xff);
    out.push_back((v >> 8) & 0xff);
}

void putLE32(std::vector<uint8_t>& out, uint32_t v)
{
    // Low half first: 48000 is 0xBB80 and is stored as 80 BB 00 00.
    putLE16(out, v & 0xffff);
    putLE16(out, v >> 16);
}

// The Opus stream header ("OpusHead") the MP4 track's decoder needs.
std::vector<uint8_t> opusHead(int channels, int preSkip, int inputRate)
{
    // Ten bytes here and nine below make the 19-byte header. The recording rate is only
    // informative, as Opus is decoded on a 48 kHz clock.
    std::vector<uint8_t> head { 'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, static_cast<uint8_t>(channels) };
    putLE16(head, static_cast<unsigned>(preSkip));
    putLE32(head, static_cast<uint32_t>(inputRate));
    putLE16(head, 0); // output gain
    head.push_back(0); // mono or stereo mapping
    return head;
}

// Width and height the SPS of an access unit gives.
bool pictureSize(const uint8_t* data, size_t length, int& width, int& height)
{
    // Runs libavcodec's parser over the unit, which reads the SPS without decoding a picture. The
    // codec context is never opened; the parser just needs one to work with.
    const AVCodec* codec = ffmpeg().avcodec_find_decoder(AV_CODEC_ID_H264);
    AVCodecParserContext* parser = ffmpeg().av_parser_init(AV_CODEC_ID_H264);
    AVCodecContext* context = codec ? ffmpeg().avcodec_alloc_context3(codec) : nullptr;
    bool found = false;
    if (parser && context) {
        // Tells the parser that the input is one whole picture, so it does not wait for the start
        // of the next to find the end of this one.
        parser->flags |= PARSER_FLAG_COMPLETE_FRAMES;
        // A copy, because the parser may read past the end and the caller's buffer has no zeroed
        // tail.
        std::vector<uint8_t> padded(data, data + length);
        padded.resize(length + AV_INPUT_BUFFER_PADDING_SIZE, 0);
        uint8_t* out = nullptr;
        int outSize = 0;
        ffmpeg().av_parser_parse2(parser, context, &out, &outSize, padded.data(), static_cast<int>(length),
            AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        if (parser->width > 0 && parser->height > 0) {
            width = parser->width;
            height = parser->height;
            found = true;
        }
    }
    ffmpeg().avcodec_free_context(&context);
    if (parser)
        ffmpeg().av_parser_close(parser);
    return found;
}

}

struct MP4Writer::Impl {
    Options options;
    // Non-null exactly while a file is being written; started() tests this. It owns both streams
    // below, so they are never freed by themselves.
    AVFormatContext* format { nullptr };
    AVStream* video { nullptr };
    AVStream* audio { nullptr };
    AVPacket* packet { nullptr };
    bool closed { false };
    int width { 0 };
    int height { 0 };
    // The caller's time of the first picture, subtracted from all later video and audio times.
    int64_t firstTimeMs { 0 };
    // The newest picture waits until the next one gives its duration.
    std::vector<uint8_t> pendingVideo;
    int64_t pendingTimeMs { 0 };
    bool pendingKey { false };
    // Distance between the last two pictures, used by close() as the length of the final one. It
    // stays 0 with a single picture.
    int64_t lastIntervalMs { 0 };
    // End of the sound written so far, which is the earliest start for the next packet.
    int64_t audioEnd { 0 }; // in 48 kHz ticks

    Impl()
    {
        if (FFmpegLibrary::shared())
            packet = ffmpeg().av_packet_alloc();
    }

    ~Impl()
    {
        if (!FFmpegLibrary::shared())
            return;
        freeFormat();
        ffmpeg().av_packet_free(&packet);
    }

    void freeFormat()
    {
        if (format) {
            // The file is reached through format, so it must be closed before format is freed. A
            // start that failed before opening the file has a null pb here, which avio_closep()
            // accepts.
            ffmpeg().avio_closep(&format->pb);
            ffmpeg().avformat_free_context(format);
            format = nullptr;
        }
        // The streams went with the format context, so these pointers would dangle.
        video = audio = nullptr;
    }

    Status start(const std::string& path, const std::vector<annexb::NalUnit>& units, const uint8_t* data, size_t length)
    {
        if (!FFmpegLibrary::shared())
            return writerError(ErrorFileFailed, "cannot write MP4 files: " + FFmpegLibrary::loadError());
        std::vector<uint8_t> parameterSets;
        bool sps = false, pps = false;
        for (const auto& unit : units) {
            if (unit.type() != annexb::NalSPS && unit.type() != annexb::NalPPS)
                continue;
            sps = sps || unit.type() == annexb::NalSPS;
            pps = pps || unit.type() == annexb::NalPPS;
            static const uint8_t startCode[] = { 0, 0, 0, 1 };
            parameterSets.insert(parameterSets.end(), startCode, startCode + 4);
            parameterSets.insert(parameterSets.end(), unit.bytes.begin(), unit.bytes.end());
        }
        // Both are needed now because the header, written before any picture, carries them as the
        // track's decoder setup.
        if (!sps || !pps)
            return writerError(ErrorInvalidData, "the first IDR access unit carries no SPS and PPS");
        if (!pictureSize(data, length, width, height))
            return writerError(ErrorInvalidData, "the SPS gives no picture size");

        int err = ffmpeg().avformat_alloc_output_context2(&format, nullptr, "mp4", nullptr);
        if (err < 0 || !format)
            return writerError(ErrorFileFailed, "no MP4 muxer: " + avErrorText(err));
        // Lets the muxer write features that libavformat still ranks as experimental.
        format->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;
        video = ffmpeg().avformat_new_stream(format, nullptr);
        if (!video)
            return failStart("no memory for the video track");
        // Just a wish: avformat_write_header() may choose another time base, so packets are
        // rescaled to the stream's own value later.
        video->time_base = kMillisecond;
        AVCodecParameters* v = video->codecpar;
        v->codec_type = AVMEDIA_TYPE_VIDEO;
        v->codec_id = AV_CODEC_ID_H264;
        v->width = width;
        v->height = height;
        // libavformat frees this with the stream, so it has to come from FFmpeg's allocator. The
        // zeroed tail is the padding that readers of extradata expect, and it is not counted in
        // extradata_size.
        v->extradata = static_cast<uint8_t*>(ffmpeg().av_mallocz(parameterSets.size() + AV_INPUT_BUFFER_PADDING_SIZE));
        if (!v->extradata)
            return failStart("no memory for the parameter sets");
        std::memcpy(v->extradata, parameterSets.data(), parameterSets.size());
        v->extradata_size = static_cast<int>(parameterSets.size());

        // The audio track has to be declared before the header is written, even if no sound ever
        // arrives.
        if (options.audioSampleRate) {
            audio = ffmpeg().avformat_new_stream(format, nullptr);
            if (!audio)
                return failStart("no memory for the audio track");
            audio->time_base = kOpusTick;
            AVCodecParameters* a = audio->codecpar;
            a->codec_type = AVMEDIA_TYPE_AUDIO;
            a->codec_id = AV_CODEC_ID_OPUS;
            // The clock Opus decodes at; the recording rate goes into the header bytes instead.
            a->sample_rate = 48000;
            ffmpeg().av_channel_layout_default(&a->ch_layout, options.audioChannels);
            a->initial_padding = options.audioPreSkip;
            auto head = opusHead(options.audioChannels, options.audioPreSkip, options.audioSampleRate);
            a->extradata = static_cast<uint8_t*>(ffmpeg().av_mallocz(head.size() + AV_INPUT_BUFFER_PADDING_SIZE));
            if (!a->extradata)
                return failStart("no memory for the Opus header");
            std::memcpy(a->extradata, head.data(), head.size());
            a->extradata_size = static_cast<int>(head.size());
        }

        // "file:" keeps libavformat from reading the path as another protocol.
        err = ffmpeg().avio_open(&format->pb, ("file:" + path).c_str(), AVIO_FLAG_WRITE);
        if (err < 0)
            return failStart("cannot create " + path + ": " + avErrorText(err));
        err = ffmpeg().avformat_write_header(format, nullptr);
        if (err < 0)
            return failStart("cannot write the MP4 header: " + avErrorText(err));
        return {};
    }

    std::unexpected<NSError> failStart(std::string message)
    {
        // Drops the half-built file context, so started() is false again and a later IDR access
        // unit can try from the beginning.
        freeFormat();
        return writerError(ErrorFileFailed, std::move(message));
    }

    Status writePending(int64_t durationMs)
    {
        // Nothing is held after a failed write, since the picture is let go before the write is
        // tried.
        if (pendingVideo.empty())
            return {};
        ffmpeg().av_packet_unref(packet);
        if (ffmpeg().av_new_packet(packet, static_cast<int>(pendingVideo.size())) < 0)
            return writerError(ErrorFileFailed, "no memory for a video packet");
        std::memcpy(packet->data, pendingVideo.data(), pendingVideo.size());
        packet->stream_index = video->index;
        // Pictures are stored in the order they are shown, so both stamps are equal. If the muxer
        // chose a time base of 1/16000, a picture 40 ms after the first gets 640.
        packet->pts = packet->dts = ffmpeg().av_rescale_q(pendingTimeMs - firstTimeMs, kMillisecond, video->time_base);
        packet->duration = ffmpeg().av_rescale_q(durationMs, kMillisecond, video->time_base);
        if (pendingKey)
            packet->flags |= AV_PKT_FLAG_KEY;
        // Released before the write, so a picture that failed is not written a second time by
        // close(). The packet has its own copy by now.
        pendingVideo.clear();
        int err = ffmpeg().av_interleaved_write_frame(format, packet);
        if (err < 0)
            return writerError(ErrorFileFailed, "cannot write a video packet: " + avErrorText(err));
        return {};
    }
};

// Does not touch the file; that happens at the first IDR access unit.
MP4Writer::MP4Writer(std::string path, Options options)
    : m_path(std::move(path)), m_impl(std::make_unique<Impl>())
{
    m_impl->options = options;
    // Other rates, such as 44100, turn the sound off instead of failing, and writeAudio() then
    // answers ErrorNoAudioTrack.
    if (options.audioSampleRate != 0 && options.audioSampleRate != 8000 && options.audioSampleRate != 16000 && options.audioSampleRate != 48000)
        m_impl->options.audioSampleRate = 0;
    // The mapping byte in opusHead() covers mono and stereo only, so 0 becomes 1 and 6 becomes 2.
    m_impl->options.audioChannels = std::clamp(options.audioChannels, 1, 2);
}

MP4Writer::~MP4Writer()
{
    // The result is lost here. A caller who needs to know whether the file was finished must call
    // close() first.
    close();
}

bool MP4Writer::started() const
{
    // False again after close(), so the write methods test closed first; a late IDR would
    // otherwise start the file over.
    return m_impl->format != nullptr;
}

int MP4Writer::videoWidth() const
{
    // Zero until an SPS has been read, and still valid after close().
    return m_impl->width;
}

int MP4Writer::videoHeight() const
{
    return m_impl->height;
}

Status MP4Writer::writeVideo(const uint8_t* data, size_t length, int64_t frameTimeMs)
{
    auto& w = *m_impl;
    if (w.closed)
        return writerError(ErrorClosed, "the recording is closed");
    if (!data || length == 0)
        return writerError(ErrorInvalidData, "empty access unit");
    auto units = annexb::split({ data, length });
    bool idr = std::ranges::any_of(units, [](const auto& u) { return u.type() == annexb::NalIdrSlice; });
    if (!started()) {
        if (!idr)
            return writerError(ErrorNotStarted, "a recording starts at an IDR access unit");
        JV_TRY_STATUS(w.start(m_path, units, data, length));
        w.firstTimeMs = frameTimeMs;
    } else {
        // Equal times are refused too, because they would give the held picture no duration. The
        // refused unit leaves the held picture in place.
        if (frameTimeMs <= w.pendingTimeMs)
            return writerError(ErrorInvalidData, "frame time " + std::to_string(frameTimeMs) + " ms is not after " + std::to_string(w.pendingTimeMs) + " ms");
        // With a picture held at 1000 ms, one at 1040 ms writes the held one with a duration of 40
        // ms and then takes its place.
        w.lastIntervalMs = frameTimeMs - w.pendingTimeMs;
        JV_TRY_STATUS(w.writePending(w.lastIntervalMs));
    }
    // Copied, since these bytes are written during a later call, when the caller's buffer may be
    // gone.
    w.pendingVideo.assign(data, data + length);
    w.pendingTimeMs = frameTimeMs;
    w.pendingKey = idr;
    return {};
}

Status MP4Writer::writeAudio(const uint8_t* data, size_t length, int64_t timeMs)
{
    auto& w = *m_impl;
    if (w.closed)
        return writerError(ErrorClosed, "the recording is closed");
    if (!w.options.audioSampleRate)
        return writerError(ErrorNoAudioTrack, "the recording has no audio track");
    if (!started())
        return writerError(ErrorNotStarted, "audio waits for the first IDR access unit");
    if (!data || length == 0)
        return writerError(ErrorInvalidData, "empty Opus packet");
    // Counted on the 48 kHz clock whatever the coded rate: 20 ms give 960. Malformed packets give
    // a negative code.
    int samples = opus_packet_get_nb_samples(data, static_cast<opus_int32>(length), 48000);
    if (samples <= 0)
        return writerError(ErrorInvalidData, "not an Opus packet");
    // Such a packet would get a negative time in the file.
    if (timeMs < w.firstTimeMs)
        return writerError(ErrorInvalidData, "audio from before the recording's start");
    // Sound is continuous: a packet that arrives early starts where the last ended.
    int64_t pts = std::max(ffmpeg().av_rescale_q(timeMs - w.firstTimeMs, kMillisecond, kOpusTick), w.audioEnd);
    ffmpeg().av_packet_unref(w.packet);
    if (ffmpeg().av_new_packet(w.packet, static_cast<int>(length)) < 0)
        return writerError(ErrorFileFailed, "no memory for an audio packet");
    std::memcpy(w.packet->data, data, length);
    w.packet->stream_index = w.audio->index;
    w.packet->pts = w.packet->dts = ffmpeg().av_rescale_q(pts, kOpusTick, w.audio->time_base);
    w.packet->duration = ffmpeg().av_rescale_q(samples, kOpusTick, w.audio->time_base);
    // After a packet that ends at 960, one stamped 19 ms (912 ticks) is moved to 960, while one at
    // 30 ms (1440) keeps its time and leaves a pause. The end moves before the write, so a failed
    // packet leaves its place empty.
    w.audioEnd = pts + samples;
    // libavformat holds packets back as needed to store both tracks in time order.
    int err = ffmpeg().av_interleaved_write_frame(w.format, w.packet);
    if (err < 0)
        return writerError(ErrorFileFailed, "cannot write an audio packet: " + avErrorText(err));
    return {};
}

Status MP4Writer::close(std::optional<int64_t> endTimeMs)
{
    auto& w = *m_impl;
    if (w.closed)
        return {};
    // Set before anything can fail, so a second call, the destructor's included, does nothing and
    // reports success.
    w.closed = true;
    if (!started())
        return {};
    // With pictures at 0 and 40 ms, the last one lasts 40 ms by default and 60 ms if the end is
    // given as 100. An end at or before the last picture is ignored.
    int64_t last = w.lastIntervalMs;
    if (endTimeMs && *endTimeMs > w.pendingTimeMs)
        last = *endTimeMs - w.pendingTimeMs;
    // Kept instead of returned at once, so that the trailer is still written and the file closed
    // when the last picture fails. That first error is the one reported.
    Status written = w.writePending(last);
    int err = ffmpeg().av_write_trailer(w.format);
    w.freeFormat();
    if (!written)
        return written;
    if (err < 0)
        return writerError(ErrorFileFailed, "cannot finish " + m_path + ": " + avErrorText(err));
    return {};
}

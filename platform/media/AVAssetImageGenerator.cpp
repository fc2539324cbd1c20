/*
 * Decodes a single frame of a video with FFmpeg and returns it as an upright picture.
 * copyImageAtTime() opens the file, picks its video stream, seeks near the wanted time, then
 * alternates between receiving frames and feeding packets until a frame will do. That frame goes
 * through toImage(), with the turn count that quarterTurns() reads from the stream. An Input owns
 * the FFmpeg objects for the length of the call.
 */
#include "platform/media/AVAssetImageGenerator.h"

#include <cmath>
#include <memory>
#include <vector>

#include "platform/media/FFmpegLibrary.h"

namespace {

NSError failure(AVAssetImageGenerator::Error code, const std::string& what)
{
    return NSError::errorWithDomain(AVAssetImageGeneratorErrorDomain, code, what);
}

// Frees what a call has gathered, whichever return it leaves by. The FFmpeg free functions accept
// null members, so it may be destroyed half filled.
struct Input {
    AVFormatContext* format { nullptr };
    AVCodecContext* codec { nullptr };
    AVPacket* packet { ffmpeg().av_packet_alloc() };
    AVFrame* frame { ffmpeg().av_frame_alloc() };
    ~Input()
    {
        ffmpeg().av_frame_free(&frame);
        ffmpeg().av_packet_free(&packet);
        ffmpeg().avcodec_free_context(&codec);
        ffmpeg().avformat_close_input(&format);
    }
};

// Quarter turns clockwise the display matrix asks for (0 to 3).
int quarterTurns(const AVStream* stream)
{
    size_t size = 0;
    const auto* matrix = reinterpret_cast<const int32_t*>(
        ffmpeg().av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size));
    if (!matrix || size < 9 * sizeof(int32_t))
        return 0;
    double degrees = -ffmpeg().av_display_rotation_get(matrix); // the matrix turns counter-clockwise
    if (std::isnan(degrees))
        return 0;
    // Rounds to the nearest quarter, then brings negatives into 0 to 3: a matrix angle of 90 gives
    // degrees -90, turns -1 and a result of 3.
    long turns = std::lround(degrees / 90.0) % 4;
    return int(turns < 0 ? turns + 4 : turns);
}

UIImagePtr toImage(const AVFrame* f, int turns)
{
    int w = f->width, h = f->height;
    SwsContext* scaler = ffmpeg().sws_getContext(w, h, AVPixelFormat(f->format), w, h, AV_PIX_FMT_BGRA, SWS_BILINEAR,
        nullptr, nullptr, nullptr);
    if (!scaler)
        return nullptr;
    std::vector<std::uint32_t> pixels(std::size_t(w) * std::size_t(h));
    uint8_t* planes[1] = { reinterpret_cast<uint8_t*>(pixels.data()) };
    int strides[1] = { w * 4 };
    ffmpeg().sws_scale(scaler, f->data, f->linesize, 0, h, planes, strides);
    ffmpeg().sws_freeContext(scaler);
    if (turns == 0)
        return UIImage::imageWithPixels(w, h, pixels);
    // Odd turns swap the sides. With w 4 and h 2, one turn gives a 2 by 4 picture and sends the
    // top-left pixel (0, 0) to (1, 0), the top right.
    int ow = turns % 2 ? h : w, oh = turns % 2 ? w : h;
    std::vector<std::uint32_t> turned(pixels.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int nx = x, ny = y;
            if (turns == 1)
                nx = h - 1 - y, ny = x;
            else if (turns == 2)
                nx = w - 1 - x, ny = h - 1 - y;
            else
                nx = y, ny = w - 1 - x;
            turned[std::size_t(ny) * std::size_t(ow) + std::size_t(nx)] = pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)];
        }
    return UIImage::imageWithPixels(ow, oh, turned);
}

} // namespace

Result<UIImagePtr> AVAssetImageGenerator::copyImageAtTime(const std::filesystem::path& file, double seconds)
{
    // Has to come before Input, whose member initialisers already call into FFmpeg.
    if (!FFmpegLibrary::shared())
        return std::unexpected(failure(ErrorCannotDecode, "cannot decode videos: " + FFmpegLibrary::loadError()));
    Input in;
    if (!in.packet || !in.frame)
        return std::unexpected(failure(ErrorCannotDecode, "out of memory"));
    if (ffmpeg().avformat_open_input(&in.format, file.c_str(), nullptr, nullptr) < 0)
        return std::unexpected(failure(ErrorCannotOpen, "cannot open " + file.filename().string()));
    if (ffmpeg().avformat_find_stream_info(in.format, nullptr) < 0)
        return std::unexpected(failure(ErrorCannotOpen, "no streams in " + file.filename().string()));
    const AVCodec* decoder = nullptr;
    int index = ffmpeg().av_find_best_stream(in.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (index < 0 || !decoder)
        return std::unexpected(failure(ErrorNoVideo, "no video in " + file.filename().string()));
    AVStream* stream = in.format->streams[index];
    in.codec = ffmpeg().avcodec_alloc_context3(decoder);
    if (!in.codec || ffmpeg().avcodec_parameters_to_context(in.codec, stream->codecpar) < 0
        || ffmpeg().avcodec_open2(in.codec, decoder, nullptr) < 0)
        return std::unexpected(failure(ErrorCannotDecode, "cannot decode the video of " + file.filename().string()));
    // Seconds become ticks of the stream's time base: 2.5 s at 1/1000 is 2500. Zero, negative and
    // NaN times give 0, which needs no seek.
    std::int64_t target = seconds > 0 ? std::int64_t(seconds / av_q2d(stream->time_base)) : 0;
    // Aims for a keyframe at or before the target, because decoding cannot start between
    // keyframes; the loop drops the frames that come too early.
    if (target > 0)
        ffmpeg().av_seek_frame(in.format, index, target, AVSEEK_FLAG_BACKWARD);
    bool draining = false;
    for (;;) {
        int got = ffmpeg().avcodec_receive_frame(in.codec, in.frame);
        if (got == 0) {
            std::int64_t pts = in.frame->best_effort_timestamp;
            // A frame without a timestamp cannot be compared, so it is taken. While draining, a
            // frame before the target will do too, so a time near the end can still give a
            // picture. If the conversion fails, the loop tries the next frame.
            if (pts == AV_NOPTS_VALUE || pts >= target || draining)
                if (auto image = toImage(in.frame, quarterTurns(stream)))
                    return image;
            ffmpeg().av_frame_unref(in.frame);
            continue;
        }
        // Ends on the end of the stream or a decoding error. EAGAIN while draining ends it too, as
        // no more packets will come.
        if (got != AVERROR(EAGAIN) || draining)
            break;
        int read = ffmpeg().av_read_frame(in.format, in.packet);
        if (read < 0) {
            // The end of the file and a read error are treated alike: the null packet makes the
            // decoder hand out the frames it still holds back.
            draining = true;
            ffmpeg().avcodec_send_packet(in.codec, nullptr);
            continue;
        }
        if (in.packet->stream_index == index)
            ffmpeg().avcodec_send_packet(in.codec, in.packet);
        ffmpeg().av_packet_unref(in.packet);
    }
    return std::unexpected(failure(ErrorCannotDecode, "no frame decodes in " + file.filename().string()));
}

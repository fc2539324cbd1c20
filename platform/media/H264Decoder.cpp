/*
 * Turns one access unit per call into at most one NV12 picture. decode() splits the bytes into NAL
 * units, runs them past the frame-number check, sends what may be decoded to libavcodec, and takes
 * a picture back through receive() and convert(). waitingForIdr ties the steps together: a refused
 * packet, a corrupt picture, a number gap, flush() and reset() set it, and an access unit with an
 * IDR slice clears it. A null context means the decoder could not be opened, and decode() then
 * answers with the stored openError.
 */
#include "platform/media/H264Decoder.h"

#include <cstring>

#include "platform/media/AnnexB.h"
#include "platform/media/FFmpegLibrary.h"
#include "platform/media/H264FrameNumbers.h"

const char* const kH264DecoderErrorDomain = "JVH264DecoderErrorDomain";

namespace {

std::unexpected<NSError> decoderError(H264Decoder::ErrorCode code, std::string message)
{
    return makeError(kH264DecoderErrorDomain, code, std::move(message));
}

// Matrices without a counterpart in PixelBuffer, BT.2020 for one, come out as Unspecified instead
// of under a wrong name.
PixelBuffer::ColorMatrix matrixOf(const AVFrame* frame)
{
    switch (frame->colorspace) {
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M:
        return PixelBuffer::ColorMatrix::BT601;
    case AVCOL_SPC_BT709:
        return PixelBuffer::ColorMatrix::BT709;
    default:
        return PixelBuffer::ColorMatrix::Unspecified;
    }
}

}

struct H264Decoder::Impl {
    Options options;
    // Null while no decoder is open; decode() and flush() test this before they touch packet or
    // frame.
    AVCodecContext* context { nullptr };
    AVPacket* packet { nullptr };
    AVFrame* frame { nullptr };
    SwsContext* scaler { nullptr };
    // Backs the packet's data pointer during a send. The packet does not own these bytes.
    std::vector<uint8_t> input;
    // True from the start, so a stream joined in the middle shows nothing before its first IDR.
    bool waitingForIdr { true };
    H264FrameNumbers frameNumbers;
    std::string openError;

    explicit Impl(Options o) : options(o)
    {
        if (!FFmpegLibrary::shared()) {
            openError = FFmpegLibrary::loadError();
            return;
        }
        packet = ffmpeg().av_packet_alloc();
        frame = ffmpeg().av_frame_alloc();
        open();
    }

    ~Impl()
    {
        // Without the library nothing was allocated, so there is nothing to free.
        if (!FFmpegLibrary::shared())
            return;
        close();
        ffmpeg().av_frame_free(&frame);
        ffmpeg().av_packet_free(&packet);
    }

    void open()
    {
        if (!FFmpegLibrary::shared())
            return;
        const AVCodec* codec = ffmpeg().avcodec_find_decoder(AV_CODEC_ID_H264);
        if (!codec) {
            openError = "no H.264 decoder in libavcodec";
            return;
        }
        context = ffmpeg().avcodec_alloc_context3(codec);
        if (!context) {
            openError = "out of memory";
            return;
        }
        context->thread_count = options.threadCount;
        // libavcodec checks a stream's size against this before it
        // allocates, with rows padded to its stride (up to 64 pixels);
        // convert() holds each side to the limit exactly.
        context->max_pixels = std::int64_t(maxWidth() + 64) * (maxHeight() + 16);
        // Whole access units come in; no frame-delay threading, so a picture
        // leaves with the unit that completed it.
        context->thread_type = FF_THREAD_SLICE;
        // Asks the codec not to hold pictures back for reordering. Like the thread settings, it
        // has to be set before avcodec_open2().
        context->flags |= AV_CODEC_FLAG_LOW_DELAY;
        int err = ffmpeg().avcodec_open2(context, codec, nullptr);
        if (err < 0) {
            openError = "cannot open the H.264 decoder: " + avErrorText(err);
            // Also sets context to null, which is how the other methods learn that opening failed.
            ffmpeg().avcodec_free_context(&context);
        }
    }

    void close()
    {
        if (!FFmpegLibrary::shared())
            return;
        ffmpeg().sws_freeContext(scaler);
        // sws_freeContext() gets the pointer by value, so it must be cleared here; otherwise
        // convert() would hand a freed scaler to sws_getCachedContext() after a reset.
        // avcodec_free_context() clears its own.
        scaler = nullptr;
        ffmpeg().avcodec_free_context(&context);
    }

    int maxWidth() const
    {
        // Zero, negative and too large options all fall back to the cap: 1280 stays 1280, while 0
        // and 5000 both give 3840.
        return options.maxWidth > 0 && options.maxWidth < kMaxWidth ? options.maxWidth : kMaxWidth;
    }
    int maxHeight() const
    {
        return options.maxHeight > 0 && options.maxHeight < kMaxHeight ? options.maxHeight : kMaxHeight;
    }

    // The decoder's picture as NV12.
    Result<PixelBufferRef> convert(const AVFrame* f)
    {
        // NV12 keeps one chroma pair for each 2x2 block of pixels, so the halved sizes below come
        // out exact only with even sides.
        if (f->width <= 0 || f->height <= 0 || (f->width % 2) || (f->height % 2))
            return decoderError(ErrorInvalidData, "picture of unsupported size " + std::to_string(f->width) + "x" + std::to_string(f->height));
        // max_pixels limits the area, not the shape: a 4000x1000 picture has fewer pixels than
        // 3840x2160 and is refused only here.
        if (f->width > maxWidth() || f->height > maxHeight()) {
            waitingForIdr = true;
            return decoderError(ErrorInvalidData, "picture of " + std::to_string(f->width) + "x" + std::to_string(f->height)
                    + " in a stream of at most " + std::to_string(maxWidth()) + "x" + std::to_string(maxHeight()));
        }
        auto buffer = PixelBuffer::create(f->width, f->height);
        if (!buffer)
            return decoderError(ErrorOutOfMemory, "no memory for a picture");
        auto format = static_cast<AVPixelFormat>(f->format);
        if (format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P) {
            // Row by row, since linesize may be wider than the picture. The offset is computed as
            // ptrdiff_t so that it cannot overflow an int.
            for (int y = 0; y < f->height; ++y)
                std::memcpy(buffer->lumaRow(y), f->data[0] + static_cast<std::ptrdiff_t>(y) * f->linesize[0], f->width);
            int cw = f->width / 2;
            for (int y = 0; y < f->height / 2; ++y) {
                const uint8_t* u = f->data[1] + static_cast<std::ptrdiff_t>(y) * f->linesize[1];
                const uint8_t* v = f->data[2] + static_cast<std::ptrdiff_t>(y) * f->linesize[2];
                uint8_t* out = buffer->chromaRow(y);
                // NV12 chroma alternates U and V: a picture 1920 wide takes 960 of each, laid out
                // as u0 v0 u1 v1 and so on.
                for (int x = 0; x < cw; ++x) {
                    out[2 * x] = u[x];
                    out[2 * x + 1] = v[x];
                }
            }
        } else {
            // Keeps the scaler while size and format stay the same, and otherwise frees it and
            // returns another, so the result must replace the old pointer. Both sizes are equal,
            // so the picture itself is not scaled.
            scaler = ffmpeg().sws_getCachedContext(scaler, f->width, f->height, format, f->width, f->height,
                AV_PIX_FMT_NV12, SWS_POINT, nullptr, nullptr, nullptr);
            if (!scaler)
                return decoderError(ErrorInvalidData, std::string("cannot convert pictures of format ") + (ffmpeg().av_get_pix_fmt_name(format) ? ffmpeg().av_get_pix_fmt_name(format) : "?"));
            uint8_t* planes[4] = { buffer->lumaPlane(), buffer->chromaPlane(), nullptr, nullptr };
            int strides[4] = { buffer->lumaStride(), buffer->chromaStride(), 0, 0 };
            ffmpeg().sws_scale(scaler, f->data, f->linesize, 0, f->height, planes, strides);
        }
        buffer->setColorMatrix(matrixOf(f));
        return buffer;
    }

    // The next finished picture, null when none is ready.
    Result<PixelBufferRef> receive()
    {
        int err = ffmpeg().avcodec_receive_frame(context, frame);
        if (err == AVERROR(EAGAIN) || err == AVERROR_EOF)
            return PixelBufferRef {};
        if (err < 0)
            return decoderError(ErrorInvalidData, "decoding failed: " + avErrorText(err));
        // libavcodec can return a picture successfully although parts of it were damaged and
        // patched over; these flags are the sign of it.
        bool corrupt = (frame->flags & AV_FRAME_FLAG_CORRUPT) || frame->decode_error_flags;
        // Read before av_frame_unref(), which resets the frame. convert() copies the pixels out
        // before that call for the same reason.
        int64_t time = frame->pts;
        auto picture = corrupt ? Result<PixelBufferRef>(PixelBufferRef {}) : convert(frame);
        ffmpeg().av_frame_unref(frame);
        if (corrupt) {
            waitingForIdr = true;
            return decoderError(ErrorInvalidData, "picture decoded with errors");
        }
        // The time comes from the frame, not from the latest decode() call, so a picture that
        // leaves late still carries the time of its own unit.
        if (picture && *picture)
            (*picture)->setFrameTimeMs(time);
        return picture;
    }
};

H264Decoder::H264Decoder() : H264Decoder(Options {}) { }

H264Decoder::H264Decoder(Options options) : m_impl(std::make_unique<Impl>(options)) { }

H264Decoder::~H264Decoder() = default;

Result<PixelBufferRef> H264Decoder::decode(const uint8_t* data, size_t length, int64_t frameTimeMs)
{
    auto& d = *m_impl;
    if (!d.context)
        return decoderError(ErrorDecoderUnavailable, d.openError);
    if (!data || length == 0)
        return decoderError(ErrorEmptyInput, "empty access unit");
    // Far beyond any camera picture; keeps the packet's int size honest.
    if (length > (64u << 20))
        return decoderError(ErrorInvalidData, "access unit of " + std::to_string(length) + " bytes");
    std::span<const uint8_t> bytes(data, length);
    auto units = annexb::split(bytes);
    if (units.empty())
        return decoderError(ErrorEmptyInput, "no NAL unit in " + std::to_string(length) + " bytes");
    bool idr = false;
    bool gap = false;
    for (const auto& unit : units) {
        idr = idr || unit.type() == annexb::NalIdrSlice;
        // take() stands left of the || so that it runs for every unit, even after a gap was found;
        // its parameter sets and counters would otherwise fall behind the stream.
        gap = d.frameNumbers.take(unit) == H264FrameNumbers::Gap || gap;
    }
    if (gap)
        d.waitingForIdr = true;
    d.input.clear();
    // A gap found just above drops the slices of this very unit too, unless it holds an IDR slice,
    // which needs no earlier picture.
    if (d.waitingForIdr && !idr) {
        // Slices without their references would only give broken pictures;
        // parameter sets still teach the decoder.
        for (const auto& unit : units) {
            if (unit.type() == annexb::NalSPS || unit.type() == annexb::NalPPS) {
                static const uint8_t startCode[] = { 0, 0, 0, 1 };
                // The bytes of a split unit begin at its header, so the start code has to be put
                // back in front.
                d.input.insert(d.input.end(), startCode, startCode + 4);
                d.input.insert(d.input.end(), unit.bytes.begin(), unit.bytes.end());
            }
        }
        if (d.input.empty())
            return PixelBufferRef {};
    } else {
        d.input.assign(data, data + length);
    }
    // Cleared before the send, so that a failure in the send or in receive() can set it again.
    if (idr)
        d.waitingForIdr = false;
    // The packet is given this unpadded size. The zeroed tail exists because libavcodec may read
    // past the end of its input, and the resize comes before data() is taken because it can move
    // the storage.
    length = d.input.size();
    d.input.resize(length + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    // Resets all packet fields, so the key flag of an earlier IDR does not stick to this unit.
    ffmpeg().av_packet_unref(d.packet);
    d.packet->data = d.input.data();
    d.packet->size = static_cast<int>(length);
    d.packet->pts = frameTimeMs;
    d.packet->dts = frameTimeMs;
    if (idr)
        d.packet->flags |= AV_PKT_FLAG_KEY;
    int err = ffmpeg().avcodec_send_packet(d.context, d.packet);
    // The packet only borrowed d.input, whose storage may move at the next call, so the pointer is
    // not kept.
    d.packet->data = nullptr;
    d.packet->size = 0;
    if (err < 0 && err != AVERROR(EAGAIN)) {
        d.waitingForIdr = true;
        return decoderError(ErrorInvalidData, "access unit of " + std::to_string(length) + " bytes does not decode: " + avErrorText(err));
    }
    return d.receive();
}

std::vector<PixelBufferRef> H264Decoder::flush()
{
    std::vector<PixelBufferRef> pictures;
    auto& d = *m_impl;
    if (!d.context)
        return pictures;
    // A null packet switches the decoder to draining: it takes no more input and hands out what it
    // still holds.
    ffmpeg().avcodec_send_packet(d.context, nullptr);
    // A stream holds at most 16 pictures back; the bound keeps a decoder
    // that keeps failing from looping.
    for (int i = 0; i < 64; ++i) {
        auto picture = d.receive();
        // One broken picture does not end the drain; those behind it are still collected.
        if (!picture)
            continue;
        if (!*picture)
            break;
        pictures.push_back(*picture);
    }
    // Ends the draining state, without which later packets would be refused. The references are
    // gone after this, hence the wait for an IDR.
    ffmpeg().avcodec_flush_buffers(d.context);
    d.waitingForIdr = true;
    return pictures;
}

void H264Decoder::reset()
{
    auto& d = *m_impl;
    // Reopening drops the parameter sets as well, which a mere buffer flush would keep. If it
    // fails, context stays null and decode() reports ErrorDecoderUnavailable.
    d.close();
    d.open();
    d.frameNumbers.reset();
    d.waitingForIdr = true;
}

void H264Decoder::markDiscontinuity()
{
    // The codec context and the stored parameter sets stay, so the next IDR can decode even if it
    // does not repeat them.
    m_impl->waitingForIdr = true;
}

bool H264Decoder::waitingForKeyFrame() const
{
    return m_impl->waitingForIdr;
}

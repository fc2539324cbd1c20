#pragma once
// H264Decoder: decodes an H.264 stream one Annex B access unit at a time
// (start-code framed NAL units: SPS, PPS, slices of one picture) into NV12
// pixel buffers, through libavcodec.
//
//   H264Decoder decoder;
//   auto picture = decoder.decode(bytes, length, frameTimeMs);
//   if (!picture) log(picture.error().description());
//   else if (*picture) renderer->displayPixelBuffer(*picture);
//
// A successful call may still give no picture (null): the decoder holds
// pictures back while it waits for a key frame. Nothing throws; malformed or
// truncated input gives an error and the decoder stays usable. After an
// error, after markDiscontinuity() (the transport lost data), or when the
// slices' frame numbers show a lost reference picture, pictures are dropped
// until the next IDR access unit, so a picture built on missing references
// is never shown. Streams are expected without B-frames, as cameras send
// them; a picture leaves with the unit that completed it. The stream's
// size comes from outside: a stream larger than the options allow is
// refused before libavcodec allocates its pictures.
//
// Thread-safety: one thread at a time per decoder.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/media/PixelBuffer.h"

extern const char* const kH264DecoderErrorDomain;

class H264Decoder {
public:
    enum ErrorCode {
        ErrorDecoderUnavailable = 1, // libavcodec has no H.264 decoder or it failed to open
        ErrorInvalidData = 2,        // the access unit does not decode
        ErrorEmptyInput = 3,         // no bytes or no NAL unit in them
        ErrorOutOfMemory = 4,
    };

    // No stream larger than this is decoded, whatever its parameter sets say.
    static constexpr int kMaxWidth = 3840;
    static constexpr int kMaxHeight = 2160;

    struct Options {
        // Decoding threads; 1 decodes on the calling thread only (benches
        // compare against one-threaded decoders). 0 lets libavcodec choose.
        int threadCount { 1 };
        // The size the stream may have (a session's, a clip header's): a
        // picture wider or taller is refused (ErrorInvalidData), and
        // libavcodec allocates for no more pixels than this. 0, or above
        // the caps, means the caps.
        int maxWidth { kMaxWidth };
        int maxHeight { kMaxHeight };
    };

    H264Decoder();
    explicit H264Decoder(Options options);
    ~H264Decoder();
    H264Decoder(const H264Decoder&) = delete;
    H264Decoder& operator=(const H264Decoder&) = delete;

    // Decodes one access unit; the decoder copies the bytes into its own
    // padded input. The picture carries `frameTimeMs` of the unit it came
    // from and the colour matrix the stream signals.
    Result<PixelBufferRef> decode(const uint8_t* data, size_t length, int64_t frameTimeMs);

    // Pictures still held inside the decoder at the end of a stream.
    std::vector<PixelBufferRef> flush();
    // Forgets the stream: parameter sets, references and held pictures. The
    // next picture comes from the next IDR.
    void reset();
    // The caller lost data: drop pictures until the next IDR.
    void markDiscontinuity();
    // True while pictures are dropped until an IDR.
    bool waitingForKeyFrame() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

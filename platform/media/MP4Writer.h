#pragma once
// MP4Writer: records a camera stream into an MP4 file without re-encoding:
// H.264 access units (Annex B, as the camera sends them) and, optionally,
// Opus packets, muxed by libavformat.
//
//   MP4Writer writer(path, {.audioSampleRate = 16000});
//   writer.writeVideo(au, length, frameTimeMs);   // refused before an IDR
//   writer.writeAudio(packet, length, timeMs);
//   Status done = writer.close();                 // the file is whole only now
//
// The file is opened at the first IDR access unit, whose SPS and PPS become
// the track's parameter sets; units before it are refused with
// ErrorNotStarted and leave no file. Times are milliseconds from any origin;
// the file starts at the first IDR's time and every picture lasts until the
// next one's, so the video track's duration is exactly the span of the times
// given plus the last picture's (the previous interval, or up to `endTimeMs`
// given to close()). A writer that is never started writes nothing.
//
// Thread-safety: one thread at a time.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSError.h"

extern const char* const kMP4WriterErrorDomain;

class MP4Writer {
public:
    enum ErrorCode {
        ErrorNotStarted = 1,       // no IDR access unit yet
        ErrorInvalidData = 2,      // no SPS/PPS with the first IDR, bad unit or time
        ErrorFileFailed = 3,       // the file cannot be created or written
        ErrorClosed = 4,           // written after close()
        ErrorNoAudioTrack = 5,     // audio written to a writer made without it
    };

    struct Options {
        // Sample rate of the Opus track (8000, 16000 or 48000); 0 for none.
        int audioSampleRate { 0 };
        int audioChannels { 1 };
        // Samples the decoder discards at the start of the Opus stream.
        int audioPreSkip { 0 };
    };

    MP4Writer(std::string path, Options options);
    ~MP4Writer(); // closes, as close() does
    MP4Writer(const MP4Writer&) = delete;
    MP4Writer& operator=(const MP4Writer&) = delete;

    Status writeVideo(const uint8_t* data, size_t length, int64_t frameTimeMs);
    // Opus packets before the video has started are refused (ErrorNotStarted).
    Status writeAudio(const uint8_t* data, size_t length, int64_t timeMs);
    // Finishes the file. With `endTimeMs` the last picture lasts until then.
    Status close(std::optional<int64_t> endTimeMs = std::nullopt);

    bool started() const;
    const std::string& path() const { return m_path; }
    int videoWidth() const;
    int videoHeight() const;

private:
    struct Impl;
    std::string m_path;
    std::unique_ptr<Impl> m_impl;
};

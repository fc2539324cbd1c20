/*
 * Records an encoded test stream, with or without Opus sound, through MP4Writer and judges the
 * files with outside programs: ffprobe for tracks and durations, ffmpeg for the decoded pictures,
 * gst-discoverer for a second reading. The video is encoded once for the whole suite and shared
 * read-only, while each test writes into its own temporary folder. A writer accepts pictures from
 * the first IDR on, takes sound only after that, and ends with close; the refusal tests step
 * outside that order and check the error codes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/media/MP4Writer.h"
#include "platform/media/OpusCodec.h"
#include "tests/platform/media/stream/EncodedStream.h"
#include "tests/platform/media/stream/SineWave.h"
#include "tests/support/TestSupport.h"

namespace {

using encoded_stream::Bytes;
using nlohmann::json;

// Returns only what the command prints to stdout. Its stderr and exit status are dropped, so a
// program that fails or is not installed shows up as empty or short text for the caller to notice.
std::string output(const std::string& command)
{
    std::string text;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return text;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        text.append(buffer, n);
    pclose(pipe);
    return text;
}

// ffprobe's account of the file's streams and container.
json probe(const std::filesystem::path& file)
{
    std::string text = output("ffprobe -v error -show_entries format=duration:stream=codec_type,codec_name,width,height,"
                              "duration,nb_frames,sample_rate,channels -of json '"
        + file.string() + "'");
    // With exceptions off, text that is not JSON gives a discarded value; contains is false on it,
    // so streamOf returns null and the caller's ASSERT reports it.
    return json::parse(text, nullptr, false);
}

// Finds the first stream of the type. The pointer leads into probed, so probed has to stay alive
// and unchanged while it is used.
const json* streamOf(const json& probed, const char* type)
{
    if (!probed.contains("streams"))
        return nullptr;
    for (const auto& s : probed["streams"]) {
        if (s.value("codec_type", "") == type)
            return &s;
    }
    return nullptr;
}

double seconds(const json& s)
{
    return std::stod(s.value("duration", "0"));
}

class MP4WriterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new testsupport::TempDir;
        // The tests count on 30 units 100 ms apart, with IDRs at units 0 and 10.
        s_stream = new std::optional(encoded_stream::encode(s_dir->path(), 640, 360, 30, 10));
    }

    static void TearDownTestSuite()
    {
        delete s_stream;
        delete s_dir;
    }

    const encoded_stream::Stream& stream()
    {
        static const encoded_stream::Stream none;
        // A function that returns a value cannot use ASSERT, so the failure is recorded and an
        // empty stream returned; the tests check units.empty() and leave before indexing it.
        EXPECT_TRUE(*s_stream) << "ffmpeg with libx264 must be installed (scripts/packages.txt)";
        return *s_stream ? **s_stream : none;
    }

    testsupport::TempDir m_dir;
    static inline testsupport::TempDir* s_dir;
    static inline std::optional<encoded_stream::Stream>* s_stream;
};

// Three seconds of camera video with 16 kHz Opus talk, as a recording is made:
// the pictures come back byte for byte and both players read the file.
TEST_F(MP4WriterTest, RecordingWithSoundReadsBackInFfprobeFfmpegAndGStreamer)
{
    const auto& s = stream();
    if (s.units.empty())
        return;
    auto file = m_dir / "recording.mp4";
    OpusPacketEncoder encoder(16000, 1);
    MP4Writer writer(file.string(), { .audioSampleRate = 16000, .audioPreSkip = encoder.preSkip48k() });
    // 3 s at 16 kHz is 48000 samples, exactly what 30 pictures with 5 packets of 320 take, so the
    // reads below stop at the end of tone.
    auto tone = sine_wave::tone(16000, 3.0);
    const int64_t origin = 1'700'000'000'000; // camera times are wall milliseconds
    size_t audioAt = 0;
    for (size_t i = 0; i < s.units.size(); ++i) {
        // The picture goes first, since sound is refused until a picture has started the file.
        ASSERT_TRUE(writer.writeVideo(s.units[i].data(), s.units[i].size(), origin + s.timeOf(i)));
        // Five 20 ms packets per picture.
        for (int k = 0; k < 5; ++k, audioAt += 320) {
            auto packet = encoder.encode(tone.data() + audioAt, 320);
            ASSERT_TRUE(packet);
            auto written = writer.writeAudio(packet->data(), packet->size(), origin + static_cast<int64_t>(audioAt / 16));
            ASSERT_TRUE(written) << written.error().description();
        }
    }
    EXPECT_EQ(writer.videoWidth(), 640);
    EXPECT_EQ(writer.videoHeight(), 360);
    auto closed = writer.close();
    ASSERT_TRUE(closed) << closed.error().description();

    json probed = probe(file);
    const json* video = streamOf(probed, "video");
    const json* audio = streamOf(probed, "audio");
    ASSERT_TRUE(video) << probed.dump();
    ASSERT_TRUE(audio) << probed.dump();
    EXPECT_EQ(video->value("codec_name", ""), "h264");
    EXPECT_EQ(video->value("width", 0), 640);
    EXPECT_EQ(video->value("height", 0), 360);
    // ffprobe gives nb_frames as a string but width as a number. The default passed to value has
    // to match, as nlohmann throws on a type it cannot convert.
    EXPECT_EQ(video->value("nb_frames", ""), "30");
    EXPECT_NEAR(seconds(*video), 3.0, 0.1);
    EXPECT_EQ(audio->value("codec_name", ""), "opus");
    EXPECT_EQ(audio->value("channels", 0), 1);
    EXPECT_NEAR(seconds(*audio), 3.0, 0.1);

    auto raw = m_dir / "back.yuv";
    ASSERT_TRUE(encoded_stream::run("ffmpeg -nostdin -v error -y -i '" + file.string() + "' -map 0:v -f rawvideo -pix_fmt yuv420p '" + raw.string() + "'"));
    Bytes back = encoded_stream::readAll(raw);
    Bytes expected;
    for (const auto& p : s.pictures)
        expected.insert(expected.end(), p.begin(), p.end());
    EXPECT_TRUE(back == expected) << "the recorded pictures differ from the stream's";

    std::string discovered = output("gst-discoverer-1.0 '" + file.string() + "'");
    EXPECT_NE(discovered.find("H.264"), std::string::npos) << discovered;
    EXPECT_NE(discovered.find("Opus"), std::string::npos) << discovered;
    EXPECT_NE(discovered.find("Duration: 0:00:03.0"), std::string::npos) << discovered;
}

// The video track lasts exactly from the first picture's time to the last
// one's end, whatever spacing the camera's times have.
TEST_F(MP4WriterTest, DurationFollowsTheFrameTimesGiven)
{
    const auto& s = stream();
    if (s.units.empty())
        return;
    struct Case {
        const char* name;
        std::vector<int64_t> times; // one per unit from unit 0
        // The last picture has no successor to end it, so without an end it takes the length of
        // the one before: 520 - 240 = 280, and 520 + 280 - 40 gives 760 ms.
        std::optional<int64_t> end;
        double seconds;
    };
    const Case cases[] = {
        { "even spacing, last picture as long as the one before", { 0, 100, 200, 300, 400 }, std::nullopt, 0.5 },
        { "uneven spacing", { 40, 73, 200, 240, 520 }, std::nullopt, 0.76 },
        { "end given at close", { 0, 100, 200, 300, 400 }, 1234, 1.234 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Names the file by the first four characters of the case name, so these must differ
        // between cases.
        auto file = m_dir / (std::string(c.name).substr(0, 4) + ".mp4");
        {
            MP4Writer writer(file.string(), {});
            for (size_t i = 0; i < c.times.size(); ++i)
                ASSERT_TRUE(writer.writeVideo(s.units[i].data(), s.units[i].size(), c.times[i]));
            ASSERT_TRUE(writer.close(c.end));
        }
        json probed = probe(file);
        const json* video = streamOf(probed, "video");
        ASSERT_TRUE(video) << probed.dump();
        EXPECT_NEAR(seconds(*video), c.seconds, 0.0005);
        EXPECT_FALSE(streamOf(probed, "audio"));
    }
}

TEST_F(MP4WriterTest, StartsOnlyAtAnIdr)
{
    const auto& s = stream();
    if (s.units.empty())
        return;
    auto file = m_dir / "late.mp4";
    // Audio is configured here so that the refusal of early sound can only mean not started,
    // rather than a missing track.
    MP4Writer writer(file.string(), { .audioSampleRate = 16000 });
    OpusPacketEncoder encoder(16000, 1);
    int16_t silence[320] = {};
    auto packet = encoder.encode(silence, 320);
    ASSERT_TRUE(packet);
    // A recording begun in the middle of a group of pictures waits.
    for (size_t i = 1; i < 10; ++i) {
        auto refused = writer.writeVideo(s.units[i].data(), s.units[i].size(), s.timeOf(i));
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().code(), MP4Writer::ErrorNotStarted);
    }
    auto early = writer.writeAudio(packet->data(), packet->size(), 0);
    ASSERT_FALSE(early);
    EXPECT_EQ(early.error().code(), MP4Writer::ErrorNotStarted);
    EXPECT_FALSE(writer.started());
    // Refused writes leave nothing on disk; the file appears only once a picture is accepted.
    EXPECT_FALSE(std::filesystem::exists(file));
    for (size_t i = 10; i < s.units.size(); ++i)
        ASSERT_TRUE(writer.writeVideo(s.units[i].data(), s.units[i].size(), s.timeOf(i)));
    ASSERT_TRUE(writer.close());
    json probed = probe(file);
    const json* video = streamOf(probed, "video");
    ASSERT_TRUE(video) << probed.dump();
    // Units 10 to 29 make 20 pictures, and the duration counts from unit 10 rather than from time
    // 0.
    EXPECT_EQ(video->value("nb_frames", ""), "20");
    EXPECT_NEAR(seconds(*video), 2.0, 0.0005);
}

TEST_F(MP4WriterTest, RefusedWritesNameTheirFault)
{
    const auto& s = stream();
    if (s.units.empty())
        return;
    const Bytes& idr = s.units[0];
    // The IDR slice alone, its SPS and PPS cut away.
    Bytes bareIdr;
    // Looks for 00 00 01 followed by a NAL header of type 5. Starting at 4 passes the opening
    // start code, and i + 4 < size keeps idr[i + 3] in range.
    for (size_t i = 4; i + 4 < idr.size(); ++i) {
        if (idr[i] == 0 && idr[i + 1] == 0 && idr[i + 2] == 1 && (idr[i + 3] & 0x1f) == 5) {
            bareIdr.assign(idr.begin() + static_cast<std::ptrdiff_t>(i), idr.end());
            break;
        }
    }
    ASSERT_FALSE(bareIdr.empty());
    {
        MP4Writer writer((m_dir / "bare.mp4").string(), {});
        auto refused = writer.writeVideo(bareIdr.data(), bareIdr.size(), 0);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().code(), MP4Writer::ErrorInvalidData);
    }
    {
        // The constructor has no result to return, so the unusable path is reported by the first
        // write.
        MP4Writer writer((m_dir / "no-such-folder" / "x.mp4").string(), {});
        auto refused = writer.writeVideo(idr.data(), idr.size(), 0);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().code(), MP4Writer::ErrorFileFailed);
    }
    {
        MP4Writer writer((m_dir / "silent.mp4").string(), {});
        ASSERT_TRUE(writer.writeVideo(idr.data(), idr.size(), 500));
        // Times must rise strictly: a second picture at 500 is refused, yet close still succeeds
        // afterwards.
        auto same = writer.writeVideo(s.units[1].data(), s.units[1].size(), 500);
        ASSERT_FALSE(same);
        EXPECT_EQ(same.error().code(), MP4Writer::ErrorInvalidData);
        const uint8_t opus[] = { 0x08, 0x00 };
        auto noTrack = writer.writeAudio(opus, sizeof opus, 500);
        ASSERT_FALSE(noTrack);
        EXPECT_EQ(noTrack.error().code(), MP4Writer::ErrorNoAudioTrack);
        ASSERT_TRUE(writer.close());
        auto afterClose = writer.writeVideo(s.units[1].data(), s.units[1].size(), 600);
        ASSERT_FALSE(afterClose);
        EXPECT_EQ(afterClose.error().code(), MP4Writer::ErrorClosed);
    }
}

// A file name is only ever a file: libavformat would read "pipe:1" as the
// program's output and "concat:" as a list of inputs.
TEST_F(MP4WriterTest, NamesThatLookLikeProtocolsAreFiles)
{
    const auto& s = stream();
    if (s.units.empty())
        return;
    auto previous = std::filesystem::current_path();
    // The names are relative, so the test moves into its own folder. The checks in the loop are
    // EXPECT, not ASSERT, because an early return would skip the restore at the end and leave
    // later tests in a deleted folder.
    std::filesystem::current_path(m_dir.path());
    for (const char* name : { "pipe:1", "concat:a.mp4|b.mp4" }) {
        SCOPED_TRACE(name);
        MP4Writer writer(name, {});
        for (size_t i = 0; i < 3; ++i)
            EXPECT_TRUE(writer.writeVideo(s.units[i].data(), s.units[i].size(), s.timeOf(i)));
        EXPECT_TRUE(writer.close());
        EXPECT_TRUE(std::filesystem::is_regular_file(m_dir / name));
        EXPECT_GT(std::filesystem::file_size(m_dir / name), 1000u);
    }
    std::filesystem::current_path(previous);
}

}

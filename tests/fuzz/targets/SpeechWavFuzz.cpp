// A WAV file sent for recognition reaches the cloud's resampler, and the
// app's resampler takes the same file's samples at its rate: whatever the
// header claims, the output stays within an utterance's length.

#include "features/settings/voice/JVSmartSpeechService.h"
#include "platform/audio/JVWavFile.h"
#include "tests/fuzz/targets/FuzzTargets.h"
#include "tools/cloud/CloudSpeechRecognizer.h"

namespace jvfuzz {

int speechWav(const std::uint8_t* data, std::size_t size)
{
    Bytes bytes(data, data + size);
    auto samples = CloudSpeechRecognizer::samples16k(bytes);
    if (double(samples.size()) > 16000 * CloudSpeechRecognizer::kMaxSeconds + 1)
        fail("the cloud's resampler keeps to an utterance", __FILE__, __LINE__);
    auto wav = JVWavFile::parse(bytes);
    if (!wav || wav->channels.empty())
        return 0;
    auto resampled = JVSmartSpeechService::resample(wav->channels[0], wav->sampleRate);
    if (double(resampled.size()) > JVSmartSpeechService::kSampleRate * JVSmartSpeechService::kMaxSeconds)
        fail("the app's resampler keeps to an utterance", __FILE__, __LINE__);
    bool rateTaken = wav->sampleRate >= JVSmartSpeechService::kMinSourceRate
        && wav->sampleRate <= JVSmartSpeechService::kMaxSourceRate;
    if (!rateTaken && !resampled.empty())
        fail("a rate no microphone records at is refused", __FILE__, __LINE__);
    return 0;
}

} // namespace jvfuzz

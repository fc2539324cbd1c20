// WAV files feed the audio file source: the reader takes any bytes and
// either refuses them or gives channels of equal length at a positive rate.

#include "platform/audio/JVWavFile.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

int wavFile(const std::uint8_t* data, std::size_t size)
{
    Bytes bytes(data, data + size);
    auto wav = JVWavFile::parse(bytes);
    if (!wav)
        return 0;
    if (!(wav->sampleRate > 0) || wav->channels.empty())
        fail("a parsed file has a rate and channels", __FILE__, __LINE__);
    for (const auto& channel : wav->channels)
        if (channel.size() != wav->frames())
            fail("channels have one length", __FILE__, __LINE__);
    return 0;
}

} // namespace jvfuzz

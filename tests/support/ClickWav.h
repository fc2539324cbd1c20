#pragma once
// The microphone file of the talk tests: two seconds at 16 kHz, quiet with
// two clicks (10 ms of 1 kHz) 600 ms apart, at 300 ms and 900 ms.
//
//   ASSERT_TRUE(click_wav::write((dir / "clicks.wav").string()));

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/JVWavFile.h"

namespace click_wav {

inline bool write(const std::string& path)
{
    JVWavFile wav;
    wav.sampleRate = 16000;
    wav.channels.assign(1, std::vector<float>(16000 * 2, 0.0f));
    for (int at : { 300, 900 })
        for (int i = 0; i < 160; ++i)
            wav.channels[0][std::size_t(at * 16 + i)] = 0.8f * float(std::sin(2 * M_PI * 1000 * i / 16000.0));
    return wav.write(path);
}

} // namespace click_wav

#pragma once
// JVTalkResampler: brings microphone PCM of any rate to the talk's rate
// by linear interpolation, carrying its position across chunks so a
// stream cut into pieces sounds as one. A change of the input's rate
// starts afresh.
//
//   JVTalkResampler resampler(16000);
//   auto out = resampler.push(samples.data(), samples.size(), 8000);   // twice as many
//
// Thread-safety: one thread at a time.

#include <cstddef>
#include <cstdint>
#include <vector>

class JVTalkResampler {
public:
    explicit JVTalkResampler(int outputRate) : m_outputRate(outputRate) { }

    // `rate` above 0; samples of the output rate pass unchanged.
    std::vector<std::int16_t> push(const std::int16_t* samples, std::size_t count, int rate);

private:
    int m_outputRate;
    int m_inputRate { 0 };
    // Where the next output sample lies, in input samples after `m_last`.
    double m_position { 0 };
    std::int16_t m_last { 0 };
    bool m_hasLast { false };
};

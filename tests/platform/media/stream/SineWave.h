#pragma once
// A tone as 16-bit mono PCM, and how closely a decoded copy follows it.

#include <cmath>
#include <cstdint>
#include <vector>

namespace sine_wave {

inline std::vector<int16_t> tone(int sampleRate, double seconds, double hz = 440.0, double amplitude = 8000.0)
{
    std::vector<int16_t> pcm(static_cast<size_t>(sampleRate * seconds));
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<int16_t>(amplitude * std::sin(2 * M_PI * hz * static_cast<double>(i) / sampleRate));
    return pcm;
}

// The normalised correlation of `decoded`, `delay` samples late, with
// `original` over the second half of the sound (past the coder's start-up).
inline double similarity(const std::vector<int16_t>& original, const std::vector<int16_t>& decoded, size_t delay)
{
    double dot = 0, a2 = 0, b2 = 0;
    for (size_t i = original.size() / 2; i + delay < decoded.size() && i < original.size(); ++i) {
        double a = original[i], b = decoded[i + delay];
        dot += a * b;
        a2 += a * a;
        b2 += b * b;
    }
    return a2 > 0 && b2 > 0 ? dot / std::sqrt(a2 * b2) : 0;
}

} // namespace sine_wave

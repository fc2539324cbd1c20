#pragma once
// JVAudioAnalysis: small measures of captured samples: the root mean square,
// the average power in decibels (full scale 0 dB, silence -160 dB, as audio
// meters report it) and the name of a frequency as the nearest
// equal-tempered note with A4 = 440 Hz, written with sharps and its octave
// ("A4", "C#5").
//
// Thread-safety: stateless; any thread.
#include <span>
#include <string>

class JVAudioAnalysis {
public:
    static constexpr float kSilenceDecibels = -160.0f;

    static float rootMeanSquare(std::span<const float> samples);
    // 20 log10(rms), at least kSilenceDecibels.
    static float averagePowerDecibels(std::span<const float> samples);
    // "" for a frequency that is not positive and finite.
    static std::string noteNameForFrequency(double hertz);
};

/*
 * Measures loudness as a root mean square and in decibels, and names pitches by rounding to the
 * nearest MIDI number.
 */
#include "platform/audio/JVAudioAnalysis.h"

#include <algorithm>
#include <array>
#include <cmath>

float JVAudioAnalysis::rootMeanSquare(std::span<const float> samples)
{
    if (samples.empty())
        return 0.0f;
    double sum = 0;
    for (float s : samples)
        sum += double(s) * double(s);
    return float(std::sqrt(sum / double(samples.size())));
}

float JVAudioAnalysis::averagePowerDecibels(std::span<const float> samples)
{
    float rms = rootMeanSquare(samples);
    // The logarithm of 0 is minus infinity, so silence returns early; an rms of 0.5 gives about -6
    // dB.
    if (rms <= 0.0f)
        return kSilenceDecibels;
    return std::max(kSilenceDecibels, float(20.0 * std::log10(double(rms))));
}

std::string JVAudioAnalysis::noteNameForFrequency(double hertz)
{
    static const std::array<const char*, 12> names = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#",
        "B" };
    if (!(hertz > 0) || !std::isfinite(hertz))
        return {};
    // MIDI numbering: 69 is A4, 60 is C4.
    long midi = std::lround(69.0 + 12.0 * std::log2(hertz / 440.0));
    // Rounds down for negative numbers too: 69 gives octave 4 and index 9, "A4", while -1 gives
    // octave -2 and index 11, "B-2".
    long octave = (midi >= 0 ? midi / 12 : (midi - 11) / 12) - 1;
    long index = ((midi % 12) + 12) % 12;
    return std::string(names[std::size_t(index)]) + std::to_string(octave);
}

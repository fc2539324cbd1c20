#pragma once
// JVRollingFFT: a spectrum over the latest `windowSize` samples (a power of
// two; 4096 for the music rhythm). Every append that has filled the window
// runs a radix-2 FFT over a Hann-windowed copy and reports the frequency of
// the strongest bin (the DC bin left out).
//
//   JVRollingFFT fft(4096, 44100);
//   fft.append(samples);                 // returns the strongest frequency once full
//
// Thread-safety: one thread at a time (the owner's).
#include <complex>
#include <optional>
#include <span>
#include <vector>

class JVRollingFFT {
public:
    JVRollingFFT(std::size_t windowSize, double sampleRate);

    // Adds samples; the strongest frequency of the window once it is full.
    std::optional<double> append(std::span<const float> samples);
    double sampleRate() const { return m_sampleRate; }
    std::size_t windowSize() const { return m_size; }

    // In place; `data.size()` must be a power of two.
    static void transform(std::vector<std::complex<double>>& data);

private:
    std::size_t m_size;
    double m_sampleRate;
    std::vector<float> m_ring;
    std::size_t m_next { 0 };
    std::size_t m_filled { 0 };
    std::vector<double> m_hann;
    std::vector<std::complex<double>> m_work;
};

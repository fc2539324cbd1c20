/*
 * Estimates the strongest frequency in the latest window of samples. append() fills a ring and,
 * once it is full, copies it out under a Hann window, transforms the copy and returns the
 * frequency of the strongest bin.
 */
#include "platform/audio/JVRollingFFT.h"

#include <bit>
#include <cmath>
#include <numbers>

// The size is rounded up to a power of two, which transform() needs: 1000 becomes 1024, and 0
// becomes 2.
JVRollingFFT::JVRollingFFT(std::size_t windowSize, double sampleRate)
    : m_size(std::bit_ceil(windowSize < 2 ? std::size_t(2) : windowSize))
    , m_sampleRate(sampleRate)
    , m_ring(m_size, 0.0f)
    , m_hann(m_size)
    , m_work(m_size)
{
    for (std::size_t i = 0; i < m_size; ++i)
        m_hann[i] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / double(m_size - 1));
}

std::optional<double> JVRollingFFT::append(std::span<const float> samples)
{
    for (float s : samples) {
        m_ring[m_next] = s;
        m_next = (m_next + 1) % m_size;
        if (m_filled < m_size)
            ++m_filled;
    }
    if (m_filled < m_size || samples.empty())
        return std::nullopt;
    // In a full ring m_next is the oldest sample, so this reads in time order.
    for (std::size_t i = 0; i < m_size; ++i)
        m_work[i] = { double(m_ring[(m_next + i) % m_size]) * m_hann[i], 0.0 };
    transform(m_work);
    std::size_t best = 1;
    double bestPower = -1;
    // Bin 0 is the constant offset, and for real input the upper half mirrors the lower, so both
    // are left out. Silence still yields bin 1, as its power of 0 beats -1.
    for (std::size_t k = 1; k < m_size / 2; ++k) {
        double power = std::norm(m_work[k]);
        if (power > bestPower) {
            bestPower = power;
            best = k;
        }
    }
    // Bins lie sampleRate / size apart: at 44100 Hz and 1024 samples, bin 10 gives about 430.7 Hz.
    return double(best) * m_sampleRate / double(m_size);
}

void JVRollingFFT::transform(std::vector<std::complex<double>>& data)
{
    std::size_t n = data.size();
    // Reorders by bit-reversed index, with j counting in reversed bits: among 8 values, 1 swaps
    // with 4 and 3 with 6. Testing i < j swaps each pair once.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(data[i], data[j]);
    }
    // Merges neighbouring half-length transforms in place, doubling the length until one spans the
    // data.
    for (std::size_t length = 2; length <= n; length <<= 1) {
        double angle = -2.0 * std::numbers::pi / double(length);
        std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += length) {
            std::complex<double> w(1.0, 0.0);
            for (std::size_t k = 0; k < length / 2; ++k) {
                auto u = data[i + k];
                auto v = data[i + k + length / 2] * w;
                data[i + k] = u + v;
                data[i + k + length / 2] = u - v;
                w *= step;
            }
        }
    }
}

/*
 * Steps a fractional read position through each chunk by input rate over output rate, then keeps
 * the last sample and the leftover position so the next call can interpolate across the seam.
 */
#include "sdk/camera/framework/JVTalkResampler.h"

#include <cmath>

std::vector<std::int16_t> JVTalkResampler::push(const std::int16_t* samples, std::size_t count, int rate)
{
    if (rate == m_outputRate)
        return std::vector<std::int16_t>(samples, samples + count);
    if (rate != m_inputRate) {
        m_inputRate = rate;
        m_position = 0;
        m_hasLast = false;
    }
    std::vector<std::int16_t> out;
    if (count == 0 || rate <= 0)
        return out;
    const double step = double(rate) / double(m_outputRate);
    out.reserve(std::size_t(double(count) / step) + 2);
    // Input index -1 is the previous chunk's last sample, when there is one.
    auto at = [&](long i) -> double { return i < 0 ? double(m_last) : double(samples[std::size_t(i)]); };
    // Rebases the carried position onto this chunk: 8000 to 16000 with 4 samples stops at 3.5 and
    // stores 0.5, so the next chunk starts at -0.5, midway between the old last sample and its
    // first.
    double position = m_hasLast ? m_position - 1 : m_position;
    while (position <= double(count - 1)) {
        long left = long(std::floor(position));
        double fraction = position - double(left);
        double value = at(left) + (left + 1 < long(count) ? (at(left + 1) - at(left)) * fraction : 0.0);
        out.push_back(std::int16_t(std::lround(value)));
        position += step;
    }
    m_last = samples[count - 1];
    m_hasLast = true;
    m_position = position - double(count - 1);
    return out;
}

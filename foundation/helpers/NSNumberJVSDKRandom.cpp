/*
 * Draws 32 random bits and scales them to a float or an integer range. Each call that draws takes
 * a fresh sample and passes it to its FromSample twin, which does only arithmetic, so a given
 * sample and range give the same number.
 */
#include "foundation/helpers/NSNumberJVSDKRandom.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include <openssl/rand.h>

std::uint32_t jvsdk_randomSample()
{
    std::uint32_t sample = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&sample), sizeof sample) != 1)
        // The generator only fails without an entropy source; there is no
        // safe number to give then.
        std::abort();
    return sample;
}

float jvsdk_randomFloatFromSample(std::uint32_t sample)
{
    return static_cast<float>(sample) * 0x1p-32f;
}

std::int64_t jvsdk_randomIntBetweenMinFromSample(std::uint32_t sample, std::int64_t min, std::int64_t max)
{
    // The bounds become floats before the subtraction, so a wide range cannot overflow a 64-bit
    // integer. Sample 0x80000000 with 5 and 10 gives 0.5 * 5 + 5 = 7.5, which the final cast cuts
    // to 7.
    float value = jvsdk_randomFloatFromSample(sample) * (static_cast<float>(max) - static_cast<float>(min)) + static_cast<float>(min);
    if (!std::isfinite(value))
        return min;
    // The limit is 2^63, one past the largest result, and casting it would be undefined.
    if (value >= 9.2233720368547758e18f)
        return std::numeric_limits<std::int64_t>::max();
    if (value <= -9.2233720368547758e18f)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

float jvsdk_randomFloatBetweenMinFromSample(std::uint32_t sample, float min, float max)
{
    return (max - min) * (static_cast<float>(sample & 0x7FFFFFFFu) * 0x1p-31f) + min;
}

float jvsdk_randomFloat()
{
    return jvsdk_randomFloatFromSample(jvsdk_randomSample());
}

std::int64_t jvsdk_randomIntBetweenMin(std::int64_t min, std::int64_t max)
{
    return jvsdk_randomIntBetweenMinFromSample(jvsdk_randomSample(), min, max);
}

float jvsdk_randomFloatBetweenMin(float min, float max)
{
    return jvsdk_randomFloatBetweenMinFromSample(jvsdk_randomSample(), min, max);
}

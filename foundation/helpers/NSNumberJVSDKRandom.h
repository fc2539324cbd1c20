#pragma once
// Random numbers for the device SDK, drawn from the system's cryptographic
// generator and computed in single precision as the SDK always has: the
// integer form gives min up to max - 1 in practice, reaching max only when
// the float product rounds up to 1.
//
//   std::int64_t delay = jvsdk_randomIntBetweenMin(5, 10);
//
// The *FromSample forms take the 32-bit draw as an argument, for tests.
//
// Thread-safety: callable from any thread.

#include <cstdint>

// A 32-bit draw from the cryptographic generator.
std::uint32_t jvsdk_randomSample();

float jvsdk_randomFloat();
std::int64_t jvsdk_randomIntBetweenMin(std::int64_t min, std::int64_t max);
float jvsdk_randomFloatBetweenMin(float min, float max);

// sample × 2^-32 in single precision.
float jvsdk_randomFloatFromSample(std::uint32_t sample);
std::int64_t jvsdk_randomIntBetweenMinFromSample(std::uint32_t sample, std::int64_t min, std::int64_t max);
// (max − min) × ((sample with its top bit cleared) × 2^-31) + min.
float jvsdk_randomFloatBetweenMinFromSample(std::uint32_t sample, float min, float max);

#pragma once
// Soft blurs of pixel buffers: three box passes each way, close to a
// Gaussian, in time independent of the radius. Shadows blur a coverage mask
// (one byte a pixel); backdrops blur premultiplied colour (four bytes).

#include <cstdint>

// The box half-width whose three passes reach about `reach` pixels.
int pixelBlurBoxFor(double reach);

void blurAlphaPlane(std::uint8_t* data, int width, int height, int stride, int box);
void blurColourPixels(std::uint8_t* data, int width, int height, int stride, int box);

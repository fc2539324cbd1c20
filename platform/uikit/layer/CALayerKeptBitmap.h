#pragma once
// While a layer animates under a scale (a switch's press spring), its
// recorded content is drawn once into a bitmap kept with the recording and
// resampled each frame; a new recording (other content, size or scale)
// comes without one, and the layer at rest shows its recording again.
//
// Thread-safety: main thread, as layers are.

#include <cstddef>

// Bitmaps made so far, for tests.
std::size_t CALayerKeptBitmapsMade();

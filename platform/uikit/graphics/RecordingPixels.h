#pragma once
// Whether two cairo recordings paint the same pixels over a device box:
// how a layer whose content was drawn again tells whether the picture
// needs painting at all.
//
// Thread-safety: any thread, on recordings no other thread draws into.

#include "platform/uikit/geometry/CGRect.h"

typedef struct _cairo_surface cairo_surface_t;

namespace recordingpixels {

// Boxes larger than this are taken as changed without looking: comparing
// costs about as much as painting them.
inline constexpr double kMaxComparedPixels = 256.0 * 256.0;

// True when both recordings, played at the same device origin, give the
// same bytes over `ink` (device pixels; both recordings' ink boxes). False
// when unsure: too big a box, or no memory for the comparison.
bool samePixels(cairo_surface_t* a, cairo_surface_t* b, const CGRect& ink);

} // namespace recordingpixels

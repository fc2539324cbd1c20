#pragma once
// How a photo's stored pixels turn into the picture a person took: cameras
// store a portrait shot as a landscape bitmap and note in the JPEG's Exif
// block how to turn it. Pictures decode here as stored (UIImage has no
// orientation of its own), so code that hands a picture on reads the
// orientation from the file and redraws the pixels upright:
//
//   auto orientation = UIImageOrientationOfJPEG(bytes);        // Right for Exif 6
//   auto upright = UIImageByFixingOrientation(image, orientation);
//
// Thread-safety: pure functions.

#include "platform/foundation/Bytes.h"
#include "platform/uikit/graphics/UIImage.h"

// The platform's numbering: how the stored bitmap must turn to stand upright
// (Right: a quarter turn clockwise).
enum class UIImageOrientation {
    Up = 0,
    Down = 1,
    Left = 2,
    Right = 3,
    UpMirrored = 4,
    DownMirrored = 5,
    LeftMirrored = 6,
    RightMirrored = 7,
};

// The Exif orientation of JPEG bytes; Up without one (or for other bytes).
UIImageOrientation UIImageOrientationOfJPEG(const Bytes& jpeg);
// An upright bitmap (width and height exchanged for the four quarter-turn
// kinds); an Up picture comes back as it is.
UIImagePtr UIImageByFixingOrientation(const UIImagePtr& image, UIImageOrientation orientation);

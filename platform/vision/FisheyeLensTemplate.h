#pragma once
// FisheyeLensTemplate: a fisheye camera's lens as text, the way cameras
// report it per definition ("panoramicInfo" of the camera's configuration):
//
//   template = cx SP cy SP radius SP width SP height *(SP field)
//   field    = "T:" *SP type                          ; lens type, below
//            / "F:" *SP degrees                       ; field of view, 60 to 220
//            / "D:" *SP k1 SP k2 SP k3 SP k4          ; distortion terms
//
//   "536 536 536 1072 1072 T: 7"
//
// cx, cy and radius place the lens's image circle in a picture of width ×
// height pixels (decimals allowed for cx, cy, radius; width and height are
// whole and positive); frames of another size scale the circle with them.
// Type 7 is a half fisheye: one lens looking straight out, 180° across its
// circle. The lens maps a ray at θ from its axis to the distance
// f·θd from the centre, θd = θ(1 + k1θ² + k2θ⁴ + k3θ⁶ + k4θ⁸), with
// f = radius / (field of view / 2) in radians: with D: left out (all 0)
// the lens is equidistant. Each field appears at most once; T: is required.
//
// Thread-safety: plain values and a pure parser.

#include <array>
#include <string>
#include <string_view>

#include "platform/foundation/NSError.h"

inline constexpr const char* kFisheyeLensErrorDomain = "FisheyeLensErrorDomain";
inline constexpr const char* kFisheyeDefaultLensTemplate = "536 536 536 1072 1072 T: 7";

struct FisheyeLensTemplate {
    double centreX { 0 };
    double centreY { 0 };
    double radius { 0 };
    int width { 0 };
    int height { 0 };
    int type { 0 };
    double fieldOfViewDegrees { 180 };
    std::array<double, 4> distortion { 0, 0, 0, 0 };

    // Errors name the token that is wrong and why (code 1 grammar, 2 a value
    // out of range, 3 an unknown lens type).
    static Result<FisheyeLensTemplate> parse(std::string_view text);
    // The same text back in the grammar above (fields it left at their
    // defaults left out).
    std::string text() const;

    bool operator==(const FisheyeLensTemplate&) const = default;
};

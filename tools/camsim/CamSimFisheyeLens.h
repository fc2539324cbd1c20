#pragma once
// CamSimFisheyeLens: how a simulated fisheye camera films its scene, with
// math of its own (no OpenCV), so a de-warp in the app is checked against
// an independent lens.
//
// The scene's flat picture (CamSimScene, above its time-code band) is
// wrapped round the camera so that every ray of the lens's half sphere
// meets it: a ray's longitude (atan2(x, z), -90° to 90°) runs evenly across
// the picture's width and the sine of its latitude (asin(y / |r|)) evenly
// down its height. Near the axis the scene is about as wide as it is tall,
// and toward the rim it is squeezed rather than cut, so a ceiling mount
// looking out near the circle's edge still sees the scene.
// The lens is an ideal equidistant half fisheye: its circle is centred on
// the picture (pixel centres at whole coordinates: (w/2, h/2)), its radius
// h/2 covers 180°, so a ray at θ from the axis lands θ / 90° · h/2 pixels
// from the centre. The whole circle shows the scene, fading to black across
// one pixel at the rim; outside it the picture is black.
//
// pinhole() films the same wrapped scene through a pinhole of its own field
// of view and direction: the picture an ideal de-warp of the lens should
// give (its centre at ((w − 1)/2, (h − 1)/2)).
//
// The camera reports its lens as the template text
// "<w/2> <h/2> <h/2> <w> <h> T: 7" (the app's lens grammar).
//
// Thread-safety: pure functions.

#include <cstdint>
#include <string>
#include <vector>

struct CamSimPlane {
    int width { 0 };
    int height { 0 };
    std::vector<std::uint8_t> bytes;
};

// Three planes, I420: luma full size, chroma halved.
struct CamSimPicture {
    CamSimPlane planes[3];
};

namespace CamSimFisheyeLens {

// The flat scene filmed through the lens into a picture of width × height.
CamSimPicture film(const CamSimPicture& flat, int width, int height);
// The flat scene through a pinhole turned yaw right and pitch up (degrees).
CamSimPicture pinhole(const CamSimPicture& flat, double fieldOfViewDegrees, double yawDegrees, double pitchDegrees,
    int width, int height);
std::string lensTemplate(int width, int height);

} // namespace CamSimFisheyeLens

#pragma once
// CamSimVisitors: the people who come to a simulated camera's door. Each
// visitor has a face of their own (proportions, skin, hair, shirt), drawn
// with cairo onto the door scene and handed over as the JPEG a camera
// uploads with an event (docs/protocols.md, "Face recognition").
//
//   const auto& who = CamSimVisitors::atEvent(n);                  // who rings at event n
//   Bytes jpeg = CamSimVisitors::doorPicture(who, 640, 360, n);    // the event picture
//
// A sighting number moves and sizes the face a little, as two visits are
// never filmed alike, and stays reproducible.
//
// Thread-safety: pure functions; any thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"

struct CamSimVisitor {
    std::string name;
    // Face width over height, eye spacing and eye line above the centre
    // (fractions of the face), mouth half-width.
    double faceWidth { 0.78 };
    double eyeGap { 0.2 };
    double eyeLine { 0.08 };
    double mouthWidth { 0.16 };
    double skin[3] { 0.93, 0.76, 0.62 };
    double hair[3] { 0.25, 0.15, 0.08 };
    double shirt[3] { 0.2, 0.3, 0.5 };
    // What sets a face apart beyond its tones.
    bool glasses { false };
    bool freckles { false };
};

class CamSimVisitors {
public:
    static const std::vector<CamSimVisitor>& all();
    // Visitors take turns: event n brings visitor n mod count.
    static const CamSimVisitor& atEvent(std::uint64_t event);
    // The visitor of that name, or nothing.
    static std::optional<std::size_t> indexNamed(const std::string& name);
    // The door scene with the visitor's face, as JPEG (quality 90).
    static Bytes doorPicture(const CamSimVisitor& visitor, int width, int height, std::uint64_t sighting);
    // The same scene with nobody at the door.
    static Bytes emptyDoorPicture(int width, int height);
};

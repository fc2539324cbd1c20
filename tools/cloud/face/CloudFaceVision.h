#pragma once
// CloudFaceVision: the face service's one door to OpenCV. Finds faces in a
// JPEG with OpenCV's frontal-face cascade (objdetect, Debian's opencv-data)
// and tells faces apart with the face module's LBPH recogniser (contrib).
//
//   auto picture = CloudFacePicture::decode(jpeg);          // Result
//   for (const auto& box : picture->faces()) {               // cascade boxes
//       Bytes sample = picture->sample(box);                 // 80x80 grey, equalised
//       Bytes crop = picture->cropJpeg(box);                 // the face as JPEG
//       auto near = matcher.nearest(sample);                 // {label, distance} or nullopt
//   }
//
// The cascade's settings are public so a test can run detectMultiScale on
// the same picture itself and compare. OpenCV's exceptions never leave.
//
// Thread-safety: a picture is one thread's; the cascade is shared behind a
// lock; a matcher is its owner's to lock.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"

inline constexpr const char* kCloudFaceVisionDomain = "CloudFaceVisionDomain";

struct CloudFaceBox {
    int x { 0 };
    int y { 0 };
    int width { 0 };
    int height { 0 };
    bool operator==(const CloudFaceBox&) const = default;
};

struct CloudFaceCascadeSettings {
    static constexpr const char* kPath = "/usr/share/opencv4/haarcascades/haarcascade_frontalface_default.xml";
    static constexpr double kScaleFactor = 1.1;
    static constexpr int kMinNeighbors = 4;
    static constexpr int kMinSize = 48;
};

class CloudFacePicture {
public:
    static constexpr int kSampleSide = 80;
    // A picture whose header declares a longer side is refused unread.
    static constexpr int kMaxSide = 4096;
    // A longer picture is scaled down to this side before the cascade looks.
    static constexpr int kDetectSide = 1280;

    // A JPEG or PNG; junk, or a side over kMaxSide, is an error.
    static Result<CloudFacePicture> decode(const Bytes& encoded);

    // The sides of the picture as kept (scaled down), and the factor from
    // the picture as sent to these pixels (1 when it was not scaled).
    int width() const;
    int height() const;
    double scale() const;
    // The cascade's boxes on the grey picture, as detectMultiScale gives them.
    Result<std::vector<CloudFaceBox>> faces() const;
    // The face in the box, grey, kSampleSide square, histogram-equalised.
    Bytes sample(const CloudFaceBox& box) const;
    // The box widened by a fifth on each side (within the picture), as JPEG.
    Bytes cropJpeg(const CloudFaceBox& box) const;

    struct Pixels;
    explicit CloudFacePicture(std::shared_ptr<const Pixels> pixels, double scale = 1)
        : m_pixels(std::move(pixels))
        , m_scale(scale)
    {
    }

private:
    std::shared_ptr<const Pixels> m_pixels;
    double m_scale { 1 };
};

// Labelled samples and the nearest label of a new one by LBPH distance
// (radius 1, 8 neighbours, 8x8 cells; smaller is closer).
class CloudFaceMatcher {
public:
    CloudFaceMatcher();
    ~CloudFaceMatcher();
    CloudFaceMatcher(const CloudFaceMatcher&) = delete;
    CloudFaceMatcher& operator=(const CloudFaceMatcher&) = delete;

    struct Match {
        std::int64_t label { 0 };
        double distance { 0 };
    };

    void add(std::int64_t label, const Bytes& sample);
    std::optional<Match> nearest(const Bytes& sample) const;
    std::size_t size() const { return m_labels.size(); }
    // Samples kept under one label.
    std::size_t count(std::int64_t label) const { return std::size_t(std::count(m_labels.begin(), m_labels.end(), label)); }

private:
    struct Model;
    std::unique_ptr<Model> m_model;
    std::vector<std::int64_t> m_labels;
};

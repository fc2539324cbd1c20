#pragma once
// FisheyeDewarper: turns planar I420 fisheye frames into a flat view of the
// lens (FisheyeViewControl says where it looks) with OpenCV's fisheye
// camera model: the lens matrix from the template, scaled to the frame;
// the view a pinhole camera of its own field of view centred on the
// output. The sampling maps are built once for each frame size, view and
// output size (cv::fisheye::initUndistortRectifyMap, then fixed-point),
// and each frame is only remapped: luma with the map, chroma at half the
// view's size with the map averaged over each 2 × 2 block and halved
// (chroma sits between its two luma pixels). View rays outside
// the lens's field (and behind it) show black.
//
// Without a lens template the view is the plain frame scaled to the output.
//
//   FisheyeDewarper dewarper(lens);              // std::nullopt: plain
//   auto picture = dewarper.dewarp(i420, 1920, 1080, view.state(), 1125, 633);
//   auto argb = picture->argb();                 // BT.709 video range to RGB
//
// The I420 layout is the frame path's: w × h luma, then (w/2) × (h/2) Cb,
// then Cr, rows packed.
//
// Thread-safety: none; one owner (the renderer serialises its frames).

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/vision/FisheyeLensTemplate.h"
#include "platform/vision/FisheyeViewControl.h"

inline constexpr const char* kFisheyeErrorDomain = "FisheyeErrorDomain";

// A de-warped view, BT.709 video range: full-size luma, and chroma for
// each 2 × 2 block of it ((width + 1) / 2 × (height + 1) / 2).
struct FisheyePicture {
    int width { 0 };
    int height { 0 };
    Bytes y;
    Bytes u;
    Bytes v;

    int chromaWidth() const { return (width + 1) / 2; }
    int chromaHeight() const { return (height + 1) / 2; }

    // Opaque 0xAARRGGBB words, row 0 at the top.
    std::vector<std::uint32_t> argb() const;
};

// Where each view pixel samples the frame, in frame pixels; -1 outside.
struct FisheyeSampleMap {
    int width { 0 };
    int height { 0 };
    std::vector<float> x;
    std::vector<float> y;
};

class FisheyeDewarper {
public:
    explicit FisheyeDewarper(std::optional<FisheyeLensTemplate> lens);
    ~FisheyeDewarper();
    FisheyeDewarper(const FisheyeDewarper&) = delete;
    FisheyeDewarper& operator=(const FisheyeDewarper&) = delete;

    Result<FisheyePicture> dewarp(const Bytes& i420, int frameWidth, int frameHeight, const FisheyeViewState& view,
        int outputWidth, int outputHeight);
    Result<FisheyeSampleMap> sampleMap(
        int frameWidth, int frameHeight, const FisheyeViewState& view, int outputWidth, int outputHeight) const;

    // How many times maps were built: once for each new size or view.
    int mapBuilds() const { return m_mapBuilds; }
    bool plain() const { return !m_lens; }

private:
    struct Maps;

    std::optional<FisheyeLensTemplate> m_lens;
    std::unique_ptr<Maps> m_maps;
    int m_mapBuilds { 0 };
};

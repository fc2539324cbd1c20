#include "platform/vision/FisheyeDewarper.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace {

constexpr int kLargestSide = 8192;
// Far enough outside any frame that bilinear sampling never reaches it.
constexpr float kOutside = -1000.0f;

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

cv::Matx33d rotationX(double a) { return { 1, 0, 0, 0, std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a) }; }
cv::Matx33d rotationY(double a) { return { std::cos(a), 0, std::sin(a), 0, 1, 0, -std::sin(a), 0, std::cos(a) }; }
cv::Matx33d rotationZ(double a) { return { std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a), 0, 0, 0, 1 }; }

// Camera ray = viewRotation · view ray.
cv::Matx33d viewRotation(const FisheyeViewState& view)
{
    if (view.mount == 1)
        return rotationZ(radians(view.yawDegrees))
            * rotationX(radians(view.pitchDegrees - FisheyeViewControl::kCeilingTilt));
    return rotationY(radians(view.yawDegrees)) * rotationX(radians(view.pitchDegrees));
}

struct FloatMaps {
    cv::Mat x;
    cv::Mat y;
};

FloatMaps plainMaps(int frameWidth, int frameHeight, int outputWidth, int outputHeight)
{
    FloatMaps maps { cv::Mat(outputHeight, outputWidth, CV_32FC1), cv::Mat(outputHeight, outputWidth, CV_32FC1) };
    double sx = double(frameWidth) / outputWidth, sy = double(frameHeight) / outputHeight;
    for (int i = 0; i < outputHeight; ++i) {
        auto* mx = maps.x.ptr<float>(i);
        auto* my = maps.y.ptr<float>(i);
        for (int j = 0; j < outputWidth; ++j) {
            mx[j] = float((j + 0.5) * sx - 0.5);
            my[j] = float((i + 0.5) * sy - 0.5);
        }
    }
    return maps;
}

FloatMaps lensMaps(const FisheyeLensTemplate& lens, int frameWidth, int frameHeight, const FisheyeViewState& view,
    int outputWidth, int outputHeight)
{
    double sx = double(frameWidth) / lens.width, sy = double(frameHeight) / lens.height;
    double halfField = radians(lens.fieldOfViewDegrees) / 2;
    double focal = lens.radius / halfField;
    cv::Matx33d K(focal * sx, 0, lens.centreX * sx, 0, focal * sy, lens.centreY * sy, 0, 0, 1);
    cv::Vec4d D(lens.distortion[0], lens.distortion[1], lens.distortion[2], lens.distortion[3]);
    double viewFocal = outputWidth / 2.0 / std::tan(radians(FisheyeViewControl::fieldOfViewForZoom(view.zoom)) / 2);
    cv::Matx33d P(viewFocal, 0, (outputWidth - 1) / 2.0, 0, viewFocal, (outputHeight - 1) / 2.0, 0, 0, 1);
    cv::Matx33d rotation = viewRotation(view);
    FloatMaps maps;
    cv::fisheye::initUndistortRectifyMap(K, D, rotation.t(), P, cv::Size(outputWidth, outputHeight), CV_32FC1, maps.x,
        maps.y);
    // The model folds rays from behind the lens onto its front: those, and
    // rays beyond the lens's field, get no picture.
    cv::Matx33d toCamera = rotation * P.inv();
    double limit = std::min(halfField, std::numbers::pi / 2 - 1e-6);
    for (int i = 0; i < outputHeight; ++i) {
        auto* mx = maps.x.ptr<float>(i);
        auto* my = maps.y.ptr<float>(i);
        for (int j = 0; j < outputWidth; ++j) {
            cv::Vec3d ray = toCamera * cv::Vec3d(j, i, 1);
            if (std::atan2(std::hypot(ray[0], ray[1]), ray[2]) > limit)
                mx[j] = my[j] = kOutside;
        }
    }
    return maps;
}

Status checkSizes(int frameWidth, int frameHeight, int outputWidth, int outputHeight)
{
    if (frameWidth < 2 || frameHeight < 2 || frameWidth > kLargestSide || frameHeight > kLargestSide)
        return makeError(kFisheyeErrorDomain, 1, "a frame must be 2 to 8192 pixels each way");
    if (outputWidth < 1 || outputHeight < 1 || outputWidth > kLargestSide || outputHeight > kLargestSide)
        return makeError(kFisheyeErrorDomain, 1, "a view must be 1 to 8192 pixels each way");
    return {};
}

std::uint8_t clampByte(int v) { return std::uint8_t(std::clamp(v, 0, 255)); }

} // namespace

struct FisheyeDewarper::Maps {
    int frameWidth { 0 };
    int frameHeight { 0 };
    FisheyeViewState view;
    int outputWidth { 0 };
    int outputHeight { 0 };
    cv::Mat luma1, luma2, chroma1, chroma2;

    bool fits(int fw, int fh, const FisheyeViewState& v, int ow, int oh, bool plain) const
    {
        // A plain view ignores where the view looks.
        return fw == frameWidth && fh == frameHeight && ow == outputWidth && oh == outputHeight && (plain || v == view);
    }
};

FisheyeDewarper::FisheyeDewarper(std::optional<FisheyeLensTemplate> lens) : m_lens(std::move(lens)) { }

FisheyeDewarper::~FisheyeDewarper() = default;

Result<FisheyeSampleMap> FisheyeDewarper::sampleMap(int frameWidth, int frameHeight, const FisheyeViewState& view,
    int outputWidth, int outputHeight) const
{
    JV_TRY_STATUS(checkSizes(frameWidth, frameHeight, outputWidth, outputHeight));
    try {
        FloatMaps maps = m_lens ? lensMaps(*m_lens, frameWidth, frameHeight, view, outputWidth, outputHeight)
                                : plainMaps(frameWidth, frameHeight, outputWidth, outputHeight);
        FisheyeSampleMap out { outputWidth, outputHeight, {}, {} };
        out.x.assign(maps.x.begin<float>(), maps.x.end<float>());
        out.y.assign(maps.y.begin<float>(), maps.y.end<float>());
        for (std::size_t k = 0; k < out.x.size(); ++k)
            if (out.x[k] == kOutside)
                out.x[k] = out.y[k] = -1;
        return out;
    } catch (const cv::Exception& e) {
        return makeError(kFisheyeErrorDomain, 2, e.what());
    }
}

Result<FisheyePicture> FisheyeDewarper::dewarp(const Bytes& i420, int frameWidth, int frameHeight,
    const FisheyeViewState& view, int outputWidth, int outputHeight)
{
    JV_TRY_STATUS(checkSizes(frameWidth, frameHeight, outputWidth, outputHeight));
    std::size_t w = std::size_t(frameWidth), h = std::size_t(frameHeight), cw = w / 2, ch = h / 2;
    if (i420.size() != w * h + 2 * cw * ch)
        return makeError(kFisheyeErrorDomain, 1, "the frame's bytes do not match its size");
    try {
        if (!m_maps || !m_maps->fits(frameWidth, frameHeight, view, outputWidth, outputHeight, plain())) {
            FloatMaps maps = m_lens ? lensMaps(*m_lens, frameWidth, frameHeight, view, outputWidth, outputHeight)
                                    : plainMaps(frameWidth, frameHeight, outputWidth, outputHeight);
            auto next = std::make_unique<Maps>();
            next->frameWidth = frameWidth;
            next->frameHeight = frameHeight;
            next->view = view;
            next->outputWidth = outputWidth;
            next->outputHeight = outputHeight;
            cv::convertMaps(maps.x, maps.y, next->luma1, next->luma2, CV_16SC2);
            // Chroma sample k covers luma 2k and 2k + 1: its centre is at 2k + 0.5.
            cv::Mat cx = (maps.x - 0.5) * 0.5, cy = (maps.y - 0.5) * 0.5;
            cv::convertMaps(cx, cy, next->chroma1, next->chroma2, CV_16SC2);
            m_maps = std::move(next);
            ++m_mapBuilds;
        }
        auto* base = const_cast<std::uint8_t*>(i420.data());
        cv::Mat y(frameHeight, frameWidth, CV_8UC1, base);
        cv::Mat u(int(ch), int(cw), CV_8UC1, base + w * h);
        cv::Mat v(int(ch), int(cw), CV_8UC1, base + w * h + cw * ch);
        FisheyePicture out { outputWidth, outputHeight, {}, {}, {} };
        std::size_t size = std::size_t(outputWidth) * std::size_t(outputHeight);
        out.y.resize(size);
        out.u.resize(size);
        out.v.resize(size);
        cv::Mat oy(outputHeight, outputWidth, CV_8UC1, out.y.data());
        cv::Mat ou(outputHeight, outputWidth, CV_8UC1, out.u.data());
        cv::Mat ov(outputHeight, outputWidth, CV_8UC1, out.v.data());
        cv::remap(y, oy, m_maps->luma1, m_maps->luma2, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(16));
        cv::remap(u, ou, m_maps->chroma1, m_maps->chroma2, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(128));
        cv::remap(v, ov, m_maps->chroma1, m_maps->chroma2, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(128));
        return out;
    } catch (const cv::Exception& e) {
        return makeError(kFisheyeErrorDomain, 2, e.what());
    }
}

std::vector<std::uint32_t> FisheyePicture::argb() const
{
    std::size_t size = std::size_t(width) * std::size_t(height);
    std::vector<std::uint32_t> out(size);
    if (y.size() < size || u.size() < size || v.size() < size)
        return {};
    for (std::size_t k = 0; k < size; ++k) {
        int c = 298 * (int(y[k]) - 16) + 128, d = int(u[k]) - 128, e = int(v[k]) - 128;
        std::uint32_t r = clampByte((c + 459 * e) >> 8), g = clampByte((c - 55 * d - 136 * e) >> 8),
                      b = clampByte((c + 541 * d) >> 8);
        out[k] = 0xFF000000u | r << 16 | g << 8 | b;
    }
    return out;
}

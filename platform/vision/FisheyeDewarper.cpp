/*
 * Every output pixel is given a point in the source frame to sample, and the Y, U and V planes are
 * then remapped through those points. dewarp() keeps its maps until a size or the view changes, so
 * a steady view costs three remaps a frame. sampleMap() computes the same luma positions as plain
 * floats and leaves the kept maps alone. Both check sizes first and turn OpenCV exceptions into
 * errors. argb() is a separate later step that turns a finished picture into packed pixels.
 */
#include "platform/vision/FisheyeDewarper.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace {

// Coordinates up to this size also fit the signed 16-bit integers of the CV_16SC2 maps.
constexpr int kLargestSide = 8192;
// Far enough outside any frame that bilinear sampling never reaches it.
constexpr float kOutside = -1000.0f;

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Angles are in radians, with x to the right, y down and z forward. Turning the forward ray (0, 0,
// 1) by 90 degrees gives (0, -1, 0), up, with rotationX and (1, 0, 0), right, with rotationY.
cv::Matx33d rotationX(double a) { return { 1, 0, 0, 0, std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a) }; }
cv::Matx33d rotationY(double a) { return { std::cos(a), 0, std::sin(a), 0, 1, 0, -std::sin(a), 0, std::cos(a) }; }
cv::Matx33d rotationZ(double a) { return { std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a), 0, 0, 0, 1 }; }

// Camera ray = viewRotation · view ray.
cv::Matx33d viewRotation(const FisheyeViewState& view)
{
    // With mount 1, yaw turns about the lens axis after the tilt. At a pitch of kCeilingTilt the
    // view looks straight along that axis, and yaw only spins the picture.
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
            // Pixel centres lie at half positions, hence the 0.5 added and taken off. Shrinking
            // 1280 columns to 640 makes sx 2, so column 0 samples 0.5, midway between source
            // columns 0 and 1; equal sizes give j itself.
            mx[j] = float((j + 0.5) * sx - 0.5);
            my[j] = float((i + 0.5) * sy - 0.5);
        }
    }
    return maps;
}

FloatMaps lensMaps(const FisheyeLensTemplate& lens, int frameWidth, int frameHeight, const FisheyeViewState& view,
    int outputWidth, int outputHeight)
{
    // The template's centre and radius are in pixels of its own width and height, so they are
    // scaled to the actual frame. A template 1000 wide used on a frame 500 wide gives sx 0.5.
    double sx = double(frameWidth) / lens.width, sy = double(frameHeight) / lens.height;
    double halfField = radians(lens.fieldOfViewDegrees) / 2;
    // The fisheye model makes distance from the centre proportional to the angle off the axis,
    // before distortion. A radius of 900 and a field of 180 degrees give 900 / 1.5708, about 573
    // pixels per radian.
    double focal = lens.radius / halfField;
    cv::Matx33d K(focal * sx, 0, lens.centreX * sx, 0, focal * sy, lens.centreY * sy, 0, 0, 1);
    cv::Vec4d D(lens.distortion[0], lens.distortion[1], lens.distortion[2], lens.distortion[3]);
    double viewFocal = FisheyeViewControl::focalLength(view.zoom, outputWidth, outputHeight);
    // The axis meets the middle of the pixel grid: for 640 columns numbered 0 to 639 that is
    // 319.5.
    cv::Matx33d P(viewFocal, 0, (outputWidth - 1) / 2.0, 0, viewFocal, (outputHeight - 1) / 2.0, 0, 0, 1);
    cv::Matx33d rotation = viewRotation(view);
    FloatMaps maps;
    // OpenCV expects the rotation from camera to view, while viewRotation() gives view to camera;
    // the transpose of a rotation is its inverse.
    cv::fisheye::initUndistortRectifyMap(
        K, D, rotation.t(), P, cv::Size(outputWidth, outputHeight), CV_32FC1, maps.x, maps.y);
    // The model folds rays from behind the lens onto its front: those, and
    // rays beyond the lens's field, get no picture.
    cv::Matx33d toCamera = rotation * P.inv();
    // The limit is capped just below 90 degrees, so a lens with a 200 degree field still loses
    // rays at or behind the lens plane. A 160 degree field gives cos 80°, about 0.174.
    double cosLimit = std::cos(std::min(halfField, std::numbers::pi / 2 - 1e-6));
    for (int i = 0; i < outputHeight; ++i) {
        auto* mx = maps.x.ptr<float>(i);
        auto* my = maps.y.ptr<float>(i);
        // Rays change linearly along a row, so adding the matrix's first column moves one pixel
        // right without another matrix product.
        cv::Vec3d ray = toCamera * cv::Vec3d(0, i, 1), step(toCamera(0, 0), toCamera(1, 0), toCamera(2, 0));
        for (int j = 0; j < outputWidth; ++j, ray += step) {
            // Beyond the field: the angle off the axis is larger, its cosine smaller.
            if (ray[2] <= cosLimit * std::sqrt(ray.dot(ray)))
                mx[j] = my[j] = kOutside;
        }
    }
    return maps;
}

// The chroma maps: one sample for each 2 × 2 block of the view, where the
// block's four luma samples meet on average, in chroma pixels (chroma
// sample k covers luma 2k and 2k + 1, its centre at 2k + 0.5).
void chromaMaps(const FloatMaps& luma, cv::Mat& x, cv::Mat& y)
{
    // Halves round up, so 5 luma columns give 3 chroma columns; the last one has no right-hand
    // neighbour and uses its own column twice. Rows work the same way.
    int w = luma.x.cols, h = luma.x.rows, cw = (w + 1) / 2, ch = (h + 1) / 2;
    x.create(ch, cw, CV_32FC1);
    y.create(ch, cw, CV_32FC1);
    for (int i = 0; i < ch; ++i) {
        const float* x0 = luma.x.ptr<float>(2 * i);
        const float* x1 = luma.x.ptr<float>(std::min(2 * i + 1, h - 1));
        const float* y0 = luma.y.ptr<float>(2 * i);
        const float* y1 = luma.y.ptr<float>(std::min(2 * i + 1, h - 1));
        auto* ox = x.ptr<float>(i);
        auto* oy = y.ptr<float>(i);
        for (int j = 0; j < cw; ++j) {
            int a = 2 * j, b = std::min(2 * j + 1, w - 1);
            // Averaging kOutside with real positions would give a false coordinate, so one missing
            // luma sample blanks the whole block.
            if (x0[a] == kOutside || x0[b] == kOutside || x1[a] == kOutside || x1[b] == kOutside) {
                ox[j] = oy[j] = kOutside;
                continue;
            }
            // With an identity map, chroma column 1 averages luma columns 2 and 3 to 2.5, and (2.5
            // - 0.5) / 2 gives 1.
            ox[j] = ((x0[a] + x0[b] + x1[a] + x1[b]) / 4 - 0.5f) / 2;
            oy[j] = ((y0[a] + y0[b] + y1[a] + y1[b]) / 4 - 0.5f) / 2;
        }
    }
}

Status checkSizes(int frameWidth, int frameHeight, int outputWidth, int outputHeight)
{
    // Frames need at least 2 pixels each way because their chroma sides are halved rounding down,
    // and 1 would leave empty planes.
    if (frameWidth < 2 || frameHeight < 2 || frameWidth > kLargestSide || frameHeight > kLargestSide)
        return makeError(kFisheyeErrorDomain, 1, "a frame must be 2 to 8192 pixels each way");
    if (outputWidth < 1 || outputHeight < 1 || outputWidth > kLargestSide || outputHeight > kLargestSide)
        return makeError(kFisheyeErrorDomain, 1, "a view must be 1 to 8192 pixels each way");
    return {};
}

std::uint8_t clampByte(int v) { return std::uint8_t(std::clamp(v, 0, 255)); }

} // namespace

// Fixed-point maps are stored with the inputs they were built from, and fits() compares those
// inputs to decide whether the maps can be reused.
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

FisheyeDewarper::FisheyeDewarper(std::optional<FisheyeLensTemplate> lens)
    : m_lens(std::move(lens))
{
}

// Defined here because destroying the maps needs the complete Maps type.
FisheyeDewarper::~FisheyeDewarper() = default;

Result<FisheyeSampleMap> FisheyeDewarper::sampleMap(
    int frameWidth, int frameHeight, const FisheyeViewState& view, int outputWidth, int outputHeight) const
{
    JV_TRY_STATUS(checkSizes(frameWidth, frameHeight, outputWidth, outputHeight));
    try {
        FloatMaps maps = m_lens ? lensMaps(*m_lens, frameWidth, frameHeight, view, outputWidth, outputHeight)
                                : plainMaps(frameWidth, frameHeight, outputWidth, outputHeight);
        FisheyeSampleMap out { outputWidth, outputHeight, {}, {} };
        out.x.assign(maps.x.begin<float>(), maps.x.end<float>());
        out.y.assign(maps.y.begin<float>(), maps.y.end<float>());
        // Exact float comparison works since kOutside is stored as is, not computed. Callers see
        // -1 in both coordinates for a pixel with no picture.
        for (std::size_t k = 0; k < out.x.size(); ++k)
            if (out.x[k] == kOutside)
                out.x[k] = out.y[k] = -1;
        return out;
    } catch (const cv::Exception& e) {
        return makeError(kFisheyeErrorDomain, 2, e.what());
    }
}

Result<FisheyePicture> FisheyeDewarper::dewarp(
    const Bytes& i420, int frameWidth, int frameHeight, const FisheyeViewState& view, int outputWidth, int outputHeight)
{
    JV_TRY_STATUS(checkSizes(frameWidth, frameHeight, outputWidth, outputHeight));
    std::size_t w = std::size_t(frameWidth), h = std::size_t(frameHeight), cw = w / 2, ch = h / 2;
    // A 640 × 480 frame needs 307,200 luma bytes and two chroma planes of 76,800, in all 460,800.
    if (i420.size() != w * h + 2 * cw * ch)
        return makeError(kFisheyeErrorDomain, 1, "the frame's bytes do not match its size");
    try {
        if (!m_maps || !m_maps->fits(frameWidth, frameHeight, view, outputWidth, outputHeight, plain())) {
            FloatMaps maps = m_lens ? lensMaps(*m_lens, frameWidth, frameHeight, view, outputWidth, outputHeight)
                                    : plainMaps(frameWidth, frameHeight, outputWidth, outputHeight);
            // The new set replaces the old one only when complete, so an exception from OpenCV on
            // the way leaves the earlier maps and their key intact.
            auto next = std::make_unique<Maps>();
            next->frameWidth = frameWidth;
            next->frameHeight = frameHeight;
            next->view = view;
            next->outputWidth = outputWidth;
            next->outputHeight = outputHeight;
            cv::convertMaps(maps.x, maps.y, next->luma1, next->luma2, CV_16SC2);
            cv::Mat cx, cy;
            // Chroma positions come from the float maps, before conversion to fixed point rounds
            // them.
            chromaMaps(maps, cx, cy);
            cv::convertMaps(cx, cy, next->chroma1, next->chroma2, CV_16SC2);
            m_maps = std::move(next);
            ++m_mapBuilds;
        }
        // The matrices wrap the frame's bytes without copying. The cast only satisfies cv::Mat's
        // constructor; the planes are read as remap sources and not written.
        auto* base = const_cast<std::uint8_t*>(i420.data());
        cv::Mat y(frameHeight, frameWidth, CV_8UC1, base);
        cv::Mat u(int(ch), int(cw), CV_8UC1, base + w * h);
        cv::Mat v(int(ch), int(cw), CV_8UC1, base + w * h + cw * ch);
        FisheyePicture out { outputWidth, outputHeight, {}, {}, {} };
        int ocw = out.chromaWidth(), och = out.chromaHeight();
        out.y.resize(std::size_t(outputWidth) * std::size_t(outputHeight));
        out.u.resize(std::size_t(ocw) * std::size_t(och));
        out.v.resize(out.u.size());
        // These wrap the output vectors, so their sizes must equal the map sizes; otherwise
        // remap() would allocate its own storage and the vectors would stay zero.
        cv::Mat oy(outputHeight, outputWidth, CV_8UC1, out.y.data());
        cv::Mat ou(och, ocw, CV_8UC1, out.u.data());
        cv::Mat ov(och, ocw, CV_8UC1, out.v.data());
        // Luma 16 with chroma 128 is video-range black, so positions outside the frame come out
        // black.
        cv::remap(y, oy, m_maps->luma1, m_maps->luma2, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(16));
        cv::remap(u, ou, m_maps->chroma1, m_maps->chroma2, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(128));
        cv::remap(v, ov, m_maps->chroma1, m_maps->chroma2, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(128));
        return out;
    } catch (const cv::Exception& e) {
        return makeError(kFisheyeErrorDomain, 2, e.what());
    }
}

namespace {

// BT.709 video range to RGB in 8.8 fixed point, by table: luma 1.164, Cr
// to red 1.793, Cb and Cr to green 0.213 and 0.533, Cb to blue 2.112.
struct ColourTables {
    int luma[256], red[256], greenU[256], greenV[256], blue[256];
    std::uint8_t clamp[1024];
    ColourTables()
    {
        for (int k = 0; k < 256; ++k) {
            // The 128 is half of 256 and makes the later shift by 8 round to nearest. Luma 235
            // gives 298 × 219 + 128 = 65,390, which shifts down to 255.
            luma[k] = 298 * (k - 16) + 128;
            red[k] = 459 * (k - 128);
            greenU[k] = -55 * (k - 128);
            greenV[k] = -136 * (k - 128);
            blue[k] = 541 * (k - 128);
        }
        // The table is offset by 384 to accept negative values: entries up to 384 give 0, and
        // those from 639 on give 255.
        for (int k = 0; k < 1024; ++k)
            clamp[k] = clampByte(k - 384);
    }
    std::uint32_t pixel(int y, int r, int g, int b) const
    {
        // (y + c) >> 8 lies within -384..639 for any inputs.
        return 0xFF000000u | std::uint32_t(clamp[((y + r) >> 8) + 384]) << 16
            | std::uint32_t(clamp[((y + g) >> 8) + 384]) << 8 | std::uint32_t(clamp[((y + b) >> 8) + 384]);
    }
};

const ColourTables& colourTables()
{
    // The tables are built once, even if several threads arrive together, and are not destroyed,
    // so they stay usable during program exit.
    static const ColourTables& tables = *new ColourTables();
    return tables;
}

} // namespace

std::vector<std::uint32_t> FisheyePicture::argb() const
{
    std::size_t size = std::size_t(width) * std::size_t(height);
    std::vector<std::uint32_t> out(size);
    // Planes too short for the stated size give an empty result instead of reads past their end.
    if (y.size() < size)
        return {};
    std::size_t cw = std::size_t(chromaWidth());
    if (u.size() < cw * std::size_t(chromaHeight()) || v.size() < u.size())
        return {};
    const ColourTables& t = colourTables();
    // Rows are independent: OpenCV's pool shares them out, as it does the remaps.
    cv::parallel_for_(cv::Range(0, height), [&](const cv::Range& rows) {
        for (int i = rows.start; i < rows.end; ++i) {
            const std::uint8_t* ly = y.data() + std::size_t(i) * std::size_t(width);
            const std::uint8_t* cu = u.data() + std::size_t(i / 2) * cw;
            // The local cv hides OpenCV's namespace for the rest of this block.
            const std::uint8_t* cv = v.data() + std::size_t(i / 2) * cw;
            std::uint32_t* row = out.data() + std::size_t(i) * std::size_t(width);
            // Two neighbouring pixels share one chroma sample, so its terms are computed once per
            // pair, and rows share samples through i / 2.
            for (int j = 0; j < width; j += 2) {
                int r = t.red[cv[j / 2]], g = t.greenU[cu[j / 2]] + t.greenV[cv[j / 2]], b = t.blue[cu[j / 2]];
                row[j] = t.pixel(t.luma[ly[j]], r, g, b);
                // An odd width leaves the last pixel without a partner.
                if (j + 1 < width)
                    row[j + 1] = t.pixel(t.luma[ly[j + 1]], r, g, b);
            }
        }
    });
    return out;
}

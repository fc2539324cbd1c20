/*
 * Wraps single OpenCV steps so that callers handle plain buffers and error values. An image step
 * checks its input and borrows the bytes as a cv::Mat, runs OpenCV inside a try block, and copies
 * the outcome into storage of its own. Error code 1 marks unsuitable input, code 2 an OpenCV
 * exception.
 */
#include "platform/vision/VisionImage.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace {

int visionType(int channels) { return CV_MAKETYPE(CV_8U, channels); }

Result<cv::Mat> matOf(const VisionImage& image)
{
    // The sign tests come first because a negative size would wrap when cast; the product is taken
    // in size_t so that it does not overflow int. A 2 × 2 image of 3 channels must hold exactly 12
    // bytes.
    if (image.width <= 0 || image.height <= 0 || (image.channels != 1 && image.channels != 3 && image.channels != 4)
        || image.data.size() != std::size_t(image.width) * std::size_t(image.height) * std::size_t(image.channels))
        return makeError(kVisionErrorDomain, 1, "the image's size, channels and bytes do not agree");
    // The buffer is only read: OpenCV gets a view of it.
    return cv::Mat(image.height, image.width, visionType(image.channels), const_cast<std::uint8_t*>(image.data.data()));
}

VisionImage imageOf(const cv::Mat& mat)
{
    VisionImage out;
    out.width = mat.cols;
    out.height = mat.rows;
    out.channels = mat.channels();
    // The copy below reads one unbroken run of bytes, so a matrix with gaps between its rows is
    // packed first.
    cv::Mat packed = mat.isContinuous() ? mat : mat.clone();
    out.data.assign(packed.data, packed.data + packed.total() * packed.elemSize());
    return out;
}

NSError visionFailure(const cv::Exception& e) { return NSError(kVisionErrorDomain, 2, e.what()); }

} // namespace

Result<VisionImage> visionToGrey(const VisionImage& image)
{
    JV_TRY(cv::Mat in, matOf(image));
    if (image.channels < 3)
        return makeError(kVisionErrorDomain, 1, "grey needs three or four channels");
    try {
        cv::Mat grey;
        cv::cvtColor(in, grey, cv::COLOR_BGR2GRAY, 0);
        return imageOf(grey);
    } catch (const cv::Exception& e) {
        return std::unexpected(visionFailure(e));
    }
}

Result<VisionImage> visionThreshold(const VisionImage& grey, double threshold, double maxValue)
{
    JV_TRY(cv::Mat in, matOf(grey));
    if (grey.channels != 1)
        return makeError(kVisionErrorDomain, 1, "a threshold takes one channel");
    try {
        cv::Mat out;
        // The comparison is strict: with a threshold of 127 and a maxValue of 255, 127 becomes 0
        // and 128 becomes 255.
        cv::threshold(in, out, threshold, maxValue, cv::THRESH_BINARY);
        return imageOf(out);
    } catch (const cv::Exception& e) {
        return std::unexpected(visionFailure(e));
    }
}

Result<VisionContours> visionFindContoursTree(const VisionImage& mask, bool clearBorder)
{
    JV_TRY(cv::Mat in, matOf(mask));
    if (mask.channels != 1)
        return makeError(kVisionErrorDomain, 1, "contours take one channel");
    try {
        // `in` shares the caller's const bytes, and clearing the border writes pixels, so the work
        // is done on a copy.
        cv::Mat work = in.clone();
        if (clearBorder) {
            work.row(0).setTo(0);
            work.row(work.rows - 1).setTo(0);
            work.col(0).setTo(0);
            work.col(work.cols - 1).setTo(0);
        }
        std::vector<std::vector<cv::Point>> found;
        std::vector<cv::Vec4i> hierarchy;
        cv::findContours(work, found, hierarchy, cv::RETR_TREE, cv::CHAIN_APPROX_SIMPLE, cv::Point(0, 0));
        VisionContours out;
        // The hierarchy entries are indices into `found`, so the contours must keep their order
        // and none may be dropped.
        for (std::size_t i = 0; i < found.size(); ++i) {
            std::vector<VisionPoint> points;
            points.reserve(found[i].size());
            for (const auto& p : found[i])
                points.push_back({ p.x, p.y });
            out.contours.push_back(std::move(points));
            const auto& h = hierarchy[i];
            out.hierarchy.push_back({ h[0], h[1], h[2], h[3] });
        }
        return out;
    } catch (const cv::Exception& e) {
        return std::unexpected(visionFailure(e));
    }
}

// The polygon runs through pixel centres: the outline of a filled 5 × 5 block has corners 4 apart
// and gives 16, not 25. A failure in OpenCV also answers 0.
double visionContourArea(const std::vector<VisionPoint>& contour)
{
    if (contour.empty())
        return 0;
    std::vector<cv::Point> points;
    points.reserve(contour.size());
    for (const auto& p : contour)
        points.emplace_back(p.x, p.y);
    try {
        return cv::contourArea(points, false);
    } catch (const cv::Exception&) {
        return 0;
    }
}

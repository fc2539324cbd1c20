/*
 * Decodes a JPEG or PNG into a colour and a grey matrix of the same size, finds face boxes on the
 * grey one, and cuts a fixed-size grey sample or a JPEG from a box. Samples then feed a matcher,
 * which learns them one by one and names the closest for a new one. Boxes are in the pixels of the
 * picture as kept, after any scaling down. The cascade is shared by the whole process under a
 * lock, while each matcher holds its own model and takes no lock.
 */
#include "tools/cloud/face/CloudFaceVision.h"

#include <algorithm>
#include <mutex>

#include <opencv2/core/ocl.hpp>
#include <opencv2/face.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include "tools/camsim/CamSimPictureCodec.h"

struct CloudFacePicture::Pixels {
    cv::Mat colour;
    cv::Mat grey;
};

namespace {

// The cloud sees faces on the CPU, so every machine finds the same boxes and
// OpenCV never loads an OpenCL runtime: that library's thread-local block,
// made at run time, is one the leak checker can misread at exit and crash.
// OpenCV keeps this choice per thread, so each entry point makes it.
void stayOnTheCpu()
{
    thread_local const bool chosen = (cv::ocl::setUseOpenCL(false), true);
    (void)chosen;
}

// Code 2 marks an OpenCV exception; 1 is input that cannot be decoded and 3 a cascade that did not
// load.
NSError failure(const cv::Exception& e) { return NSError(kCloudFaceVisionDomain, 2, e.what()); }

cv::Rect clipped(const CloudFaceBox& box, const cv::Mat& mat)
{
    // A box wholly outside the picture gives an empty rectangle, which callers must test before
    // cutting with it.
    return cv::Rect(box.x, box.y, box.width, box.height) & cv::Rect(0, 0, mat.cols, mat.rows);
}

// Loading the cascade takes tens of milliseconds: once per process.
struct SharedCascade {
    std::mutex lock;
    cv::CascadeClassifier cascade;
    bool loaded { false };
};

SharedCascade& sharedCascade()
{
    static SharedCascade shared;
    return shared;
}

} // namespace

Result<CloudFacePicture> CloudFacePicture::decode(const Bytes& encoded)
{
    stayOnTheCpu();
    if (encoded.empty())
        return makeError(kCloudFaceVisionDomain, 1, "an empty picture");
    try {
        auto decoded = CamSimPictureCodec::decode(encoded, 3, kMaxSide);
        if (!decoded)
            return makeError(kCloudFaceVisionDomain, 1,
                "the bytes are no JPEG or PNG picture of at most " + std::to_string(kMaxSide) + " pixels a side");
        auto pixels = std::make_shared<Pixels>();
        // This header only borrows the decoder's buffer, so the unscaled branch below must clone:
        // the buffer is gone once decode returns.
        cv::Mat sent(decoded->height, decoded->width, CV_8UC3, decoded->data.data());
        // The longer side decides: 4096x3072 gives 0.3125 and is kept as 1280x960, while 800x600
        // gives 1 and is never enlarged.
        double scale = std::min(1.0, double(kDetectSide) / double(std::max(decoded->width, decoded->height)));
        if (scale < 1)
            cv::resize(sent, pixels->colour, cv::Size(), scale, scale, cv::INTER_AREA);
        else
            pixels->colour = sent.clone();
        cv::cvtColor(pixels->colour, pixels->grey, cv::COLOR_BGR2GRAY);
        return CloudFacePicture(std::move(pixels), scale);
    } catch (const cv::Exception& e) {
        return std::unexpected(failure(e));
    }
}

int CloudFacePicture::width() const { return m_pixels->colour.cols; }
int CloudFacePicture::height() const { return m_pixels->colour.rows; }
double CloudFacePicture::scale() const { return m_scale; }

Result<std::vector<CloudFaceBox>> CloudFacePicture::faces() const
{
    stayOnTheCpu();
    auto& shared = sharedCascade();
    // Held through detection as well as loading, since detectMultiScale works on the one shared
    // classifier.
    std::lock_guard guard(shared.lock);
    try {
        // A failed load leaves the flag false, so the next call tries the file again.
        if (!shared.loaded && !(shared.loaded = shared.cascade.load(CloudFaceCascadeSettings::kPath)))
            return makeError(kCloudFaceVisionDomain, 3, std::string("the face cascade is missing: ") + CloudFaceCascadeSettings::kPath);
        std::vector<cv::Rect> found;
        // The minimum size counts kept pixels: at scale 0.3125, 48 of them span about 154 in the
        // picture as sent.
        shared.cascade.detectMultiScale(m_pixels->grey, found, CloudFaceCascadeSettings::kScaleFactor,
            CloudFaceCascadeSettings::kMinNeighbors, 0,
            cv::Size(CloudFaceCascadeSettings::kMinSize, CloudFaceCascadeSettings::kMinSize));
        std::vector<CloudFaceBox> boxes;
        for (const auto& r : found)
            boxes.push_back({ r.x, r.y, r.width, r.height });
        return boxes;
    } catch (const cv::Exception& e) {
        return std::unexpected(failure(e));
    }
}

Bytes CloudFacePicture::sample(const CloudFaceBox& box) const
{
    stayOnTheCpu();
    int margin = box.width / 5;
    // A 48-wide box at x 4 has margin 9, so it runs from -5 to 61 and is clipped to 0 to 61. The
    // resize below then stretches what is left to a square.
    cv::Rect area = clipped({ box.x - margin, box.y - margin, box.width + 2 * margin, box.height + 2 * margin }, m_pixels->grey);
    if (area.empty())
        return {};
    cv::Mat resized, smooth, equalised;
    cv::resize(m_pixels->grey(area), resized, cv::Size(kSampleSide, kSampleSide), 0, 0, cv::INTER_AREA);
    // Blurring after the resize covers the same share of the sample whatever the box's size.
    cv::GaussianBlur(resized, smooth, cv::Size(7, 7), 2.0);
    cv::equalizeHist(smooth, equalised);
    return Bytes(equalised.data, equalised.data + equalised.total());
}

Bytes CloudFacePicture::cropJpeg(const CloudFaceBox& box) const
{
    stayOnTheCpu();
    int margin = box.width / 5;
    cv::Rect area = clipped({ box.x - margin, box.y - margin, box.width + 2 * margin, box.height + 2 * margin }, m_pixels->colour);
    if (area.empty())
        return {};
    cv::Mat crop = m_pixels->colour(area);
    // The crop is a view into the larger picture, so its rows lie a full picture row apart and the
    // step must go along.
    return CamSimPictureCodec::encodeJpeg(crop.data, crop.cols, crop.rows, crop.step, 85);
}

struct CloudFaceMatcher::Model {
    cv::Ptr<cv::face::LBPHFaceRecognizer> lbph = cv::face::LBPHFaceRecognizer::create(1, 8, 8, 8);
};

CloudFaceMatcher::CloudFaceMatcher()
    : m_model((stayOnTheCpu(), std::make_unique<Model>()))
{
}

// Defined here because unique_ptr needs the complete Model to delete it, and the header only
// declares that type.
CloudFaceMatcher::~CloudFaceMatcher() = default;

void CloudFaceMatcher::add(std::int64_t label, const Bytes& sample)
{
    stayOnTheCpu();
    constexpr std::size_t side = CloudFacePicture::kSampleSide;
    if (sample.size() != side * side)
        return;
    // OpenCV's labels are ints: the matcher's own index stands for the caller's label.
    cv::Mat mat = cv::Mat(int(side), int(side), CV_8UC1, const_cast<std::uint8_t*>(sample.data())).clone();
    std::vector<cv::Mat> images { mat };
    std::vector<int> labels { int(m_labels.size()) };
    try {
        // LBPH's update appends to what is learned, where train would start over. The label is
        // stored only after it succeeds, keeping indexes in step: adding 42, 42 and 7 uses indexes
        // 0, 1 and 2, and a match on index 1 gives 42.
        m_model->lbph->update(images, labels);
        m_labels.push_back(label);
    } catch (const cv::Exception&) {
    }
}

std::optional<CloudFaceMatcher::Match> CloudFaceMatcher::nearest(const Bytes& sample) const
{
    stayOnTheCpu();
    constexpr std::size_t side = CloudFacePicture::kSampleSide;
    if (m_labels.empty() || sample.size() != side * side)
        return std::nullopt;
    try {
        int index = -1;
        double distance = 0;
        // No distance threshold was set on the model, so even a poor match is returned; the caller
        // must judge the distance.
        m_model->lbph->predict(cv::Mat(int(side), int(side), CV_8UC1, const_cast<std::uint8_t*>(sample.data())), index, distance);
        if (index < 0 || std::size_t(index) >= m_labels.size())
            return std::nullopt;
        return Match { m_labels[std::size_t(index)], distance };
    } catch (const cv::Exception&) {
        return std::nullopt;
    }
}

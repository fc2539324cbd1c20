// The face service's eyes: the cascade's boxes on camsim's door pictures
// are OpenCV's own, and LBPH tells camsim's visitors apart while it puts
// two visits of one visitor together.
#include <gtest/gtest.h>

#include <link.h>

#include <string>
#include <thread>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include "tools/camsim/CamSimVisitors.h"
#include "tools/cloud/face/CloudFaceService.h"
#include "tools/cloud/face/CloudFaceVision.h"

namespace {

std::vector<CloudFaceBox> openCvBoxes(const Bytes& jpeg)
{
    cv::Mat colour = cv::imdecode(cv::Mat(1, int(jpeg.size()), CV_8UC1, const_cast<std::uint8_t*>(jpeg.data())), cv::IMREAD_COLOR);
    cv::Mat grey;
    cv::cvtColor(colour, grey, cv::COLOR_BGR2GRAY);
    cv::CascadeClassifier cascade(CloudFaceCascadeSettings::kPath);
    std::vector<cv::Rect> found;
    cascade.detectMultiScale(grey, found, CloudFaceCascadeSettings::kScaleFactor, CloudFaceCascadeSettings::kMinNeighbors, 0,
        cv::Size(CloudFaceCascadeSettings::kMinSize, CloudFaceCascadeSettings::kMinSize));
    std::vector<CloudFaceBox> boxes;
    for (const auto& r : found)
        boxes.push_back({ r.x, r.y, r.width, r.height });
    return boxes;
}

bool openClRuntimeLoaded()
{
    bool found = false;
    dl_iterate_phdr([](dl_phdr_info* info, std::size_t, void* out) {
        if (info->dlpi_name && std::string(info->dlpi_name).find("libOpenCL") != std::string::npos)
            *static_cast<bool*>(out) = true;
        return 0;
    }, &found);
    return found;
}

Bytes sampleOf(const Bytes& jpeg)
{
    auto picture = CloudFacePicture::decode(jpeg);
    EXPECT_TRUE(picture);
    auto boxes = picture->faces();
    EXPECT_TRUE(boxes && boxes->size() == 1);
    return boxes && !boxes->empty() ? picture->sample(boxes->front()) : Bytes {};
}

} // namespace

TEST(CloudFaceVision, TheCascadeBoxesAreDetectMultiScalesOnEveryVisitorAndSighting)
{
    // The tests' small pictures and camsim's standard camera.
    for (auto [width, height, step] : { std::tuple { 320, 180, 1 }, std::tuple { 640, 360, 4 } }) {
        for (const auto& visitor : CamSimVisitors::all())
            for (std::uint64_t sighting = 0; sighting < 9; sighting += std::uint64_t(step)) {
                Bytes jpeg = CamSimVisitors::doorPicture(visitor, width, height, sighting);
                auto picture = CloudFacePicture::decode(jpeg);
                ASSERT_TRUE(picture) << picture.error().description();
                auto boxes = picture->faces();
                ASSERT_TRUE(boxes) << boxes.error().description();
                EXPECT_EQ(*boxes, openCvBoxes(jpeg)) << visitor.name << " sighting " << sighting;
                // One face at the door: the cascade sees the drawn visitor.
                ASSERT_EQ(boxes->size(), 1u) << visitor.name << " sighting " << sighting;
                EXPECT_EQ(picture->sample(boxes->front()).size(), std::size_t(CloudFacePicture::kSampleSide * CloudFacePicture::kSampleSide));
                EXPECT_GT(picture->cropJpeg(boxes->front()).size(), 100u);
            }
    }
    auto empty = CloudFacePicture::decode(CamSimVisitors::emptyDoorPicture(320, 180));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->faces()->empty());
}

TEST(CloudFaceVision, JunkAndEmptyBytesAreNoPicture)
{
    Bytes jpeg = CamSimVisitors::doorPicture(CamSimVisitors::all()[0], 320, 180, 0);
    Bytes cut(jpeg.begin(), jpeg.begin() + 20);
    for (const Bytes& junk : { Bytes {}, Bytes { 1, 2, 3 }, cut })
        EXPECT_FALSE(CloudFacePicture::decode(junk)) << junk.size();
}

namespace {

// A small JPEG whose frame header declares `width` × `height`.
Bytes jpegDeclaring(int width, int height)
{
    Bytes jpeg = CamSimVisitors::emptyDoorPicture(16, 16);
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = std::uint8_t(height >> 8);
            jpeg[i + 6] = std::uint8_t(height);
            jpeg[i + 7] = std::uint8_t(width >> 8);
            jpeg[i + 8] = std::uint8_t(width);
            return jpeg;
        }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

} // namespace

TEST(CloudFaceVision, APictureOverTheSideLimitIsRefusedAndALargeOneScaledDown)
{
    Bytes declared = jpegDeclaring(12000, 12000);
    EXPECT_LT(declared.size(), 1024u);
    auto huge = CloudFacePicture::decode(declared);
    ASSERT_FALSE(huge) << "a few hundred bytes declaring 12000 x 12000";
    EXPECT_NE(huge.error().message().find("4096"), std::string::npos) << huge.error().message();
    struct Case {
        int width, height;
        bool taken;
    } cases[] = { { 4097, 16, false }, { 16, 4097, false }, { 4096, 16, true } };
    for (const auto& c : cases) {
        Bytes wide = CamSimVisitors::emptyDoorPicture(c.width, c.height);
        EXPECT_EQ(CloudFacePicture::decode(wide).has_value(), c.taken) << c.width << " x " << c.height;
    }

    // Twice the detection side: looked at in half, the face still found.
    Bytes large = CamSimVisitors::doorPicture(CamSimVisitors::all()[0], 2 * CloudFacePicture::kDetectSide,
        CloudFacePicture::kDetectSide * 9 / 8, 0);
    auto picture = CloudFacePicture::decode(large);
    ASSERT_TRUE(picture) << picture.error().description();
    EXPECT_EQ(picture->width(), CloudFacePicture::kDetectSide);
    EXPECT_DOUBLE_EQ(picture->scale(), 0.5);
    auto boxes = picture->faces();
    ASSERT_TRUE(boxes);
    EXPECT_EQ(boxes->size(), 1u);
}

TEST(CloudFaceVision, OneVisitorsSightingsAreNearerThanAnyOtherVisitor)
{
    const auto& visitors = CamSimVisitors::all();
    // Each visitor is learnt from one sighting; the others must come back to them.
    CloudFaceMatcher matcher;
    for (std::size_t v = 0; v < visitors.size(); ++v)
        matcher.add(std::int64_t(v + 1), sampleOf(CamSimVisitors::doorPicture(visitors[v], 320, 180, 0)));
    for (std::size_t v = 0; v < visitors.size(); ++v)
        for (std::uint64_t sighting = 1; sighting < 9; ++sighting) {
            auto near = matcher.nearest(sampleOf(CamSimVisitors::doorPicture(visitors[v], 320, 180, sighting)));
            ASSERT_TRUE(near);
            EXPECT_EQ(near->label, std::int64_t(v + 1)) << visitors[v].name << " sighting " << sighting << " distance " << near->distance;
            EXPECT_LE(near->distance, CloudFaceService::kSameFace) << visitors[v].name << " sighting " << sighting;
        }
    // A visitor never seen is no one the matcher knows.
    for (std::size_t stranger = 0; stranger < visitors.size(); ++stranger) {
        CloudFaceMatcher others;
        for (std::size_t v = 0; v < visitors.size(); ++v)
            if (v != stranger)
                for (std::uint64_t sighting = 0; sighting < 9; sighting += 4)
                    others.add(std::int64_t(v + 1), sampleOf(CamSimVisitors::doorPicture(visitors[v], 320, 180, sighting)));
        for (std::uint64_t sighting = 0; sighting < 9; ++sighting) {
            auto near = others.nearest(sampleOf(CamSimVisitors::doorPicture(visitors[stranger], 320, 180, sighting)));
            ASSERT_TRUE(near);
            EXPECT_GT(near->distance, CloudFaceService::kSameFace) << visitors[stranger].name << " sighting " << sighting
                                                                   << " came near " << near->label;
        }
    }
    EXPECT_FALSE(CloudFaceMatcher().nearest(sampleOf(CamSimVisitors::doorPicture(visitors[0], 320, 180, 0))));
}

// OpenCV decides per thread whether to load an OpenCL runtime; the cloud's
// eyes stay on the CPU on a server thread and on the caller's alike.
TEST(CloudFaceVision, EveryThreadSeesFacesWithoutAnOpenCLRuntime)
{
    auto look = [] {
        Bytes jpeg = CamSimVisitors::doorPicture(CamSimVisitors::all()[2], 320, 180, 3);
        auto picture = CloudFacePicture::decode(jpeg);
        ASSERT_TRUE(picture);
        auto boxes = picture->faces();
        ASSERT_TRUE(boxes && boxes->size() == 1);
        CloudFaceMatcher matcher;
        matcher.add(7, picture->sample(boxes->front()));
        auto near = matcher.nearest(picture->sample(boxes->front()));
        ASSERT_TRUE(near);
        EXPECT_EQ(near->label, 7);
        EXPECT_GT(picture->cropJpeg(boxes->front()).size(), 100u);
    };
    std::thread other(look);
    other.join();
    look();
    EXPECT_FALSE(openClRuntimeLoaded());
}

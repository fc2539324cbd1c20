#pragma once
// AVCaptureFrameSource: what the capture session's camera sees. This
// platform has no phone camera, so the picture comes from one of two
// stand-ins:
//   - AVCapturePictureSource: pictures held in front of the camera, from a
//     folder (name order, each for `secondsPerPicture` of the platform
//     clock, then round again), a single file, or set by the caller;
//   - AVCaptureVideoDeviceSource: a V4L2 camera ("/dev/video0") through
//     GStreamer's player.
// AVCaptureDeviceInput picks the default one (see there).
//
// Thread-safety: start() and stop() on the main thread; currentFrame()
// from any thread.

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSError.h"
#include "platform/uikit/graphics/UIImage.h"

class AVPlayer;

class AVCaptureFrameSource {
public:
    virtual ~AVCaptureFrameSource() = default;
    virtual Status start() = 0;
    virtual void stop() = 0;
    // The picture in front of the camera now; null before the first.
    virtual UIImagePtr currentFrame() = 0;
};

class AVCapturePictureSource : public AVCaptureFrameSource, public std::enable_shared_from_this<AVCapturePictureSource> {
public:
    // A folder of PNG and JPEG pictures, or one picture file.
    static Result<std::shared_ptr<AVCapturePictureSource>> sourceWithPath(const std::filesystem::path& path,
        double secondsPerPicture = 1.0);
    // One picture, until showPicture() puts another.
    static std::shared_ptr<AVCapturePictureSource> sourceWithPicture(UIImagePtr picture);

    Status start() override;
    void stop() override;
    UIImagePtr currentFrame() override;
    // Holds another picture in front of the camera (null: nothing).
    void showPicture(UIImagePtr picture);
    std::size_t pictureCount() const;

private:
    mutable std::mutex m_lock;
    std::vector<UIImagePtr> m_pictures;
    std::size_t m_index { 0 };
    double m_secondsPerPicture { 1.0 };
    std::shared_ptr<NSTimer> m_timer;
};

class AVCaptureVideoDeviceSource : public AVCaptureFrameSource, public std::enable_shared_from_this<AVCaptureVideoDeviceSource> {
public:
    explicit AVCaptureVideoDeviceSource(std::string devicePath);
    ~AVCaptureVideoDeviceSource() override;
    // Fails when the device is missing or the media framework cannot play it.
    Status start() override;
    void stop() override;
    UIImagePtr currentFrame() override;

private:
    std::string m_devicePath;
    std::shared_ptr<AVPlayer> m_player;
    std::mutex m_lock;
    UIImagePtr m_frame;
};

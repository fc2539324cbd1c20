#pragma once
// AVCaptureSession: the phone's camera capture, as far as a code scanner
// needs it. An input (the default camera, see AVCaptureFrameSource), a
// metadata output that reads codes of the asked types inside its area of
// interest, and preview layers that show what the camera sees.
//
//   auto input = AVCaptureDeviceInput::deviceInputWithDefaultDevice();
//   if (!input) return showWhy(input.error());
//   auto session = std::make_shared<AVCaptureSession>();
//   session->addInput(*input);
//   auto output = std::make_shared<AVCaptureMetadataOutput>();
//   session->addOutput(output);
//   output->setMetadataObjectsDelegate([](const auto& codes) { ... }, DispatchQueue::serial("scan"));
//   output->setMetadataObjectTypes({ std::string(AVMetadataObjectTypeQRCode) });
//   session->startRunning();
//
// While running, the session takes a picture every kFrameInterval seconds
// of the platform clock (a test's ManualClock too), hands it to its
// preview layers on the main queue and to its metadata outputs on their
// delegate queues; a picture with no code of the asked types gives no
// call. The area of interest is normalised and in the camera's landscape
// orientation, as on the phone: its x runs down the portrait picture and
// its y across it (the reader turns it back).
//
// The default camera: the source set with setDefaultSource(), else
// JV_CAMERA_PICTURES (a folder or one picture), else JV_CAMERA_DEVICE (a
// V4L2 device through GStreamer); without any there is no camera.
//
// Thread-safety: configuration, start and stop on the main thread; codes
// are read off the main thread and the delegate runs on its queue; a
// batch read before stopRunning() may still arrive after it.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSError.h"
#include "platform/media/AVCaptureFrameSource.h"
#include "platform/media/AVCodeReader.h"

class AVCaptureVideoPreviewLayer;

class AVCaptureDeviceInput {
public:
    // The default camera; an error when there is none.
    static Result<std::shared_ptr<AVCaptureDeviceInput>> deviceInputWithDefaultDevice();
    static std::shared_ptr<AVCaptureDeviceInput> deviceInputWithSource(std::shared_ptr<AVCaptureFrameSource> source);
    // Tests and the demo hold pictures in front of the default camera;
    // null goes back to the environment's choice.
    static void setDefaultSource(std::shared_ptr<AVCaptureFrameSource> source);
    static std::shared_ptr<AVCaptureFrameSource> defaultSource();

    const std::shared_ptr<AVCaptureFrameSource>& source() const { return m_source; }

private:
    std::shared_ptr<AVCaptureFrameSource> m_source;
};

class AVCaptureMetadataOutput {
public:
    using Delegate = std::function<void(const std::vector<AVMetadataMachineReadableCodeObject>& codes)>;

    // Unknown types are left out.
    void setMetadataObjectTypes(std::vector<std::string> types);
    std::vector<std::string> metadataObjectTypes() const;
    // Landscape-normalised (see above); (0, 0, 1, 1) at first.
    void setRectOfInterest(CGRect rect);
    CGRect rectOfInterest() const;
    void setMetadataObjectsDelegate(Delegate delegate, std::shared_ptr<DispatchQueue> queue);

    // The picture area the rect of interest names (portrait, normalised).
    static CGRect pictureAreaOfRect(CGRect rectOfInterest);
    // Takes the area of interest of a picture (on the main thread), reads
    // it off the main thread and calls the delegate on its queue when it
    // found codes.
    void process(const UIImagePtr& picture);
    // The session stopped: reads still running are dropped, so no delegate
    // hears of a picture from before the stop (its owner may be gone).
    void sessionStopped();

private:
    // Bumped by each stop; a read delivers only if it is unchanged.
    std::shared_ptr<std::atomic<std::uint64_t>> m_run = std::make_shared<std::atomic<std::uint64_t>>(0);
    mutable std::mutex m_lock;
    std::vector<std::string> m_types;
    CGRect m_rect { 0, 0, 1, 1 };
    Delegate m_delegate;
    std::shared_ptr<DispatchQueue> m_queue;
};

class AVCaptureSession : public std::enable_shared_from_this<AVCaptureSession> {
public:
    static constexpr double kFrameInterval = 0.1;

    ~AVCaptureSession();
    bool canAddInput(const std::shared_ptr<AVCaptureDeviceInput>& input) const;
    void addInput(std::shared_ptr<AVCaptureDeviceInput> input);
    void addOutput(std::shared_ptr<AVCaptureMetadataOutput> output);
    // Starts the camera and the picture timer; false when the camera fails.
    bool startRunning();
    void stopRunning();
    bool isRunning() const { return m_running; }
    // The last picture taken; null before the first.
    UIImagePtr lastPicture() const;

    // Preview layers register themselves here (held weakly).
    void addPreviewLayer(const std::shared_ptr<AVCaptureVideoPreviewLayer>& layer);

private:
    void takePicture();

    std::shared_ptr<AVCaptureDeviceInput> m_input;
    std::vector<std::shared_ptr<AVCaptureMetadataOutput>> m_outputs;
    std::vector<std::weak_ptr<AVCaptureVideoPreviewLayer>> m_previews;
    std::shared_ptr<NSTimer> m_timer;
    UIImagePtr m_lastPicture;
    bool m_running { false };
};

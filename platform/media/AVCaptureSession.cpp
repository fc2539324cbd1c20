/*
 * Runs the path from a camera source to decoded codes. A repeating timer calls takePicture(),
 * which fetches the source's current frame, shows it on the preview layers when it has changed and
 * passes it to the metadata outputs. An output crops and greys the picture on the calling thread,
 * reads it on the global queue and reports to its delegate. A run counter shared with those
 * background reads lets a stop drop results still on their way. The session's own state has no
 * lock, while an output's settings are guarded by a mutex.
 */
#include "platform/media/AVCaptureSession.h"

#include <algorithm>
#include <cstdlib>

#include "platform/media/AVCaptureVideoPreviewLayer.h"

namespace {

std::mutex& defaultSourceLock()
{
    static std::mutex lock;
    return lock;
}

std::shared_ptr<AVCaptureFrameSource>& defaultSourceSlot()
{
    // Allocated and never destroyed, so the slot stays usable while other statics are torn down at
    // exit.
    static std::shared_ptr<AVCaptureFrameSource>& source = *new std::shared_ptr<AVCaptureFrameSource>();
    return source;
}

const char* environment(const char* name)
{
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset.
    return value && *value ? value : nullptr;
}

} // namespace

void AVCaptureDeviceInput::setDefaultSource(std::shared_ptr<AVCaptureFrameSource> source)
{
    std::lock_guard lock(defaultSourceLock());
    defaultSourceSlot() = std::move(source);
}

std::shared_ptr<AVCaptureFrameSource> AVCaptureDeviceInput::defaultSource()
{
    std::lock_guard lock(defaultSourceLock());
    return defaultSourceSlot();
}

Result<std::shared_ptr<AVCaptureDeviceInput>> AVCaptureDeviceInput::deviceInputWithDefaultDevice()
{
    if (auto source = defaultSource())
        return deviceInputWithSource(std::move(source));
    if (const char* pictures = environment("JV_CAMERA_PICTURES")) {
        auto source = AVCapturePictureSource::sourceWithPath(pictures);
        // A bad picture path is reported; it does not fall through to JV_CAMERA_DEVICE.
        if (!source)
            return std::unexpected(source.error());
        return deviceInputWithSource(*source);
    }
    if (const char* device = environment("JV_CAMERA_DEVICE"))
        return deviceInputWithSource(std::make_shared<AVCaptureVideoDeviceSource>(device));
    return makeError("AVFoundationErrorDomain", -11814, "this device has no camera");
}

std::shared_ptr<AVCaptureDeviceInput> AVCaptureDeviceInput::deviceInputWithSource(std::shared_ptr<AVCaptureFrameSource> source)
{
    if (!source)
        return nullptr;
    auto input = std::make_shared<AVCaptureDeviceInput>();
    input->m_source = std::move(source);
    return input;
}

void AVCaptureMetadataOutput::setMetadataObjectTypes(std::vector<std::string> types)
{
    std::erase_if(types, [](const std::string& type) { return !AVCodeReader::isKnownType(type); });
    std::lock_guard lock(m_lock);
    m_types = std::move(types);
}

std::vector<std::string> AVCaptureMetadataOutput::metadataObjectTypes() const
{
    std::lock_guard lock(m_lock);
    return m_types;
}

void AVCaptureMetadataOutput::setRectOfInterest(CGRect rect)
{
    std::lock_guard lock(m_lock);
    m_rect = rect;
}

CGRect AVCaptureMetadataOutput::rectOfInterest() const
{
    std::lock_guard lock(m_lock);
    return m_rect;
}

void AVCaptureMetadataOutput::setMetadataObjectsDelegate(Delegate delegate, std::shared_ptr<DispatchQueue> queue)
{
    std::lock_guard lock(m_lock);
    m_delegate = std::move(delegate);
    m_queue = std::move(queue);
}

// Swaps the axes: (0.1, 0.2, 0.3, 0.4) becomes (0.2, 0.1, 0.4, 0.3).
CGRect AVCaptureMetadataOutput::pictureAreaOfRect(CGRect rect)
{
    // The camera's landscape x runs down the upright picture.
    return CGRect { rect.origin.y, rect.origin.x, rect.size.height, rect.size.width };
}

void AVCaptureMetadataOutput::process(const UIImagePtr& picture)
{
    std::vector<std::string> types;
    CGRect rect;
    Delegate delegate;
    std::shared_ptr<DispatchQueue> queue;
    {
        // Copied under the lock and used outside it, so the delegate may call the setters without
        // a deadlock, and a change of settings applies from the next picture.
        std::lock_guard lock(m_lock);
        types = m_types;
        rect = m_rect;
        delegate = m_delegate;
        queue = m_queue;
    }
    if (!picture || !delegate || types.empty())
        return;
    auto grey = std::make_shared<AVCodeReader::GreyPicture>(AVCodeReader::greyPicture(*picture, pictureAreaOfRect(rect)));
    // The task holds the counter itself and not the output, which may be destroyed before the read
    // ends.
    auto run = m_run;
    std::uint64_t started = run->load();
    DispatchQueue::global()->async([grey, types, delegate, queue, run, started] {
        auto codes = AVCodeReader::read(*grey, types);
        // A read begun at 4 is dropped once a stop has made the counter 5.
        if (codes.empty() || run->load() != started)
            return;
        // Without a queue the delegate runs right here, on the reading thread.
        if (!queue || queue->isCurrent())
            delegate(codes);
        else
            queue->async([delegate, codes, run, started] {
                // Asked again because a stop may have come while the batch waited in the queue.
                if (run->load() == started)
                    delegate(codes);
            });
    });
}

void AVCaptureMetadataOutput::sessionStopped() { m_run->fetch_add(1); }

// Does the work of stopRunning() for a session released while running. The timer's callback holds
// the session weakly, so a scheduled timer does not keep it alive.
AVCaptureSession::~AVCaptureSession()
{
    if (m_timer)
        m_timer->invalidate();
    if (m_running && m_input)
        m_input->source()->stop();
    if (m_running)
        for (const auto& output : m_outputs)
            output->sessionStopped();
}

bool AVCaptureSession::canAddInput(const std::shared_ptr<AVCaptureDeviceInput>& input) const
{
    return input && !m_input;
}

void AVCaptureSession::addInput(std::shared_ptr<AVCaptureDeviceInput> input)
{
    if (canAddInput(input))
        m_input = std::move(input);
}

void AVCaptureSession::addOutput(std::shared_ptr<AVCaptureMetadataOutput> output)
{
    // An output listed twice would read the same picture twice.
    if (output && std::find(m_outputs.begin(), m_outputs.end(), output) == m_outputs.end())
        m_outputs.push_back(std::move(output));
}

bool AVCaptureSession::startRunning()
{
    if (m_running)
        return true;
    // A failed start leaves m_running false and no timer behind, so the call can be repeated.
    if (!m_input || !m_input->source()->start())
        return false;
    m_running = true;
    std::weak_ptr<AVCaptureSession> weak = weak_from_this();
    m_timer = NSTimer::scheduledTimer(kFrameInterval, true, [weak] {
        if (auto self = weak.lock())
            self->takePicture();
    });
    return true;
}

void AVCaptureSession::stopRunning()
{
    if (!m_running)
        return;
    // Cleared first, so a late timer call returns from takePicture() without touching the source.
    m_running = false;
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
    if (m_input)
        m_input->source()->stop();
    for (const auto& output : m_outputs)
        output->sessionStopped();
}

UIImagePtr AVCaptureSession::lastPicture() const
{
    return m_lastPicture;
}

void AVCaptureSession::addPreviewLayer(const std::shared_ptr<AVCaptureVideoPreviewLayer>& layer)
{
    std::erase_if(m_previews, [](const auto& weak) { return weak.expired(); });
    m_previews.push_back(layer);
    // takePicture() tells the layers about changes alone, so without this a layer added in front
    // of a still picture would stay empty.
    if (m_lastPicture)
        layer->showPicture(m_lastPicture);
}

void AVCaptureSession::takePicture()
{
    if (!m_running || !m_input)
        return;
    UIImagePtr picture = m_input->source()->currentFrame();
    if (!picture)
        return;
    // Compares pointers, not pixels. The outputs get the picture even when it is unchanged, so a
    // code held still is read again on the next tick.
    bool changed = picture != m_lastPicture;
    m_lastPicture = picture;
    if (changed)
        for (const auto& weak : m_previews)
            if (auto layer = weak.lock())
                layer->showPicture(picture);
    for (const auto& output : m_outputs)
        output->process(picture);
}

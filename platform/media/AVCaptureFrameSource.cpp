/*
 * Supplies camera pictures, either still images stepped by a repeating timer or frames that a
 * media player delivers. Both classes follow one pattern: start() sets up something that changes
 * the current picture in the background, currentFrame() reads it under m_lock, and stop() takes
 * that producer down. The callbacks hold their source weakly through weak_from_this(), so a source
 * has to be owned by a shared_ptr before start() is called.
 */
#include "platform/media/AVCaptureFrameSource.h"

#include <algorithm>
#include <system_error>

#include "platform/media/AVPlayer.h"

namespace {

constexpr const char* kCaptureDomain = "AVFoundationErrorDomain";
// The platform's "device not available".
constexpr long kCaptureDeviceNotAvailable = -11814;

bool isCameraPicture(const std::filesystem::path& path)
{
    std::string ext = path.extension().string();
    // std::tolower() is undefined for negative char values, hence the unsigned char. ".JPG" passes
    // as ".jpg".
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

} // namespace

Result<std::shared_ptr<AVCapturePictureSource>> AVCapturePictureSource::sourceWithPath(const std::filesystem::path& path,
    double secondsPerPicture)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        for (const auto& entry : std::filesystem::directory_iterator(path, ec))
            if (entry.is_regular_file(ec) && isCameraPicture(entry.path()))
                files.push_back(entry.path());
        // Directory order is unspecified, so the paths are sorted as text: 10.png comes before
        // 2.png.
        std::sort(files.begin(), files.end());
    } else if (std::filesystem::is_regular_file(path, ec)) {
        files.push_back(path);
    }
    auto source = std::make_shared<AVCapturePictureSource>();
    // Files that do not load are skipped; the call fails when no picture is left.
    for (const auto& file : files)
        if (auto picture = UIImage::imageWithContentsOfFile(file))
            source->m_pictures.push_back(std::move(picture));
    if (source->m_pictures.empty())
        return makeError(kCaptureDomain, kCaptureDeviceNotAvailable, "no picture to show the camera at " + path.string());
    source->m_secondsPerPicture = secondsPerPicture > 0 ? secondsPerPicture : 1.0;
    return source;
}

std::shared_ptr<AVCapturePictureSource> AVCapturePictureSource::sourceWithPicture(UIImagePtr picture)
{
    auto source = std::make_shared<AVCapturePictureSource>();
    source->showPicture(std::move(picture));
    return source;
}

Status AVCapturePictureSource::start()
{
    std::lock_guard lock(m_lock);
    // A single picture needs no timer, and a second start() keeps the one already running.
    if (m_pictures.size() > 1 && !m_timer) {
        std::weak_ptr<AVCapturePictureSource> weak = weak_from_this();
        m_timer = NSTimer::scheduledTimer(m_secondsPerPicture, true, [weak] {
            if (auto self = weak.lock()) {
                std::lock_guard lock(self->m_lock);
                // Three pictures give 0, 1, 2, 0. showPicture(nullptr) may have emptied the list
                // since the start, and the modulo must not divide by zero.
                if (!self->m_pictures.empty())
                    self->m_index = (self->m_index + 1) % self->m_pictures.size();
            }
        });
    }
    return {};
}

void AVCapturePictureSource::stop()
{
    std::shared_ptr<NSTimer> timer;
    {
        std::lock_guard lock(m_lock);
        // Leaves m_timer null, so a later start() can schedule a new one; m_index is kept, so the
        // round goes on from the same picture.
        timer = std::move(m_timer);
    }
    // Invalidated outside the lock: a firing in progress takes it.
    if (timer)
        timer->invalidate();
}

UIImagePtr AVCapturePictureSource::currentFrame()
{
    std::lock_guard lock(m_lock);
    return m_pictures.empty() ? nullptr : m_pictures[m_index % m_pictures.size()];
}

void AVCapturePictureSource::showPicture(UIImagePtr picture)
{
    std::lock_guard lock(m_lock);
    m_pictures.clear();
    m_index = 0;
    if (picture)
        m_pictures.push_back(std::move(picture));
}

std::size_t AVCapturePictureSource::pictureCount() const
{
    std::lock_guard lock(m_lock);
    return m_pictures.size();
}

AVCaptureVideoDeviceSource::AVCaptureVideoDeviceSource(std::string devicePath)
    : m_devicePath(std::move(devicePath))
{
}

AVCaptureVideoDeviceSource::~AVCaptureVideoDeviceSource() = default;

Status AVCaptureVideoDeviceSource::start()
{
    std::error_code ec;
    if (!std::filesystem::exists(m_devicePath, ec))
        return makeError(kCaptureDomain, kCaptureDeviceNotAvailable, "no camera at " + m_devicePath);
    if (m_player)
        return {};
    // v4l2src answers "v4l2://" addresses, so the player reads the camera.
    m_player = AVPlayer::playerWithURL("v4l2://" + m_devicePath);
    if (!m_player)
        return makeError(kCaptureDomain, kCaptureDeviceNotAvailable, "the media framework cannot read " + m_devicePath);
    std::weak_ptr<AVCaptureVideoDeviceSource> weak = weak_from_this();
    // Set before play() so that no early frame is missed. The weak pointer avoids a cycle of
    // source, player and callback.
    m_player->onFrame = [weak](const UIImagePtr& frame) {
        if (auto self = weak.lock()) {
            std::lock_guard lock(self->m_lock);
            self->m_frame = frame;
        }
    };
    m_player->play();
    return {};
}

// m_lock guards m_frame alone. m_player is used by start() and stop() without it, so both belong
// on the same thread. The last frame stays readable after the stop.
void AVCaptureVideoDeviceSource::stop()
{
    if (m_player)
        m_player->stop();
    m_player.reset();
}

UIImagePtr AVCaptureVideoDeviceSource::currentFrame()
{
    std::lock_guard lock(m_lock);
    return m_frame;
}

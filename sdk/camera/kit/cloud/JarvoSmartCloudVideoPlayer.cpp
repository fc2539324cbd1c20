#include "sdk/camera/kit/cloud/JarvoSmartCloudVideoPlayer.h"

#include <filesystem>
#include <system_error>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/camera/framework/JVCameraSDKManager.h"
#include "sdk/camera/framework/JVCameraSdk.h"
#include "sdk/camera/kit/util/JVCameraUtil.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"

namespace {

// The framework calls its blocks unconditionally; a missing one is skipped.
JVCamera::Response orNothing(JarvoSmartCloudVideoPlayer::Block block)
{
    return [block = std::move(block)](int code) {
        if (block)
            block(code);
    };
}

} // namespace

std::shared_ptr<JarvoSmartCloudVideoPlayer> JarvoSmartCloudVideoPlayer::initWithDeviceId(const std::string& devId)
{
    auto player = std::shared_ptr<JarvoSmartCloudVideoPlayer>(new JarvoSmartCloudVideoPlayer(devId));
    auto& modules = JVCameraSDKManager::sharedInstance();
    modules.increaseCloudCountWithInitializeBlock([] { JVCameraSdk::initCloudModule(); });
    modules.increaseMediaCountWithInitializeBlock([] { JVCameraSdk::initJvmedia(); });
    player->m_counted = true;
    std::string productId;
    if (auto device = JarvoSmartDevice::deviceWithDeviceId(devId))
        if (auto model = device->deviceModel())
            productId = model->productId();
    player->m_camera = JVCamera::initWithDID(devId, productId);
    player->m_camera->setDelegate(player);
    return player;
}

JarvoSmartCloudVideoPlayer::JarvoSmartCloudVideoPlayer(std::string devId)
    : m_devId(std::move(devId))
{
}

JarvoSmartCloudVideoPlayer::~JarvoSmartCloudVideoPlayer()
{
    destroy();
    if (m_counted) {
        auto& modules = JVCameraSDKManager::sharedInstance();
        modules.decreaseCloudCountWithDeinitializeBlock([] { JVCameraSdk::deinitCloudModule(); });
        modules.decreaseMediaCountWithDeinitializeBlock([] { JVCameraSdk::deinitJvmedia(); });
    }
}

void JarvoSmartCloudVideoPlayer::setDelegate(std::weak_ptr<JarvoSmartCloudVideoPlayerDelegate> delegate)
{
    std::lock_guard guard(m_lock);
    m_delegate = std::move(delegate);
}

std::shared_ptr<JarvoSmartCloudVideoPlayerDelegate> JarvoSmartCloudVideoPlayer::delegate() const
{
    std::lock_guard guard(m_lock);
    return m_delegate.lock();
}

std::shared_ptr<JVCamera> JarvoSmartCloudVideoPlayer::camera() const
{
    std::lock_guard guard(m_lock);
    return m_camera;
}

bool JarvoSmartCloudVideoPlayer::isEventPlay() const
{
    auto c = camera();
    return c && c->isCloudEventPlay();
}

void JarvoSmartCloudVideoPlayer::destroy()
{
    std::shared_ptr<JVCamera> camera;
    std::shared_ptr<JarvoSmartEAGLView> view;
    {
        std::lock_guard guard(m_lock);
        camera = std::exchange(m_camera, nullptr);
        view = std::exchange(m_videoRenderView, nullptr);
    }
    if (!camera)
        return;
    camera->setDelegate({});
    // The stops run on a background queue, holding the framework camera.
    DispatchQueue::global(DispatchQueue::Priority::Background)->async([camera] {
        camera->stopPlayCloudData();
    });
    if (view)
        view->destroy();
}

int JarvoSmartCloudVideoPlayer::configCloudDataTags(const std::string& tags)
{
    auto c = camera();
    return c ? c->configCloudDataTags(tags) : -1;
}

std::string JarvoSmartCloudVideoPlayer::configCloudDataTagsV2(const std::string& tags)
{
    auto c = camera();
    return c ? c->configCloudDataTagsV2(tags) : std::string();
}

void JarvoSmartCloudVideoPlayer::playCloudDataWithStartTime(std::int64_t start, std::int64_t end, bool isEvent,
    const std::string& authParams, const std::string& encryptKey, Block onResponse, Block onFinish)
{
    auto c = camera();
    if (!c) {
        if (onResponse)
            onResponse(-1);
        return;
    }
    c->playCloudDataWithStartTime(start, end, isEvent, authParams, encryptKey,
        orNothing(std::move(onResponse)), orNothing(std::move(onFinish)));
}

int JarvoSmartCloudVideoPlayer::pausePlayCloudVideo()
{
    auto c = camera();
    return c ? c->pausePlayCloudData() : -1;
}

int JarvoSmartCloudVideoPlayer::resumePlayCloudVideo()
{
    auto c = camera();
    return c ? c->resumePlayCloudData() : -1;
}

int JarvoSmartCloudVideoPlayer::stopPlayCloudVideo()
{
    auto c = camera();
    return c ? c->stopPlayCloudData() : -1;
}

int JarvoSmartCloudVideoPlayer::playVideoMessageWithUrl(const std::string& url, std::int32_t startTime,
    const std::string& encryptKey, Block onResponse, Block onFinish)
{
    auto c = camera();
    if (!c)
        return -1;
    c->playVideoMessageWithUrl(url, startTime, encryptKey,
        orNothing(std::move(onResponse)), orNothing(std::move(onFinish)));
    return 0;
}

int JarvoSmartCloudVideoPlayer::pausePlayVideoMessage() { return pausePlayCloudVideo(); }
int JarvoSmartCloudVideoPlayer::resumePlayVideoMessage() { return resumePlayCloudVideo(); }
int JarvoSmartCloudVideoPlayer::stopPlayVideoMessage() { return stopPlayCloudVideo(); }

int JarvoSmartCloudVideoPlayer::playAudioMessageWithUrl(const std::string& url, std::int32_t startTime,
    const std::string& encryptKey, Block onResponse, Block onFinish)
{
    auto c = camera();
    if (!c)
        return -1;
    c->startPlayAudioMessageWithUrl(url, startTime, encryptKey,
        orNothing(std::move(onResponse)), orNothing(std::move(onFinish)));
    return 0;
}

int JarvoSmartCloudVideoPlayer::pausePlayAudioMessage() { return pausePlayCloudVideo(); }
int JarvoSmartCloudVideoPlayer::resumePlayAudioMessage() { return resumePlayCloudVideo(); }
int JarvoSmartCloudVideoPlayer::stopPlayAudioMessage() { return stopPlayCloudVideo(); }

std::shared_ptr<JarvoSmartEAGLView> JarvoSmartCloudVideoPlayer::videoView()
{
    std::lock_guard guard(m_lock);
    if (!m_videoRenderView && m_camera) {
        auto bounds = UIScreen::mainScreen()->bounds();
        double w = std::min(bounds.size.width, bounds.size.height);
        m_videoRenderView = JarvoSmartEAGLView::viewWithFrame({ 0, 0, w, w * 9 / 16 });
    }
    return m_videoRenderView;
}

void JarvoSmartCloudVideoPlayer::enableMute(bool mute, std::function<void()> success,
    std::function<void(const NSError&)> failure)
{
    auto c = camera();
    if (!c) {
        if (failure)
            failure(NSError::errorWithDomain(JarvoSmartCameraErrorDomain, -1, jv_localized("ipc_errmsg_cloud_mute_failed")));
        return;
    }
    c->setMute(mute, [c, mute, success, failure](int code) {
        if (code == 0) {
            c->setMuteFlag(mute);
            if (success)
                success();
        } else if (failure) {
            failure(NSError::errorWithDomain(JarvoSmartCameraErrorDomain, code, jv_localized("ipc_errmsg_cloud_mute_failed")));
        }
    });
}

bool JarvoSmartCloudVideoPlayer::isMuted() const
{
    auto c = camera();
    return c && c->mute();
}

void JarvoSmartCloudVideoPlayer::startRecord()
{
    auto c = camera();
    if (!c)
        return;
    std::filesystem::path path = JVCameraUtil::newRecordCachePath();
    {
        std::lock_guard guard(m_lock);
        m_recordVideoPath = path.string();
    }
    c->startRecordWithFolderPath(path.parent_path().string(), path.filename().string());
}

void JarvoSmartCloudVideoPlayer::startRecordAtPath(const std::string& path)
{
    auto c = camera();
    if (!c)
        return;
    std::filesystem::path p(path);
    c->startRecordWithFolderPath(p.parent_path().string(), p.filename().string());
}

int JarvoSmartCloudVideoPlayer::stopRecord()
{
    auto c = camera();
    if (!c)
        return -1;
    int result = c->stopRecord();
    std::string path;
    {
        std::lock_guard guard(m_lock);
        path = std::exchange(m_recordVideoPath, {});
    }
    if (path.empty())
        return result;
    bool saved = result == 0 && JVCameraUtil::saveVideoToPhotoLibrary(path);
    JVCameraUtil::removeRecordCacheFile(path);
    return result != 0 ? result : saved ? 0 : kSaveFailed;
}

UIImagePtr JarvoSmartCloudVideoPlayer::snapShoot()
{
    auto view = videoView();
    UIImagePtr image = view ? view->screenshot() : nullptr;
    return image && JVCameraUtil::saveImageToPhotoLibrary(image) ? image : nullptr;
}

UIImagePtr JarvoSmartCloudVideoPlayer::snapShootAtPath_thumbnilPath(const std::string& path,
    const std::string& thumbnailPath)
{
    auto view = videoView();
    UIImagePtr image = view ? view->screenshot() : nullptr;
    if (!image)
        return nullptr;
    // Nothing written is no snapshot: the caller would list a missing file.
    auto png = image->pngData();
    if (!png || !NSFileManager::writeAtomically(path, *png))
        return nullptr;
    if (!thumbnailPath.empty()) {
        auto jpeg = image->jpegData(0.05);
        if (!jpeg || !NSFileManager::writeAtomically(thumbnailPath, *jpeg)) {
            // A picture without its thumbnail is in no album: it would only take space.
            (void)NSFileManager::defaultManager()->removeItemAtPath(path);
            return nullptr;
        }
    }
    return image;
}

void JarvoSmartCloudVideoPlayer::device_didVideoFrameRecvedWithSampleBuffer(JVCamera&, const SampleBufferRef& sample,
    const tagJarvoVideoFrameInfo* info)
{
    // The picture first, then the word of it: a snapshot taken as the
    // delegate hears of the frame finds it in the view.
    if (sample && m_autoPlay) {
        std::shared_ptr<JarvoSmartEAGLView> view;
        {
            std::lock_guard guard(m_lock);
            view = m_videoRenderView;
        }
        if (view && sample->imageBuffer()) {
            if (view->paused())
                DispatchQueue::main()->async([view] { view->setPaused(false); });
            view->displayPixelBuffer(sample->imageBuffer());
        }
    }
    if (info)
        if (auto d = delegate())
            d->cloudVideoPlayer_didReceivedFrame_videoFrameInfo(*this, sample,
                JarvoSmartVideoFrameInfo { info->width, info->height, info->keyFrame, info->timeSeconds, info->timeMs,
                    info->frameNumber });
}

void JarvoSmartCloudVideoPlayer::device_didAudioPlayWithAudioInfo(JVCamera&, const tagJarvoAudioFrameInfo& info)
{
    JarvoSmartAudioFrameInfo copy { info.sampleRate, info.channels, info.bitsPerSample, info.samples, info.timeSeconds,
        info.timeMs, info.packetNumber };
    std::weak_ptr<JarvoSmartCloudVideoPlayer> weak = weak_from_this();
    DispatchQueue::main()->async([weak, copy] {
        if (auto self = weak.lock())
            if (auto d = self->delegate())
                d->cloudVideoPlayer_didReceivedAudioFrameInfo(*self, copy);
    });
}

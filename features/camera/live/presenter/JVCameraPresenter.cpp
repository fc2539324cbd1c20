#include "features/camera/live/presenter/JVCameraPresenter.h"

#include <algorithm>
#include <utility>

#include "features/camera/live/ptz/JVCameraFocusPointCommand.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/camera/framework/JarvoSmartEAGLView.h"
#include "sdk/camera/kit/cover/JVCameraPanelUtil.h"
#include "sdk/camera/kit/service/JarvoSmartCameraService.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVHomeCacheService.h"

std::shared_ptr<JVCameraPresenter> JVCameraPresenter::initWithDevid(const std::string& devId)
{
    std::shared_ptr<JVCameraPresenter> presenter(new JVCameraPresenter(devId));
    presenter->setup();
    return presenter;
}

JVCameraPresenter::JVCameraPresenter(std::string devId)
    : m_devId(std::move(devId))
{
}

JVCameraPresenter::~JVCameraPresenter() = default;

void JVCameraPresenter::setup()
{
    m_camera = JarvoSmartCamera::initWithDeviceId(m_devId);
    m_dp = JarvoSmartCameraDPManager::initWithDeviceId(m_devId);
    auto self = shared_from_this();
    if (m_camera)
        m_camera->addObserver(self);
    m_dp->addObserver(self);
    auto model = record();
    if (model && !model->parentId().empty())
        m_storageManager = JarvoSmartStorageManager::initWithDevId(model->parentId());
    else
        m_sdCardManager = JarvoSmartSDCardManager::initWithDevId(m_devId);
}

std::shared_ptr<JarvoSmartDeviceModel> JVCameraPresenter::record() const
{
    return JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(m_devId);
}

JarvoSmartEAGLView* JVCameraPresenter::renderer() const
{
    if (!m_camera || !m_camera->camera())
        return nullptr;
    return dynamic_cast<JarvoSmartEAGLView*>(m_camera->camera()->videoView().get());
}

// --- Life cycle ----------------------------------------------------------------

void JVCameraPresenter::cameraPanelWillAppear()
{
    if (!m_camera || !m_camera->isConnected())
        setConnectState(JVCameraConnectStateIdle);
}

void JVCameraPresenter::destoryCamera()
{
    if (m_camera)
        m_camera->removeObserver(shared_from_this());
    m_camera.reset();
}

void JVCameraPresenter::setAutoRender(bool autoRender)
{
    m_autoRender = autoRender;
    if (m_camera && m_camera->camera())
        m_camera->camera()->setAutoRender(autoRender);
}

void JVCameraPresenter::setPlayMode(unsigned mode)
{
    m_playMode = mode <= 2 ? mode : 0;
}

void JVCameraPresenter::setConnectStateObserver(StateObserver observer)
{
    m_connectStateObserver = std::move(observer);
    if (m_connectStateObserver)
        m_connectStateObserver(m_connectState);
}

void JVCameraPresenter::setPlaybackStateObserver(StateObserver observer)
{
    m_playbackStateObserver = std::move(observer);
    if (m_playbackStateObserver)
        m_playbackStateObserver(m_playbackState);
}

void JVCameraPresenter::setConnectState(unsigned state)
{
    if (state == m_connectState)
        return;
    m_connectState = state;
    if (m_connectStateObserver) {
        auto observer = m_connectStateObserver;
        observer(state);
    }
}

void JVCameraPresenter::setPlaybackState(unsigned state)
{
    if (state == m_playbackState)
        return;
    m_playbackState = state;
    if (m_playbackStateObserver) {
        auto observer = m_playbackStateObserver;
        observer(state);
    }
}

// --- Connection and live view ----------------------------------------------------

void JVCameraPresenter::connect()
{
    if (!m_camera)
        return;
    if (m_camera->isConnecting()) {
        // Reported again, so a page that came back sees the attempt.
        m_connectState = JVCameraConnectStateConnecting;
        if (m_connectStateObserver) {
            auto observer = m_connectStateObserver;
            observer(m_connectState);
        }
        return;
    }
    setConnectState(JVCameraConnectStateConnecting);
    std::weak_ptr<JVCameraPresenter> weak = weak_from_this();
    m_camera->connect(
        [weak] {
            if (auto self = weak.lock())
                self->setConnectState(JVCameraConnectStateConnected);
        },
        [weak](const NSError&) {
            if (auto self = weak.lock())
                self->setConnectState(JVCameraConnectStateFailed);
        });
}

void JVCameraPresenter::disConnect()
{
    if (m_camera)
        m_camera->disConnect();
    setConnectState(JVCameraConnectStateDisconnected);
    setPlaybackState(JVCameraPlaybackStateIdle);
}

void JVCameraPresenter::startLive(Complete complete)
{
    if (!m_camera) {
        done(complete, jvsdk_errorWithErrorCode(-1, "the camera is gone"));
        return;
    }
    clearVideo();
    std::weak_ptr<JVCameraPresenter> weak = weak_from_this();
    auto number = beginStart(1);
    m_camera->startPreview(
        [weak, complete, number] {
            auto self = weak.lock();
            if (self)
                self->endStart(number);
            if (self && self->m_camera && self->isMuted() != self->m_camera->isMuted()) {
                self->m_camera->enableMute(self->isMuted(), nullptr, [weak](const NSError&) {
                    auto self = weak.lock();
                    if (self && self->m_camera)
                        self->setMuted(self->m_camera->isMuted());
                });
            }
            done(complete);
        },
        [weak, complete, number](const NSError& error) {
            if (auto self = weak.lock())
                self->endStart(number);
            done(complete, error);
        });
}

void JVCameraPresenter::stopLive()
{
    if (m_modeStarting == 1)
        m_modeStarting = 0;
    if (m_camera)
        m_camera->stopPreview();
    clearVideo();
}

std::uint64_t JVCameraPresenter::beginStart(unsigned playMode)
{
    m_modeStarting = playMode;
    return ++m_startNumber;
}

void JVCameraPresenter::endStart(std::uint64_t number)
{
    if (number == m_startNumber)
        m_modeStarting = 0;
}

void JVCameraPresenter::clearVideo()
{
    if (auto* view = renderer())
        view->jarvo_clear();
}

std::shared_ptr<UIView> JVCameraPresenter::videoView() const
{
    return m_camera ? m_camera->videoView() : nullptr;
}

void JVCameraPresenter::showVideoInView(const std::shared_ptr<UIView>& view)
{
    auto video = videoView();
    if (!video || !view)
        return;
    video->removeFromSuperview();
    video->setUserInteractionEnabled(false);
    if (auto* r = renderer())
        r->setScaleToFill(true);
    view->insertSubviewAtIndex(video, 0);
    updateVideoViewFrameWithView(view);
}

void JVCameraPresenter::updateVideoViewFrameWithView(const std::shared_ptr<UIView>& view)
{
    auto video = videoView();
    if (!video || !view)
        return;
    video->setFrame(view->bounds());
    for (const auto& sub : video->subviews())
        sub->setFrame(video->bounds());
}

void JVCameraPresenter::scaleVideoView(double scale, CGPoint)
{
    double old = m_scaled;
    m_scaled = std::clamp(old * scale, 1.0, 3.0);
    if (auto* r = renderer())
        r->jarvo_setScaled(float(m_scaled));
    if (m_scaled == 1.0) {
        translateVideoView({ 0, 0 });
        return;
    }
    auto video = videoView();
    CGRect frame = video ? video->frame() : CGRect {};
    translateVideoView({ (m_scaled - old) * frame.size.width * -0.5, (m_scaled - old) * frame.size.height * -0.5 });
}

void JVCameraPresenter::translateVideoView(CGPoint delta)
{
    auto video = videoView();
    CGRect frame = video ? video->frame() : CGRect {};
    double w = frame.size.width, h = frame.size.height;
    m_offset.x = std::clamp(m_offset.x + delta.x, std::min(0.0, w - w * m_scaled), 0.0);
    m_offset.y = std::clamp(m_offset.y + delta.y, std::min(0.0, h - h * m_scaled), 0.0);
    if (auto* r = renderer())
        r->jarvo_setOffset(m_offset);
}

UIImagePtr JVCameraPresenter::currentFrameImage()
{
    auto* r = renderer();
    return r ? r->screenshot() : nullptr;
}

// --- Privacy -------------------------------------------------------------------

void JVCameraPresenter::enableSleep(bool sleep, Complete complete)
{
    // Stored quietly, so the state the device's answer brings is always
    // reported; a refused write puts back the state the link is in.
    unsigned before = std::exchange(m_connectState, JVCameraConnectStateIdle);
    std::weak_ptr<JVCameraPresenter> weak = weak_from_this();
    m_dp->setValue_forDP(Value(sleep), JVCameraLiveDP::kPrivacy, [complete](const Value&) { done(complete); },
        [weak, before, complete](const NSError& error) {
            if (auto self = weak.lock(); self && self->m_connectState == JVCameraConnectStateIdle)
                self->m_connectState = before;
            done(complete, error);
        });
}

bool JVCameraPresenter::isSupportSleep() const { return m_dp->isSupportDP(JVCameraLiveDP::kPrivacy); }
bool JVCameraPresenter::isSleep() const { return isSupportSleep() && m_dp->valueForDP(JVCameraLiveDP::kPrivacy).boolValue(); }

// --- Stream tools ----------------------------------------------------------------

bool JVCameraPresenter::isMuted() const
{
    return m_playMode == 1 ? m_mutedForLive : m_playMode == 2 ? m_mutedForPlayback : true;
}

void JVCameraPresenter::setMuted(bool muted)
{
    if (m_playMode == 1)
        m_mutedForLive = muted;
    else if (m_playMode == 2)
        m_mutedForPlayback = muted;
}

void JVCameraPresenter::enableMuted(bool muted, Complete complete)
{
    if (!m_camera) {
        done(complete, jvsdk_errorWithErrorCode(-1, "the camera is gone"));
        return;
    }
    std::weak_ptr<JVCameraPresenter> weak = weak_from_this();
    m_camera->enableMute(muted,
        [weak, muted, complete] {
            if (auto self = weak.lock())
                self->setMuted(muted);
            done(complete);
        },
        [complete](const NSError& error) { done(complete, error); });
}

void JVCameraPresenter::enableHD(bool hd, Complete complete)
{
    if (!m_camera) {
        done(complete, jvsdk_errorWithErrorCode(-1, "the camera is gone"));
        return;
    }
    std::weak_ptr<JVCameraPresenter> weak = weak_from_this();
    m_camera->enableHD(hd,
        [weak, hd, complete] {
            if (auto self = weak.lock())
                self->m_HD = hd;
            done(complete);
        },
        [complete](const NSError& error) { done(complete, error); });
}

void JVCameraPresenter::startTalk(Complete complete)
{
    if (!m_camera) {
        done(complete, jvsdk_errorWithErrorCode(-1, "the camera is gone"));
        return;
    }
    m_camera->startTalk([complete] { done(complete); }, [complete](const NSError& error) { done(complete, error); });
}

void JVCameraPresenter::stopTalk()
{
    if (m_camera)
        m_camera->stopTalk();
}

void JVCameraPresenter::snapShoot(Complete complete)
{
    if (!m_camera) {
        done(complete, jvsdk_errorWithErrorCode(-1, "the camera is gone"));
        return;
    }
    m_camera->snapShootToAlbum([complete](const JarvoCameraPhotoItem&) { done(complete); },
        [complete](const NSError& error) { done(complete, error); });
}

void JVCameraPresenter::startRecord(Complete complete)
{
    if (!m_camera) {
        done(complete, jvsdk_errorWithErrorCode(-1, "the camera is gone"));
        return;
    }
    m_camera->startRecordToAlbum([complete] { done(complete); },
        [complete](const NSError& error) { done(complete, error); });
}

void JVCameraPresenter::stopRecord(Complete complete)
{
    if (!m_camera) {
        done(complete);
        return;
    }
    m_camera->stopRecord([complete] { done(complete); }, [complete](const NSError& error) { done(complete, error); });
}

// --- SD card, storage, firmware ----------------------------------------------------

void JVCameraPresenter::requestSDCardState()
{
    if (m_sdCardManager)
        m_sdCardManager->requestSDCardStatus(nullptr, nullptr);
}

unsigned JVCameraPresenter::sdCardState() const
{
    return m_sdCardManager ? m_sdCardManager->status() : 0;
}

bool JVCameraPresenter::existStorage() const
{
    return m_storageManager && m_storageManager->existStorageDevice();
}

void JVCameraPresenter::formatSDCardSuccess(Complete started, std::function<void(int)> progress, Complete complete)
{
    done(started);
    if (!m_sdCardManager)
        return;
    m_sdCardManager->formatSdCard([complete] { done(complete); }, [complete](const NSError& error) { done(complete, error); },
        std::move(progress));
}

void JVCameraPresenter::getFirmwareUpgradeInfo(
    std::function<void(const std::optional<JarvoSmartFirmwareUpgradeModel>&)> success, Failure failure)
{
    auto device = JarvoSmartDevice::deviceWithDeviceId(m_devId);
    if (!device) {
        if (failure)
            failure(jvsdk_errorWithErrorCode(-1, "no such device"));
        return;
    }
    device->getFirmwareUpgradeInfo(
        [success, device](const std::vector<JarvoSmartFirmwareUpgradeModel>& list) {
            std::optional<JarvoSmartFirmwareUpgradeModel> main;
            for (const auto& m : list)
                if (m.type == 0) {
                    main = m;
                    break;
                }
            if (success)
                success(main);
        },
        [failure, device](const NSError& error) {
            if (failure)
                failure(error);
        });
}

// --- Device record and data points ---------------------------------------------------

std::string JVCameraPresenter::naviTitle() const { auto m = record(); return m ? m->name() : std::string(); }
std::string JVCameraPresenter::uuid() const { auto m = record(); return m ? m->uuid() : std::string(); }
std::int64_t JVCameraPresenter::homeId() const { auto m = record(); return m ? m->homeId() : 0; }
bool JVCameraPresenter::isOnline() const { auto m = record(); return m && m->isOnline(); }
bool JVCameraPresenter::isShare() const { auto m = record(); return m && m->isShare(); }
bool JVCameraPresenter::isTwoWayTalk() const { return JarvoSmartCameraService::sharedService().audioModeForCamera(m_devId) == 2; }
bool JVCameraPresenter::supportTalk() const { return m_camera && m_camera->isSupportTalk(); }
bool JVCameraPresenter::isRecording() const { return m_camera && m_camera->isRecording(); }
bool JVCameraPresenter::isTalking() const { return m_camera && m_camera->isTalking(); }
bool JVCameraPresenter::isSupportPTZ() const { return m_dp->isSupportDP(JVCameraLiveDP::kPTZControl); }
bool JVCameraPresenter::isSupportCruise() const { return m_dp->isSupportDP(JVCameraLiveDP::kCruiseSetting); }
bool JVCameraPresenter::isSupportFocusPoint() const { return m_dp->isSupportDP(JVCameraLiveDP::kFocusPoint); }
bool JVCameraPresenter::isSupportZoomIn() const { return m_dp->isSupportDP(JVCameraLiveDP::kZoomControl); }
bool JVCameraPresenter::isSupportZoomOut() const { return m_dp->isSupportDP(JVCameraLiveDP::kZoomStop); }

bool JVCameraPresenter::couldOperateFocusPoint() const
{
    if (!m_dp->isSupportDP(JVCameraLiveDP::kCruiseState))
        return true;
    return m_dp->valueForDP(JVCameraLiveDP::kCruiseState).intValue() > 1;
}

std::int64_t JVCameraPresenter::cruiseState() const { return m_dp->valueForDP(JVCameraLiveDP::kCruiseState).intValue(); }
std::int64_t JVCameraPresenter::cruiseMode() const { return m_dp->valueForDP(JVCameraLiveDP::kCruiseMode).intValue(); }

// --- PTZ and zoom ---------------------------------------------------------------

const char* JVCameraPresenter::ptzValueOfDirection(unsigned direction)
{
    switch (direction) {
    case 1: return JVCameraLiveDP::kDirectionRight;
    case 2: return JVCameraLiveDP::kDirectionLeft;
    case 8: return JVCameraLiveDP::kDirectionDown;
    default: return JVCameraLiveDP::kDirectionUp;
    }
}

void JVCameraPresenter::startPTZ(unsigned direction, ValueSuccess success, Failure failure)
{
    // A camera without the motor's point is sent nothing and says nothing:
    // no page offers the pad for it.
    if (!isSupportPTZ())
        return;
    m_dp->setValue_forDP(Value(ptzValueOfDirection(direction)), JVCameraLiveDP::kPTZControl, std::move(success),
        std::move(failure));
}

void JVCameraPresenter::stopPTZ()
{
    m_dp->setValue_forDP(Value(true), JVCameraLiveDP::kPTZStop, nullptr, nullptr);
}

void JVCameraPresenter::startZoomInOrZoomOutWithType(bool zoomIn, ValueSuccess success, Failure failure)
{
    m_dp->setValue_forDP(Value(zoomIn ? "1" : "0"), JVCameraLiveDP::kZoomControl, std::move(success), std::move(failure));
}

void JVCameraPresenter::stopZoomInOrOutWithSuccess(ValueSuccess success, Failure failure)
{
    m_dp->setValue_forDP(Value(true), JVCameraLiveDP::kZoomStop, std::move(success), std::move(failure));
}

// --- Memory points -----------------------------------------------------------------

void JVCameraPresenter::writeFocusCommand(const std::string& text, bool readAnswer, Complete complete)
{
    m_dp->setValue_forDP(Value(text), JVCameraLiveDP::kFocusPoint,
        [complete, readAnswer](const Value& reported) {
            done(complete, readAnswer ? JVCameraFocusPointCommand::onFocusPointResponse(reported) : std::nullopt);
        },
        [complete](const NSError& error) { done(complete, error); });
}

void JVCameraPresenter::addFocusPointWithName(const std::string& name, Complete complete)
{
    writeFocusCommand(JVCameraFocusPointCommand::addText(name), true, std::move(complete));
}

void JVCameraPresenter::focusOnPoint(const JVCameraFocusPointModel& point, Complete complete)
{
    writeFocusCommand(JVCameraFocusPointCommand::goToText(point.mpId), false, std::move(complete));
}

void JVCameraPresenter::deleteFocusPoints(const std::vector<JVCameraFocusPointModel>& points, Complete complete)
{
    if (points.empty()) {
        done(complete);
        return;
    }
    writeFocusCommand(JVCameraFocusPointCommand::deleteText(points), true, std::move(complete));
}

void JVCameraPresenter::changeFocusPoint(const std::shared_ptr<JVCameraFocusPointModel>& point, const std::string& name,
    Complete complete)
{
    if (!point) {
        done(complete, jvsdk_errorWithErrorCode(-1, "no memory point"));
        return;
    }
    if (!m_ptzService)
        m_ptzService = std::make_unique<JVCameraPTZService>();
    // The record is renamed only while its owner still keeps it.
    std::weak_ptr<JVCameraFocusPointModel> target = point;
    m_ptzService->changeFocusPointNameWithPointId(point->pointId, name,
        [target, name, complete] {
            if (auto record = target.lock())
                record->name = name;
            done(complete);
        },
        [complete](const NSError& error) { done(complete, error); });
}

void JVCameraPresenter::requestFocusPoints(std::function<void(const std::vector<JVCameraFocusPointModel>&)> success,
    Failure failure)
{
    if (!m_ptzService)
        m_ptzService = std::make_unique<JVCameraPTZService>();
    m_ptzService->requestFocusPointsWithDeviceId(m_devId,
        [success](const Value& result) {
            auto points = JVCameraFocusPointModel::modelsWithDictArray(result);
            JVCameraFocusPointModel::sortByMpId(points);
            if (success)
                success(points);
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

// --- Camera events -----------------------------------------------------------------

void JVCameraPresenter::cameraDidDisconnected(JarvoSmartCamera&)
{
    m_playbackState = JVCameraPlaybackStateIdle;
    clearVideo();
    setConnectState(JVCameraConnectStateDisconnected);
}

void JVCameraPresenter::camera_didReceiveFirstFrame(JarvoSmartCamera& camera, const UIImagePtr& image)
{
    // The live picture's first frame can arrive after the page switched to
    // the card and began loading: it is not the recording's, and taking it
    // for one would stamp the playback with the live picture's time.
    if (m_playMode == 2 && m_playbackState == JVCameraPlaybackStateLoading && camera.isPlaybacking())
        setPlaybackState(JVCameraPlaybackStatePlaying);
    if (m_playMode == 1 && image)
        (void)JVCameraPanelUtil::saveSnapShoot_forDevice(image, camera.devId());
}

void JVCameraPresenter::camera_didReceiveDefinitionState(JarvoSmartCamera&, bool hd)
{
    m_HD = hd;
    JarvoSmartCameraService::sharedService().setDefinition_forCamera(hd ? 4 : 2, m_devId);
    if (m_definitionObserver) {
        auto observer = m_definitionObserver;
        observer(hd);
    }
}

void JVCameraPresenter::camera_didReceiveMuteState_playMode(JarvoSmartCamera&, bool muted, unsigned playMode)
{
    if (playMode == m_modeStarting) {
        // The start's own mute report: shown, not wanted.
    } else if (playMode == 1)
        m_mutedForLive = muted;
    else if (playMode == 2)
        m_mutedForPlayback = muted;
    if (m_muteStateObserver) {
        auto observer = m_muteStateObserver;
        observer(muted);
    }
}

void JVCameraPresenter::camera_didReceiveVideoFrame(JarvoSmartCamera& camera, const SampleBufferRef& sample,
    const JarvoSmartVideoFrameInfo& info)
{
    if (auto delegate = m_delegate.lock())
        delegate->camera_didReceiveVideoFrame(camera, sample, info);
    if (m_playbackState == JVCameraPlaybackStatePlaying && m_playMode == 2) {
        setPlaybackTime(std::int64_t(info.timeSeconds));
        autoPlayNextTimeslice();
    }
}

void JVCameraPresenter::cameraDPDidUpdate(JarvoSmartCameraDPManager& manager, const Value& dps)
{
    using namespace JVCameraLiveDP;
    if (dps.contains(kSDCardStatus)) {
        auto status = dps[kSDCardStatus].intValue();
        if (status == 2 || status == 4 || status == 5) {
            stopPlayback();
            playbackData().setTimeSlices({});
            setPlaybackState(JVCameraPlaybackStateIdle);
            setPlaybackTime(0);
        }
        return;
    }
    if (dps.contains(kFocusPoint)) {
        NSNotificationCenter::defaultCenter().post(kJVCameraFocusChangedNotification, nullptr, dps);
        return;
    }
    for (const char* dp : { kCruiseSetting, kMotionTracking, kCruiseMode, kCruiseTimeMode, kCruiseTime })
        if (dps.contains(dp)) {
            NSNotificationCenter::defaultCenter().post(kJVCameraCruiseStateChangedNotification, nullptr, dps);
            return;
        }
    if (dps.contains(kPrivacy)) {
        if (dps[kPrivacy].boolValue())
            disConnect();
        else
            setConnectState(JVCameraConnectStateWoken);
        return;
    }
    if (auto delegate = m_delegate.lock())
        delegate->cameraDPDidUpdate(manager, dps);
}

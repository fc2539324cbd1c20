/*
 * Runs one camera for the app: it fetches the configuration, builds a link object from it and
 * turns the link's events into answers for callers and news for observers. A request stores its
 * blocks in m_pending under a key such as "preview", and the matching event or
 * camera_didOccurredErrorAtStep() settles that key. Connecting runs through connect(),
 * createCamera() and applyConfig() to the link's own connect(), and live view, playback, talk and
 * recording depend on the flags this leaves. Building, connecting and closing the link normally
 * happen on the serial m_queue; configuration and build results return to the main queue before
 * they touch the object.
 */
#include "sdk/camera/kit/camera/JarvoSmartCamera.h"

#include <atomic>
#include <ctime>
#include <mutex>

#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "sdk/base/api/JarvoApi.h"
#include "sdk/base/api/JarvoRequest.h"
#include "sdk/base/session/JarvoUser.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"
#include "sdk/camera/kit/camera/JarvoSmartCameraConfigReader.h"
#include "sdk/camera/kit/camera/JarvoSmartCameraTrace.h"
#include "sdk/camera/kit/factory/JarvoSmartCameraFactory.h"
#include "sdk/camera/kit/p2p/JarvoSmartCameraPpcsImpl.h"
#include "sdk/camera/kit/service/JarvoSmartCameraService.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVHomeCacheService.h"

namespace {

// What a snapshot that failed half-way wrote goes, so nothing outside the
// album takes space.
void removeShot(JarvoCameraPhotoStorage& album, const JarvoCameraPhotoItem& item)
{
    auto files = NSFileManager::defaultManager();
    (void)files->removeItemAtPath(album.absolutePath(item.filePath));
    (void)files->removeItemAtPath(album.absolutePath(item.thumbnail));
}

constexpr const char* kModule = "OtherModule";

// A function-local static is built on first use, so the lock is ready even if a fetcher is set
// during static initialisation.
std::mutex& fetcherLock()
{
    static std::mutex lock;
    return lock;
}

// Read or replace the slot only while holding fetcherLock().
JarvoSmartCamera::ConfigFetcher& fetcherSlot()
{
    static JarvoSmartCamera::ConfigFetcher fetcher;
    return fetcher;
}

// The fetcher used when none has been set. Both outcomes go through the one `done` block, as a
// value or as an error.
void fetchFromCloud(const std::string& devId, const std::string& ctId,
    std::function<void(const Result<Value>& result)> done)
{
    auto request = JarvoRequest::requestWithApiName("jarvo.m.ipc.config.get", "2.0");
    request->setPostParams(Value::dict({ { "devId", devId } }));
    request->addCommonParam(ctId, "ctId");
    request->addCommonParam("ipc", "bizDM");
    JarvoApi::create()->postWithRequest(
        request, [done](const Value& result) { done(result); },
        [done](const NSError& error) { done(std::unexpected(error)); });
}

// The skills may arrive as a dictionary or as JSON text, so text is parsed first. nullopt means an
// unknown device or no stated type, and the factory decides what that is worth.
std::optional<std::int64_t> p2pTypeOf(const JVHomeCacheService::DevicePtr& model)
{
    if (!model)
        return std::nullopt;
    Value skills = model->skills();
    if (skills.isString())
        skills = Value::fromJSON(skills.stringValue()).value_or(Value());
    const Value& type = skills["p2pType"];
    if (type.isNil())
        return std::nullopt;
    return type.intValue();
}

} // namespace

// Setting an empty fetcher brings the cloud request back, because createCamera() falls back to it
// when the slot is empty.
void JarvoSmartCamera::setConfigFetcher(ConfigFetcher fetcher)
{
    std::lock_guard guard(fetcherLock());
    fetcherSlot() = std::move(fetcher);
}

std::shared_ptr<JarvoSmartCamera> JarvoSmartCamera::initWithDeviceId(const std::string& devId)
{
    JarvoSmartCameraPpcsImpl::registerMaker();
    auto camera = std::shared_ptr<JarvoSmartCamera>(new JarvoSmartCamera(devId));
    std::weak_ptr<JarvoSmartCamera> weak = camera;
    // Registered here and not in the constructor, since a weak pointer to the camera exists only
    // once a shared_ptr owns it. The block holds that weak pointer, so it does not itself keep the
    // camera alive.
    NSNotificationCenter::defaultCenter().addObserver(camera, UIApplicationWillTerminateNotification,
        [weak](const NSNotification&) {
            if (auto self = weak.lock())
                self->appWillTerminate();
        });
    return camera;
}

void JarvoSmartCamera::appWillTerminate()
{
    // The process is going: the link is let go here, not on the camera's
    // queue, which may never run again; whoever still waits is told so.
    m_pending.dropAll(JarvoSmartCameraPending::kStopped);
    m_connecting = m_connected = false;
    if (m_camera)
        m_camera->destory();
    JVLOG(1, kModule, "app terminate: %s", m_devId.c_str());
}

// The later initialisers read m_devId, so it must stay declared before those members in the class.
JarvoSmartCamera::JarvoSmartCamera(std::string devId)
    : m_devId(std::move(devId))
    , m_device(JarvoSmartDevice::deviceWithDeviceId(m_devId))
    , m_dpManager(JarvoSmartCameraDPManager::initWithDeviceId(m_devId))
    , m_queue(DispatchQueue::serial("camera." + m_devId))
    , m_videoView(std::make_shared<JarvoSmartVideoView>())
{
    m_traceId = makeTraceId();
    trace("click_device_list", "begin");
}

JarvoSmartCamera::~JarvoSmartCamera()
{
    NSNotificationCenter::defaultCenter().removeObserver(this);
    m_pending.dropAll(JarvoSmartCameraPending::kStopped);
    if (m_camera) {
        // The delegate is cleared before the link is let go, so closing it raises no events
        // towards an object being destroyed. The block then owns the link until destory() has run.
        m_camera->setDelegate({});
        auto camera = std::move(m_camera);
        // Let go of the link on the camera's queue: disconnecting may wait.
        m_queue->async([camera] { camera->destory(); });
    }
    JVLOG(1, kModule, "camera dealloc: %s", m_devId.c_str());
}

std::string JarvoSmartCamera::logID() const
{
    auto model = m_device ? m_device->deviceModel() : nullptr;
    return (model ? model->name() : std::string()) + "-" + m_devId;
}

void JarvoSmartCamera::trace(std::string_view step, std::string_view trackType) const
{
    JarvoSmartCameraTrace::nodeTime(m_devId, step, trackType, m_traceId);
}

// The last part is the wall clock in milliseconds: 1700000000.25 seconds becomes 1700000000250.
// Used both for the camera's own trace and for a single configuration request.
std::string JarvoSmartCamera::makeTraceId() const
{
    return "ipc_p2p_ios_" + m_devId + "_" + std::to_string(std::int64_t(Clock::current().wallNow() * 1000));
}

// Walks a copy of the list, so an observer may add or remove observers from inside its callback;
// one removed in mid-round may still hear the current event. The locked pointer keeps each
// observer alive during its call, and entries whose observer has gone are swept afterwards.
template<class F> void JarvoSmartCamera::notify(F f)
{
    auto observers = m_observers;
    for (const auto& weak : observers)
        if (auto o = weak.lock())
            f(*o);
    std::erase_if(m_observers, [](const auto& w) { return w.expired(); });
}

// An observer added twice is kept once, so it hears an event once and a single removeObserver() is
// enough. The list holds weak pointers and does not keep observers alive.
void JarvoSmartCamera::addObserver(const std::shared_ptr<JarvoSmartCameraObserver>& observer)
{
    if (!observer)
        return;
    for (const auto& w : m_observers)
        if (w.lock() == observer)
            return;
    m_observers.push_back(observer);
}

std::vector<std::shared_ptr<JarvoSmartCameraObserver>> JarvoSmartCamera::observers() const
{
    std::vector<std::shared_ptr<JarvoSmartCameraObserver>> live;
    for (const auto& w : m_observers)
        if (auto o = w.lock())
            live.push_back(std::move(o));
    return live;
}

void JarvoSmartCamera::removeObserver(const std::shared_ptr<JarvoSmartCameraObserver>& observer)
{
    auto it = std::find_if(m_observers.begin(), m_observers.end(), [&](const auto& w) { return w.lock() == observer; });
    if (it != m_observers.end())
        m_observers.erase(it);
}

std::int64_t JarvoSmartCamera::talkbackMode() const
{
    return JarvoSmartCameraService::sharedService().audioModeForCamera(m_devId);
}

bool JarvoSmartCamera::isSupportInstantTalkback() const
{
    return JarvoSmartCameraService::sharedService().couldChangeAudioMode(m_devId);
}

// Picks the message by step and passes the code through unchanged. Steps not listed here, Snapshot
// for one, get the general "fail" text.
NSError JarvoSmartCamera::errorOfStep(JarvoSmartCameraErrorStep step, std::int64_t code)
{
    const char* key = "fail";
    switch (step) {
    case JarvoSmartCameraErrorStep::Connect:
    case JarvoSmartCameraErrorStep::ConnectCheck: key = "ipc_errmsg_device_unavailable"; break;
    case JarvoSmartCameraErrorStep::Preview: key = "ipc_errmsg_preview_failed"; break;
    case JarvoSmartCameraErrorStep::Playback:
    case JarvoSmartCameraErrorStep::ResumePlayback: key = "ipc_errmsg_record_play_failed"; break;
    case JarvoSmartCameraErrorStep::PausePlayback: key = "ipc_errmsg_record_pause_failed"; break;
    case JarvoSmartCameraErrorStep::Mute: key = "ipc_errmsg_speaker_failed"; break;
    case JarvoSmartCameraErrorStep::Talk: key = "ipc_errmsg_mic_failed"; break;
    case JarvoSmartCameraErrorStep::Record: key = "ipc_errmsg_record_failed"; break;
    case JarvoSmartCameraErrorStep::SetDefinition: key = "ipc_errmsg_change_definition_failed"; break;
    case JarvoSmartCameraErrorStep::RecordDays:
    case JarvoSmartCameraErrorStep::TimeSlices: key = "ipc_errmsg_playback_list_failed"; break;
    default: break;
    }
    return NSError::errorWithDomain(JarvoSmartCameraErrorDomain, long(code), jv_localized(key));
}

// These texts must match the keys the requests hand to m_pending, or an error would find no
// caller. Both connect steps share a key because one caller waits for either. Day queries wait
// under longer keys such as "recordDay:202405", so their errors are matched by prefix. An empty
// text marks a step that no request waits for.
std::string JarvoSmartCamera::keyOfStep(JarvoSmartCameraErrorStep step)
{
    switch (step) {
    case JarvoSmartCameraErrorStep::Connect:
    case JarvoSmartCameraErrorStep::ConnectCheck: return "connect";
    case JarvoSmartCameraErrorStep::Preview: return "preview";
    case JarvoSmartCameraErrorStep::Playback: return "playback";
    case JarvoSmartCameraErrorStep::PausePlayback: return "pause";
    case JarvoSmartCameraErrorStep::ResumePlayback: return "resume";
    case JarvoSmartCameraErrorStep::Mute: return "mute";
    case JarvoSmartCameraErrorStep::Talk: return "talk";
    case JarvoSmartCameraErrorStep::Snapshot: return "snapShot";
    case JarvoSmartCameraErrorStep::Record: return "record";
    case JarvoSmartCameraErrorStep::SetDefinition: return "HD";
    case JarvoSmartCameraErrorStep::RecordDays: return "recordDay";
    case JarvoSmartCameraErrorStep::TimeSlices: return "timeslice";
    default: return "";
    }
}

// --- Connection --------------------------------------------------------------

void JarvoSmartCamera::connect(Success success, Failure failure)
{
    // Answered through the main queue, so the caller's block does not run inside connect() itself.
    if (m_connected) {
        if (success)
            DispatchQueue::main()->async(success);
        return;
    }
    // A second caller waits for the attempt already running; starting another would tear down the
    // link being built.
    if (m_connecting) {
        m_pending.join("connect", std::move(success), std::move(failure));
        return;
    }
    m_connecting = true;
    // The number tells a late configuration from a current one. If attempt 1 is still fetching,
    // disConnect() makes the counter 2 and a new connect() makes it 3, so the answer for 1 no
    // longer matches and is dropped.
    const std::uint64_t attempt = ++m_connectAttempt;
    // Must come before createCamera(), which can report an unknown device or an unsupported type
    // before it returns; the failure then finds its caller.
    m_pending.set("connect", std::move(success), std::move(failure));
    std::weak_ptr<JarvoSmartCamera> weak = weak_from_this();
    createCamera([weak, attempt](const std::optional<NSError>& error) {
        auto self = weak.lock();
        if (!self)
            return;
        // A disconnect while the configuration was on its way ended this
        // attempt (its answer already given): no link opens for it.
        if (self->m_connectAttempt != attempt)
            return;
        if (error) {
            self->m_connecting = false;
            self->m_pending.fail("connect", *error);
            return;
        }
        // The queued block holds its own pointer to the link, so the link outlives the wait even
        // if m_camera is replaced in the meantime.
        auto camera = self->m_camera;
        self->trace("begin_connect", "track");
        self->m_queue->async([camera] { camera->connect(); });
        self->m_videoView->setRenderView(camera->videoView());
    });
}

// Calls `completion` with nullopt once m_camera is set, or with the error that prevented it. An
// unknown device or unsupported type is reported before this returns, other results later on the
// main queue. If the camera object is destroyed first, `completion` is not called.
void JarvoSmartCamera::createCamera(std::function<void(const std::optional<NSError>&)> completion)
{
    bool recreated = false;
    if (m_camera) {
        // The old link loses its delegate before it is closed, so its last events cannot change
        // the state of the link that replaces it. A rebuilt link also gets a new trace id.
        m_camera->setDelegate({});
        auto old = std::move(m_camera);
        m_queue->async([old] { old->destory(); });
        m_traceId = makeTraceId();
        recreated = true;
    }
    auto model = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(m_devId);
    if (!model) {
        completion(NSError::errorWithDomain(JarvoSmartCameraErrorDomain, -1, jv_localized("ipc_errmsg_device_unavailable")));
        return;
    }
    auto p2pType = p2pTypeOf(model);
    if (!JarvoSmartCameraFactory::servesP2PType(p2pType)) {
        completion(JarvoSmartCameraPending::reasonError(JarvoSmartCameraPending::kUnsupported));
        return;
    }
    // One id follows this attempt: it goes to the trace, to the configuration request and into the
    // link's own configuration as traceId.
    std::string ctId = makeTraceId();
    JarvoSmartCameraTrace::fullLink(m_devId, ctId);
    trace("begin_get_config", recreated ? "begin" : "track");
    ConfigFetcher fetcher;
    {
        // The fetcher is copied under the lock and called after it is released, so a fetcher that
        // itself calls setConfigFetcher() does not deadlock.
        std::lock_guard guard(fetcherLock());
        fetcher = fetcherSlot();
    }
    if (!fetcher)
        fetcher = fetchFromCloud;
    std::weak_ptr<JarvoSmartCamera> weak = weak_from_this();
    fetcher(m_devId, ctId, [weak, ctId, p2pType, completion](const Result<Value>& result) {
        // Whatever thread the fetcher answers on, the work goes on in the main queue, and the
        // camera is looked up again there because it may have gone by then.
        DispatchQueue::main()->async([weak, ctId, p2pType, completion, result] {
            auto self = weak.lock();
            if (!self)
                return;
            if (!result) {
                JarvoSmartCameraService::sharedService().putLogWithEvent(JV_EVENT_CAMERA_FUNCTION_ERROR,
                    Value::dict({ { "function", "getConfig" }, { "errCode", Value(std::int64_t(result.error().code())) },
                        { "errMsg", result.error().message() } }));
                JVLOG(3, kModule, "ipc_config_get_failed, devid: %s, error: %ld", self->logID().c_str(),
                    result.error().code());
                completion(result.error());
                return;
            }
            // Only a dictionary can be read as a configuration; any other value ends the attempt
            // with the general failure.
            if (!result->isDictionary()) {
                completion(NSError::errorWithDomain(JarvoSmartCameraErrorDomain, -1, jv_localized("fail")));
                return;
            }
            self->applyConfig(*result, ctId, p2pType, completion);
        });
    });
}

// Takes over what the configuration says about the camera, then has the factory build the link on
// m_queue and stores it back on the main queue. Runs on the main queue itself, since it writes
// members directly.
void JarvoSmartCamera::applyConfig(const Value& result, const std::string& ctId, std::optional<std::int64_t> p2pType,
    std::function<void(const std::optional<NSError>&)> completion)
{
    auto read = JarvoSmartCameraConfigReader::read(result, m_devId, JarvoSmartCameraService::sharedService());
    m_configInfoData = read.configInfoData;
    trace("received_config", "track");
    // The number of videos and the panoramic details change only when the configuration has them,
    // so earlier values survive. Sound, talk and HD are replaced each time.
    if (read.videoNum)
        m_videoNum = *read.videoNum;
    if (!read.panoramicInfoDic.isNil())
        m_panoramicInfoDic = read.panoramicInfoDic;
    m_supportSound = read.supportSound;
    m_supportTalk = read.supportTalk;
    m_HD = read.HD;
    JVLOG(1, kModule, "ipc_config: %s", m_configInfoData.toJSON().c_str());

    auto cache = JVHomeCacheService::sharedInstance();
    auto model = cache->getDeviceInfoWithDevId(m_devId);
    std::string localKey = model ? model->localKey() : "";
    std::string parentId = model ? model->parentId() : "";
    std::string nodeId = model ? model->nodeId() : "";
    // A station's channel speaks under its parent's key.
    if (!parentId.empty())
        if (auto parent = cache->getDeviceInfoWithDevId(parentId))
            localKey = parent->localKey();
    std::string uid = JarvoUser::sharedInstance()->uid();
    auto config = JarvoSmartCameraFactory::ipcConfigWithUid(uid, localKey, result);
    config.traceId = ctId;
    // Needs both ids, since a channel is addressed by its station and its node. A parentId that is
    // not empty also proves that `model` was found, so it can be read here.
    if (!parentId.empty() && !nodeId.empty())
        config.subDic = Value::dict({ { "stationDid", parentId }, { "subdeviceNodeId", nodeId },
            { "productId", model->productId() } });
    std::weak_ptr<JarvoSmartCamera> weak = weak_from_this();
    // The link gets a weak delegate, so camera and link do not keep each other alive.
    std::weak_ptr<JarvoSmartCameraDelegate> delegate = weak_from_this();
    m_queue->async([weak, delegate, config, p2pType, completion] {
        auto camera = JarvoSmartCameraFactory::cameraWithP2PType(p2pType, config, delegate);
        DispatchQueue::main()->async([weak, camera, completion] {
            auto self = weak.lock();
            if (!self)
                return;
            if (!camera) {
                completion(JarvoSmartCameraPending::reasonError(JarvoSmartCameraPending::kUnsupported));
                return;
            }
            // Stored even when a disconnect has meanwhile ended the attempt. The completion in
            // connect() then leaves the link unopened, and the next createCamera() or the
            // destructor disposes of it.
            self->m_camera = camera;
            completion(std::nullopt);
        });
    });
}

void JarvoSmartCamera::disConnect()
{
    // Live view and playback end first, which also ends talk and a running recording, while the
    // link is still there to be told. The link's own disconnect is queued after them.
    stopPreview();
    stopPlayback();
    m_connecting = m_connected = false;
    // Makes any configuration still on its way outdated, so it cannot open a link after this call.
    ++m_connectAttempt;
    // Mute answers of the ended session are no longer waited for. Left in place, the count would
    // hold back the answer to the first mute request of the next one.
    m_muteAnswersOwed = 0;
    m_pending.dropAll(JarvoSmartCameraPending::kStopped);
    if (auto camera = m_camera)
        m_queue->async([camera] { camera->disConnect(); });
    JVLOG(1, kModule, "camera disconnect: %s", m_devId.c_str());
}

// --- Live view ---------------------------------------------------------------

void JarvoSmartCamera::startPreview(Success success, Failure failure)
{
    // 4 and 2 fall on either side of the test below, where a definition above 3 counts as HD, so
    // starting with the remembered setting keeps that setting.
    startPreviewWithDefinition(m_HD ? 4 : 2, std::move(success), std::move(failure));
}

void JarvoSmartCamera::startPreviewWithDefinition(unsigned definition, Success success, Failure failure)
{
    if (!m_camera || !m_connected) {
        // Registering the blocks and dropping them at once sends the refusal through the same
        // table as any other answer, with the reason for it.
        m_pending.set("preview", std::move(success), std::move(failure));
        m_pending.drop("preview", JarvoSmartCameraPending::kDisconnected);
        return;
    }
    // A recording of the playback ends with it, whole, before the live
    // picture would run on into its file.
    if (m_recording)
        stopRecord(nullptr, nullptr);
    // Ends playback before the live picture starts, and takes m_playMode out of playback so that
    // the mode set below is the only one in force.
    stopPlayback();
    m_camera->setOutLineEnable(JarvoSmartCameraService::sharedService().stateOutLineOfMode(m_devId));
    if (m_camera->respondsToSetDefinition()) {
        m_HD = definition > 3;
        // A camera that keeps its own definition streams that one; the
        // flag then follows what it says, even when the picture's size
        // does not change.
        std::weak_ptr<JarvoSmartCameraType> weak = m_camera;
        m_camera->setDefinition(definition, nullptr, [weak](const NSError&) {
            if (auto camera = weak.lock())
                camera->getHD();
        });
    }
    // Registered before the link is told to start, so even an answer that comes at once finds its
    // caller.
    m_pending.set("preview", std::move(success), std::move(failure));
    trace("begin_preview", "track");
    m_camera->startPreviewWithDefinition(definition);
    JVLOG(1, kModule, "camera start preview with HD: %u, device: %s", definition, logID().c_str());
    // m_startPreviewing means asked for, m_previewing means running. The first lets stopPreview()
    // cancel a start that has not been answered yet, and lets late events be recognised.
    m_startPreviewing = true;
    m_playMode = PlayModePreview;
    // Has to follow the change of m_playMode: the mute state to send is looked up by mode.
    reapplyMute();
}

// Sends the camera the mute state remembered for the current mode, with no caller waiting for the
// answer. It takes over the "mute" key and counts one more answer owed. m_camera must be set, as
// both callers have checked.
void JarvoSmartCamera::reapplyMute()
{
    m_pending.set("mute", nullptr, nullptr);
    ++m_muteAnswersOwed;
    m_camera->enableMute_forPlayMode(isMuted(), m_playMode);
}

// May be called at any time, even without a link: the waiting caller is answered and the flags are
// cleared regardless. Recording and talk depend on the picture, so they are ended before it.
void JarvoSmartCamera::stopPreview()
{
    m_pending.drop("preview", JarvoSmartCameraPending::kStopped);
    if (m_recording)
        stopRecord(nullptr, nullptr);
    stopTalk();
    if (m_camera && m_startPreviewing) {
        m_camera->stopPreview();
        // The link confirms a stop with an event later. Counting the stops sent lets
        // cameraDidStopPreview() tell that confirmation from a stop nobody asked for.
        ++m_previewStopsOwed;
    }
    m_previewing = m_startPreviewing = false;
    if (m_playMode == PlayModePreview)
        m_playMode = PlayModeNone;
    JVLOG(1, "JarvoSmartHomeKit", "camera stop preivew: %s", m_devId.c_str());
}

void JarvoSmartCamera::enableMute(bool mute, Success success, Failure failure)
{
    m_pending.set("mute", std::move(success), std::move(failure));
    if (!m_camera) {
        m_pending.drop("mute", JarvoSmartCameraPending::kDisconnected);
        return;
    }
    // Counts requests still unanswered. When startPreview has just sent one and the user mutes,
    // two are owed: the first answer leaves 1 and is not the user's, the second brings 0 and
    // settles the caller.
    ++m_muteAnswersOwed;
    m_camera->enableMute_forPlayMode(mute, m_playMode);
    JVLOG(1, kModule, "camera enable mute: %d, device: %s", int(mute), logID().c_str());
}

// Live view and playback each remember their own setting. With neither in use the camera counts as
// muted.
bool JarvoSmartCamera::isMuted() const
{
    return m_playMode == PlayModePreview ? m_muteForPreview : m_playMode == PlayModePlayback ? m_muteForPlayback : true;
}

// m_HD is left alone here and changes when the camera confirms, in camera_didSetDefinition().
// Unlike live view this asks only for a link object, not for a finished connection.
void JarvoSmartCamera::enableHD(bool hd, Success success, Failure failure)
{
    m_pending.set("HD", std::move(success), std::move(failure));
    if (!m_camera) {
        m_pending.drop("HD", JarvoSmartCameraPending::kDisconnected);
        return;
    }
    m_camera->enableHD(hd);
    JVLOG(1, kModule, "camera enable HD: %d, device: %s", int(hd), logID().c_str());
}

// --- Media -------------------------------------------------------------------

void JarvoSmartCamera::startTalk(Success success, Failure failure)
{
    m_pending.set("talk", std::move(success), std::move(failure));
    if (!m_camera || !m_connected) {
        m_pending.drop("talk", JarvoSmartCameraPending::kDisconnected);
        return;
    }
    // Talk belongs to the live picture: a playback answers the user's
    // voice with the recording, not the camera.
    if (m_playMode != PlayModePreview) {
        m_pending.drop("talk", JarvoSmartCameraPending::kNotInThisMode);
        return;
    }
    // Raised on asking, not on the camera's answer, so stopTalk() also ends a talk whose start is
    // still unanswered.
    m_talking = true;
    m_camera->startTalk();
    JVLOG(1, kModule, "camera start talk, %s", m_devId.c_str());
}

// The waiting caller is answered even if talk was never started; the camera is told only if it
// was.
void JarvoSmartCamera::stopTalk()
{
    m_pending.drop("talk", JarvoSmartCameraPending::kStopped);
    if (m_camera && m_talking) {
        m_camera->stopTalk();
        JVLOG(1, kModule, "camera stop talk, %s", m_devId.c_str());
    }
    m_talking = false;
}

void JarvoSmartCamera::snapShoot(std::function<void(const UIImagePtr&)> success, Failure failure)
{
    // The success block is registered before the picture exists, so both sides share this cell. It
    // is filled at the end of this method and read when cameraSnapShootSuccess() settles the key.
    auto image = std::make_shared<UIImagePtr>();
    m_pending.set("snapShot", [success, image] { if (success) success(*image); }, std::move(failure));
    if (!m_camera || !m_connected) {
        m_pending.drop("snapShot", JarvoSmartCameraPending::kDisconnected);
        return;
    }
    // The image is taken at once; the event that answers comes on the main queue later.
    JVLOG(1, kModule, "camera snap shoot, %s", m_devId.c_str());
    *image = m_camera->snapShoot();
}

void JarvoSmartCamera::startRecordAtPath(const std::string& path, Success success, Failure failure)
{
    // The camera writes one recording at a time: the running one keeps its
    // file, and its stop's caller stays the one waiting.
    if (m_recording) {
        if (failure)
            DispatchQueue::main()->async([failure] {
                failure(JarvoSmartCameraPending::reasonError(JarvoSmartCameraPending::kOtherRecording));
            });
        return;
    }
    m_pending.set("record", std::move(success), std::move(failure));
    // The card's playback records as the live picture does.
    if (!m_camera || !(m_previewing || m_playbacking)) {
        m_pending.drop("record", JarvoSmartCameraPending::kDisconnected);
        return;
    }
    m_recording = true;
    // A recording into a plain path belongs to no album item. Clearing this keeps its stop from
    // saving an item left by an earlier recording; startRecordToAlbum() sets its own item
    // afterwards.
    m_recordItem.reset();
    m_camera->startRecordWithFilePath(path);
    // Recording into a path raises no event of its own.
    m_pending.succeed("record");
}

void JarvoSmartCamera::startRecord(Success success, Failure failure)
{
    // An already running recording counts as success here, whereas startRecordAtPath() refuses,
    // because its caller named a file the running recording does not write to.
    if (m_recording) {
        if (success)
            success();
        return;
    }
    m_pending.set("record", std::move(success), std::move(failure));
    if (!m_camera || !(m_previewing || m_playbacking)) {
        m_pending.drop("record", JarvoSmartCameraPending::kDisconnected);
        return;
    }
    m_recording = true;
    // This recording goes to the photo library: no album item is its.
    m_recordItem.reset();
    m_camera->startRecord();
    JVLOG(1, kModule, "camera start record: %s", m_devId.c_str());
}

void JarvoSmartCamera::stopRecord(Success success, Failure failure)
{
    // Nothing to stop is no failure: what the caller wanted holds already.
    if (!m_recording) {
        if (success)
            success();
        return;
    }
    // m_recording stays up until the camera's event arrives. That event also saves the album item
    // and settles this caller, so success means that the file is finished.
    m_pending.set("record", std::move(success), std::move(failure));
    if (!m_camera) {
        m_pending.drop("record", JarvoSmartCameraPending::kStopped);
        return;
    }
    m_camera->stopRecord();
    JVLOG(1, kModule, "camera stop record: %s", m_devId.c_str());
}

void JarvoSmartCamera::snapShootToAlbum(std::function<void(const JarvoCameraPhotoItem&)> success, Failure failure)
{
    // Two ways lead to the album. A connected link may write picture and thumbnail itself; if it
    // returns no result at all, this method takes the picture through snapShoot() and writes both
    // files on its own. A result of false is different: the link tried and failed, which is
    // reported without a second try.
    if (m_camera && m_connected) {
        auto& album = JarvoCameraPhotoStorage::sharedStorage();
        auto item = album.makePhotoItemForCamera(m_devId, false);
        // Filled by the link with its reason when it fails. If it gives none, the step's general
        // error with code -20002 takes its place.
        std::optional<NSError> why;
        auto shot = m_camera->snapShootSavedAtPath_thumbnilPath(album.absolutePath(item.filePath),
            album.absolutePath(item.thumbnail), &why);
        if (shot) {
            JVLOG(1, kModule, "camera snap shoot in file: %s, device: %s", item.filePath.c_str(), logID().c_str());
            // No picture written, no item: the album never lists a missing file.
            Status saved = *shot ? album.saveItem(item)
                                 : Status(std::unexpected(why ? *why : errorOfStep(JarvoSmartCameraErrorStep::Snapshot, -20002)));
            if (!saved)
                removeShot(album, item);
            // Answers on the main queue after this method has returned, as the other way does
            // through the snapshot event. Exactly one outcome applies, and a missing block is
            // passed over.
            DispatchQueue::main()->async([success, failure, saved, item] {
                if (saved && success)
                    success(item);
                else if (!saved && failure)
                    failure(saved.error());
            });
            return;
        }
    }
    std::weak_ptr<JarvoSmartCamera> weak = weak_from_this();
    snapShoot(
        [weak, success, failure](const UIImagePtr& image) {
            auto self = weak.lock();
            if (!self)
                return;
            auto& album = JarvoCameraPhotoStorage::sharedStorage();
            auto item = album.makePhotoItemForCamera(self->m_devId, false);
            // A missing picture becomes an error value here, so it runs through the same checks as
            // a failed encoding and needs no branch of its own.
            auto png = image ? image->pngData() : Result<Bytes>(std::unexpected(NSError::errorWithDomain(
                                                       JarvoSmartCameraErrorDomain, -20002, jv_localized("fail"))));
            // A quarter of each side: a picture of 1920 by 1080 gets a thumbnail of 480 by 270.
            auto thumb = image ? image->imageByResizingToSize({ image->size().width / 4, image->size().height / 4 })
                                     ->jpegData(0.7)
                               : png;
            Status saved = !png ? Status(std::unexpected(png.error()))
                : !thumb        ? Status(std::unexpected(thumb.error()))
                                : NSFileManager::writeAtomically(album.absolutePath(item.filePath), *png);
            // Each step runs only if the one before it succeeded, and `saved` keeps the first
            // error. The catalogue comes last, so an entry is written only after both of its
            // files.
            if (saved)
                saved = NSFileManager::writeAtomically(album.absolutePath(item.thumbnail), *thumb);
            if (saved)
                saved = album.saveItem(item);
            if (!saved) {
                // Takes away whichever of the two files was written before the failure.
                removeShot(album, item);
                if (failure)
                    failure(saved.error());
                return;
            }
            if (success)
                success(item);
        },
        std::move(failure));
}

void JarvoSmartCamera::startRecordToAlbum(Success success, Failure failure)
{
    // Already recording into the album: that recording is the one asked for.
    if (m_recording && m_recordItem) {
        if (success)
            success();
        return;
    }
    auto& album = JarvoCameraPhotoStorage::sharedStorage();
    auto item = album.makePhotoItemForCamera(m_devId, true);
    // Tells a recording started here from one already running. If one was running, the start below
    // is refused while m_recording stays true, and without `before` the new item would be tied to
    // the other recording's file.
    bool before = m_recording;
    startRecordAtPath(album.absolutePath(item.filePath), std::move(success), std::move(failure));
    // A refused start leaves no item for a later recording's stop to save.
    if (m_recording && !before) {
        // Set after the start, because startRecordAtPath() clears it. cameraDidStopRecord() later
        // takes it up to save the recording.
        m_recordItem = item;
        JVLOG(1, kModule, "camera start record in file: %s, device: %s", item.filePath.c_str(), logID().c_str());
    }
}

namespace {

// Compares with the local date 24 hours ago. On 1 June at 10:00 that date is 31 May, so May is not
// over yet; on 2 June at 10:00 it is 1 June, and May is.
bool jv_camera_monthIsOver(unsigned year, unsigned month)
{
    std::time_t settled = std::time_t(Clock::current().wallNow()) - 24 * 3600;
    std::tm then {};
    localtime_r(&settled, &then);
    unsigned settledYear = unsigned(then.tm_year + 1900), settledMonth = unsigned(then.tm_mon + 1);
    return year < settledYear || (year == settledYear && month < settledMonth);
}

} // namespace

void JarvoSmartCamera::playbackDaysInYear_month(unsigned year, unsigned month,
    std::function<void(const std::vector<int>&)> success, Failure failure)
{
    char text[16];
    // Year and two-digit month: 2024 and 5 give "202405". The camera's answer is looked up by its
    // own month text, which has to have this same form.
    std::snprintf(text, sizeof text, "%u%02u", year, month);
    std::string monthText = text;
    std::string key = "recordDay:" + monthText;
    // A month asked before is answered from what the camera said then, once
    // it can record no more days: the running month (a day back, for a
    // camera a zone behind) is asked afresh.
    if (auto cached = m_playbackDays.find(monthText); cached != m_playbackDays.end() && jv_camera_monthIsOver(year, month)) {
        auto days = cached->second;
        std::string listed;
        for (int day : days)
            listed += (listed.empty() ? "" : ",") + std::to_string(day);
        JVLOG(1, kModule, "camera playback days from cache: %u-%u, days: %s, device: %s", year, month, listed.c_str(),
            logID().c_str());
        DispatchQueue::main()->async([success, days] {
            if (success)
                success(days);
        });
        return;
    }
    std::weak_ptr<JarvoSmartCamera> weak = weak_from_this();
    // The block reads the days when it is called, after the event has stored them. Each month
    // waits under its own key, so queries for different months do not displace one another.
    m_pending.set(key, [weak, success, monthText] {
        auto self = weak.lock();
        if (self && success)
            success(self->m_playbackDays[monthText]);
    }, std::move(failure));
    if (!m_camera || !m_connected) {
        m_pending.drop(key, JarvoSmartCameraPending::kDisconnected);
        return;
    }
    m_camera->queryRecordDaysWithYear_month(year, month);
    JVLOG(1, kModule, "camera query playback days: %u-%u, device: %s", year, month, logID().c_str());
}

// Folds failure into an empty list, so the caller gets one kind of answer and cannot tell a failed
// query from a month without recordings.
void JarvoSmartCamera::playbackDaysInYear_month_complete(unsigned year, unsigned month,
    std::function<void(const std::vector<int>&)> complete)
{
    playbackDaysInYear_month(year, month, complete, [complete](const NSError&) {
        if (complete)
            complete({});
    });
}

void JarvoSmartCamera::recordTimeSliceWithYear_month_day(unsigned year, unsigned month, unsigned day,
    std::function<void(const Value& slices)> success, Failure failure)
{
    std::weak_ptr<JarvoSmartCamera> weak = weak_from_this();
    // There is one key for all days, so a newer query takes the place of an older one. The block
    // hands over m_timeSlices as it stands when the answer comes.
    m_pending.set("timeslice", [weak, success] {
        auto self = weak.lock();
        if (self && success)
            success(self->m_timeSlices);
    }, std::move(failure));
    if (!m_camera || !m_connected) {
        m_pending.drop("timeslice", JarvoSmartCameraPending::kDisconnected);
        return;
    }
    // Remembered so that the events can tell this day's answer or failure from that of a day asked
    // for earlier.
    m_sliceDayAsked = JarvoSmartCameraDayText(year, month, day);
    m_camera->queryRecordTimeSliceWithYear_month_day(year, month, day);
}

void JarvoSmartCamera::recordTimeSliceWithPlaybackDate_succees_failure(const JarvoSmartPlaybackDate& date,
    std::function<void(const Value& slices)> success, Failure failure)
{
    JVLOG(1, kModule, "camera query record timeslices, %s, device: %s", date.description().c_str(), logID().c_str());
    // The checks come before the casts to unsigned, where a negative number would turn into a huge
    // one. Days are tested against 31 only, so 31 April is passed on to the camera.
    if (date.year <= 0 || date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) {
        if (failure)
            DispatchQueue::main()->async([failure] {
                failure(errorOfStep(JarvoSmartCameraErrorStep::TimeSlices, std::int64_t(JarvoSmartCameraErrorStep::TimeSlices)));
            });
        return;
    }
    recordTimeSliceWithYear_month_day(unsigned(date.year), unsigned(date.month), unsigned(date.day), std::move(success),
        std::move(failure));
}

// A failed query arrives as an empty array, so one block serves both outcomes.
void JarvoSmartCamera::recordTimeSliceWithPlaybackDate_complete(const JarvoSmartPlaybackDate& date,
    std::function<void(const Value& slices)> complete)
{
    recordTimeSliceWithPlaybackDate_succees_failure(date, complete, [complete](const NSError&) {
        if (complete)
            complete(Value::array({}));
    });
}

void JarvoSmartCamera::startPlaybackWithPlayTime(std::int64_t play, std::int64_t start, std::int64_t stop,
    Success success, Failure failure)
{
    if (!m_camera || !m_connected) {
        m_pending.set("playback", std::move(success), std::move(failure));
        m_pending.drop("playback", JarvoSmartCameraPending::kDisconnected);
        return;
    }
    // Live view is stopped, with its talk and recording, before the mode changes. A playback
    // already running is not stopped: the new start replaces it at the camera.
    if (m_startPreviewing)
        stopPreview();
    m_pending.set("playback", std::move(success), std::move(failure));
    m_startPlaybacking = true;
    m_timesliceFinished = false;
    // Kept for camera_jv_didReceiveVideoFrame(), which compares frame times with it to see that
    // the slice has been played through.
    m_sliceEnd = stop;
    // Set before reapplyMute(), which would otherwise send the setting of the previous mode.
    m_playMode = PlayModePlayback;
    m_camera->startPlayback_startTime_stopTime(play, start, stop);
    JVLOG(1, kModule, "camera start playback: %s, playTime: %lld, startTime: %lld, endTime: %lld", logID().c_str(),
        (long long)play, (long long)start, (long long)stop);
    reapplyMute();
}

void JarvoSmartCamera::startPlaybackWithPlayTime_playbackSlice(std::int64_t play, const Value& slice,
    Success success, Failure failure)
{
    // Both ends of the slice have to be numbers; otherwise the caller is refused here and the
    // camera is not asked.
    if (!slice.isDictionary() || !slice[kJarvoSmartTimeSliceStartTime].isNumber() ||
        !slice[kJarvoSmartTimeSliceStopTime].isNumber()) {
        m_pending.set("playback", std::move(success), std::move(failure));
        m_pending.drop("playback", JarvoSmartCameraPending::kIncompleteSlice);
        return;
    }
    startPlaybackWithPlayTime(play, slice[kJarvoSmartTimeSliceStartTime].intValue(),
        slice[kJarvoSmartTimeSliceStopTime].intValue(), std::move(success), std::move(failure));
    // The slice is remembered only if the playback was really asked for; a refusal for a missing
    // connection leaves the flag down.
    if (m_startPlaybacking)
        m_currentTimeslice = slice;
}

void JarvoSmartCamera::pausePlayback(Success success, Failure failure)
{
    m_pending.set("pause", std::move(success), std::move(failure));
    // Tests whether a playback was asked for, not whether it is running yet, so a pause may be
    // sent before the first picture arrives.
    if (!m_camera || !m_startPlaybacking) {
        m_pending.drop("pause", JarvoSmartCameraPending::kStopped);
        return;
    }
    // A paused picture records nothing: the recording ends first, whole.
    stopRecord(nullptr, nullptr);
    m_camera->pausePlayback();
    JVLOG(1, kModule, "camera pause playback: %s", m_devId.c_str());
}

void JarvoSmartCamera::resumePlayback(Success success, Failure failure)
{
    m_pending.set("resume", std::move(success), std::move(failure));
    if (!m_camera || !m_startPlaybacking) {
        m_pending.drop("resume", JarvoSmartCameraPending::kStopped);
        return;
    }
    // A resume of a flowing playback would restart the camera's stream at
    // its own position, under the picture the page shows.
    if (!m_playbackPaused) {
        m_pending.drop("resume", JarvoSmartCameraPending::kNotPaused);
        return;
    }
    m_camera->resumePlayback();
    JVLOG(1, kModule, "camera resume playback: %s", m_devId.c_str());
}

void JarvoSmartCamera::stopPlayback()
{
    // All three requests concern the playback that ends here, so none of them can still be
    // fulfilled.
    for (const char* key : { "playback", "pause", "resume" })
        m_pending.drop(key, JarvoSmartCameraPending::kStopped);
    if (m_camera && m_startPlaybacking) {
        m_camera->stopPlayback();
        JVLOG(1, kModule, "camera stop playback: %s", m_devId.c_str());
    }
    m_playbacking = m_startPlaybacking = m_playbackPaused = false;
    // Leaves the mode alone if it is not playback, so a call made during live view does not
    // disturb it.
    if (m_playMode == PlayModePlayback)
        m_playMode = PlayModeNone;
}

// --- Events ------------------------------------------------------------------

void JarvoSmartCamera::cameraDidConnected(JarvoSmartCameraType& sender)
{
    // Disconnected since the link was asked for: its close is on the way,
    // and a closed link is not a connected camera.
    if (&sender != m_camera.get() || !m_connecting)
        return;
    trace("connect_success", "track");
    sender.enterPlayback();
    // The flags change before the waiting callers are answered, so a success block that starts the
    // live view at once finds the camera connected.
    m_connecting = false;
    m_connected = true;
    m_pending.succeed("connect");
    JVLOG(1, kModule, "camera did connected: %s", m_devId.c_str());
}

void JarvoSmartCamera::cameraDisconnected(JarvoSmartCameraType&)
{
    // A recording the lost link cut short is kept up to its last frame: its
    // stop closes the file and saves it where its start said.
    if (m_recording && m_camera)
        m_camera->stopRecord();
    // State is cleared before callers and observers are told. A block that calls connect() right
    // away therefore starts a new attempt and is not taken for one already connected or under way.
    m_connecting = m_connected = false;
    m_previewing = m_startPreviewing = false;
    m_previewStopsOwed = 0;
    m_playbacking = m_startPlaybacking = m_playbackPaused = m_timesliceFinished = false;
    // m_recordItem stays set, so the event answering the stop sent above can still save the
    // cut-off recording to the album.
    m_talking = m_recording = false;
    m_muteAnswersOwed = 0;
    m_pending.dropAll(JarvoSmartCameraPending::kDisconnected);
    notify([&](JarvoSmartCameraObserver& o) { o.cameraDidDisconnected(*this); });
    JVLOG(1, kModule, "camera did disconnected: %s", m_devId.c_str());
}

void JarvoSmartCamera::cameraDidBeginPreview(JarvoSmartCameraType&)
{
    // The answer to a start stopped before it came: its stop is on its way.
    if (!m_startPreviewing)
        return;
    m_previewing = true;
    m_pending.succeed("preview");
    JVLOG(1, kModule, "camera preview success: %s", m_devId.c_str());
}

void JarvoSmartCamera::cameraDidStopPreview(JarvoSmartCameraType&)
{
    bool answered = m_previewStopsOwed > 0;
    if (answered)
        --m_previewStopsOwed;
    // For start, stop and start again in quick succession, the event of that one stop arrives
    // while the second start holds, so the flags must stay. A stop nobody asked for, with none
    // owed, does clear them.
    if (answered && m_startPreviewing)
        return;
    m_previewing = m_startPreviewing = false;
}

void JarvoSmartCamera::cameraDidBeginPlayback(JarvoSmartCameraType&)
{
    m_playbacking = true;
    // The end of a replaced playback can come after the new one was asked
    // for; the new one's start still holds, so pause and resume work.
    if (m_playMode == PlayModePlayback)
        m_startPlaybacking = true;
    m_playbackPaused = m_timesliceFinished = false;
    m_pending.succeed("playback");
    JVLOG(1, kModule, "camera playback success: %s", m_devId.c_str());
}

void JarvoSmartCamera::cameraDidPausePlayback(JarvoSmartCameraType&)
{
    // This is the flag resumePlayback() insists on, so a resume is accepted from here on.
    m_playbackPaused = true;
    m_pending.succeed("pause");
    JVLOG(1, kModule, "camera playback paused: %s", m_devId.c_str());
}

void JarvoSmartCamera::cameraDidResumePlayback(JarvoSmartCameraType&)
{
    m_playbackPaused = false;
    m_pending.succeed("resume");
    JVLOG(1, kModule, "camera playback resumed: %s", m_devId.c_str());
}

// m_playMode is left as it is: if this is the end of a replaced playback, cameraDidBeginPlayback()
// needs the mode to recognise that the new one still holds.
void JarvoSmartCamera::cameraDidStopPlayback(JarvoSmartCameraType&)
{
    m_playbacking = m_startPlaybacking = m_playbackPaused = m_timesliceFinished = false;
}

void JarvoSmartCamera::cameraPlaybackDidFinished(JarvoSmartCameraType&)
{
    m_playbacking = m_startPlaybacking = m_playbackPaused = false;
    // Separates a slice played to its end from a playback that was stopped, which leaves this flag
    // down. It is set before the observers are told, so one that starts the next slice from its
    // callback has its new state kept.
    m_timesliceFinished = true;
    notify([&](JarvoSmartCameraObserver& o) { o.cameraPlaybackDidFinished(*this); });
    JVLOG(1, kModule, "camera playback finished: %s", m_devId.c_str());
}

// The same end as cameraPlaybackDidFinished(), with the camera's status passed on to observers.
// The two must keep the flags alike.
void JarvoSmartCamera::camera_playbackDidFinishedWithStatus(JarvoSmartCameraType&, std::int64_t status)
{
    m_playbacking = m_startPlaybacking = m_playbackPaused = false;
    m_timesliceFinished = true;
    notify([&](JarvoSmartCameraObserver& o) { o.camera_playbackDidFinishedWithStatus(*this, status); });
    JVLOG(1, kModule, "camera playback finished with status: %lld, device: %s", (long long)status, logID().c_str());
}

void JarvoSmartCamera::camera_didReceiveFirstFrame(JarvoSmartCameraType&, const UIImagePtr& image)
{
    trace("first_frame_render_finish", "end");
    JVLOG(1, kModule, "camera did receive first frame: %s", m_devId.c_str());
    // A picture proves that the live view runs, even if its start has not been confirmed. The
    // waiting caller is not answered here; cameraDidBeginPreview() does that.
    if (m_startPreviewing)
        m_previewing = true;
    notify([&](JarvoSmartCameraObserver& o) { o.camera_didReceiveFirstFrame(*this, image); });
}

void JarvoSmartCamera::cameraDidBeginTalk(JarvoSmartCameraType&)
{
    m_pending.succeed("talk");
    JVLOG(1, kModule, "camera talk success: %s", m_devId.c_str());
}

void JarvoSmartCamera::cameraDidStopTalk(JarvoSmartCameraType&)
{
    m_talking = false;
}

void JarvoSmartCamera::cameraSnapShootSuccess(JarvoSmartCameraType&)
{
    m_pending.succeed("snapShot");
}

void JarvoSmartCamera::cameraDidStartRecord(JarvoSmartCameraType&)
{
    // Answers startRecord(). A recording into a path has settled its caller already.
    m_pending.succeed("record");
}

void JarvoSmartCamera::cameraDidStopRecord(JarvoSmartCameraType&)
{
    JVLOG(1, kModule, "camera record success: %s", m_devId.c_str());
    m_recording = false;
    // Taking the item out while reading it means that a second stop event cannot save the same
    // recording twice. Recordings without an item go straight to the answer.
    if (auto item = std::exchange(m_recordItem, std::nullopt)) {
        auto& album = JarvoCameraPhotoStorage::sharedStorage();
        // The length is read from the finished file and must be in the item before saveItem()
        // writes it to the day's catalogue.
        album.calcVideoDurationTimeForItem(*item);
        if (auto saved = album.saveItem(*item); !saved) {
            m_pending.fail("record", saved.error());
            return;
        }
        // Set only after the item is saved, so it names a recording the album really lists.
        m_lastAlbumRecording = item;
    }
    m_pending.succeed("record");
}

// A read's answer (after a new picture size) may come while a switch is
// still out: it tells the state but leaves the switch's caller waiting.
void JarvoSmartCamera::camera_didReceiveDefinitionState(JarvoSmartCameraType&, bool hd)
{
    JVLOG(1, kModule, "camera definition: %d", int(hd));
    m_HD = hd;
    notify([&](JarvoSmartCameraObserver& o) { o.camera_didReceiveDefinitionState(*this, hd); });
}

// The confirmation of a switch: besides storing the state it settles the waiting caller. Observers
// get the same call as for a plain read, so they need not tell the two apart.
void JarvoSmartCamera::camera_didSetDefinition(JarvoSmartCameraType&, bool hd)
{
    JVLOG(1, kModule, "camera definition set: %d", int(hd));
    m_HD = hd;
    m_pending.succeed("HD");
    notify([&](JarvoSmartCameraObserver& o) { o.camera_didReceiveDefinitionState(*this, hd); });
}

void JarvoSmartCamera::camera_didReceiveRecordDayQueryData(JarvoSmartCameraType&, const std::string& month,
    const std::vector<int>& days)
{
    std::string key = "recordDay:" + month;
    // An answer nobody waits for is dropped and does not enter the cache either.
    if (!m_pending.has(key))
        return;
    // Stored before the caller is answered, because the success block reads the days from this
    // map.
    m_playbackDays[month] = days;
    JVLOG(1, kModule, "camera record days query result: %s, days: %zu, device: %s", month.c_str(), days.size(),
        logID().c_str());
    m_pending.succeed(key);
}

void JarvoSmartCamera::camera_didReceiveTimeSliceQueryData(JarvoSmartCameraType&, const Value& slices)
{
    JVLOG(1, kModule, "camera record timeslice query result: %zu, device: %s", slices.arrayValue().size(),
        logID().c_str());
    // Stored first: the waiting block takes the slices from this member.
    m_timeSlices = slices;
    m_pending.succeed("timeslice");
}

void JarvoSmartCamera::camera_didReceiveTimeSliceQueryData_forDay(JarvoSmartCameraType& sender, const Value& slices,
    const std::string& day)
{
    // The caller of a day asked for earlier was answered when the later ask
    // replaced it; its answer is not the later day's.
    if (day != m_sliceDayAsked)
        return;
    camera_didReceiveTimeSliceQueryData(sender, slices);
}

void JarvoSmartCamera::camera_didReceiveMuteState_playMode(JarvoSmartCameraType&, bool muted, unsigned playMode)
{
    // The state is filed under the mode the camera names, not under the current one, as the mode
    // may have changed since the request.
    if (playMode == PlayModePreview)
        m_muteForPreview = muted;
    else if (playMode == PlayModePlayback)
        m_muteForPlayback = muted;
    JVLOG(1, kModule, "camera mute state: %d, playMode: %u, device: %s", int(muted), playMode, logID().c_str());
    // An earlier request's answer does not answer the newest caller.
    if (m_muteAnswersOwed == 0 || --m_muteAnswersOwed == 0)
        m_pending.succeed("mute");
    notify([&](JarvoSmartCameraObserver& o) { o.camera_didReceiveMuteState_playMode(*this, muted, playMode); });
}

void JarvoSmartCamera::camera_didOccurredErrorAtStep(JarvoSmartCameraType& sender, JarvoSmartCameraErrorStep step,
    std::optional<std::int64_t> code)
{
    // Errors of a link that has been replaced must not touch the state of the present one.
    if (&sender != m_camera.get())
        return;
    // Without a code from the camera, the step's own number serves as the error code.
    std::int64_t value = code.value_or(std::int64_t(step));
    JVLOG(2, kModule, "camera occurred error: %lld, step: %d, device: %s", (long long)value, int(step),
        logID().c_str());
    std::string key = keyOfStep(step);
    if (key.empty())
        return;
    // Lowers the flags that the failed step had raised when it was asked for. This comes before
    // the caller is told, so a retry from the failure block starts from a clean state.
    switch (step) {
    case JarvoSmartCameraErrorStep::Connect:
    case JarvoSmartCameraErrorStep::ConnectCheck: m_connecting = m_connected = false; break;
    case JarvoSmartCameraErrorStep::Preview: m_previewing = m_startPreviewing = false; break;
    case JarvoSmartCameraErrorStep::Playback: m_playbacking = m_startPlaybacking = m_timesliceFinished = false; break;
    case JarvoSmartCameraErrorStep::Talk: m_talking = false; break;
    case JarvoSmartCameraErrorStep::Record:
        m_recording = false;
        // A failed recording must not reach the album, so a later stop finds no item to save.
        m_recordItem.reset();
        break;
    default: break;
    }
    NSError error = errorOfStep(step, value);
    // A failed day query does not say its month: every month waiting fails.
    if (step == JarvoSmartCameraErrorStep::RecordDays) {
        m_pending.failPrefix("recordDay:", error);
        return;
    }
    // A failure is an answer too and lowers the count. With others still owed it belongs to an
    // earlier request, so the newest caller goes on waiting.
    if (step == JarvoSmartCameraErrorStep::Mute && m_muteAnswersOwed > 0 && --m_muteAnswersOwed > 0)
        return;
    m_pending.fail(key, error);
}

void JarvoSmartCamera::camera_didFailTimeSliceQuery_forDay(JarvoSmartCameraType& sender,
    std::optional<std::int64_t> code, const std::string& day)
{
    // As with an answer: the caller of an earlier day was answered when the
    // later ask replaced it, and its failure is not the later day's.
    if (day != m_sliceDayAsked)
        return;
    camera_didOccurredErrorAtStep(sender, JarvoSmartCameraErrorStep::TimeSlices, code);
}

void JarvoSmartCamera::camera_resolutionDidChangeWidth_height(JarvoSmartCameraType& sender, std::int64_t width,
    std::int64_t height)
{
    trace("received_first_frame", "track");
    // A new picture size can mean another definition, so the camera is asked; the reply comes
    // through camera_didReceiveDefinitionState().
    sender.getHD();
    m_videoFrameSize = { double(width), double(height) };
}

void JarvoSmartCamera::camera_jv_didReceiveVideoFrame(JarvoSmartCameraType&, const SampleBufferRef& sample,
    const JarvoSmartVideoFrameInfo& info)
{
    // The slice has played once a frame reaches its end; the panels read it.
    if (m_playbacking && m_sliceEnd > 0 && !m_timesliceFinished && std::int64_t(info.timeSeconds) >= m_sliceEnd)
        m_timesliceFinished = true;
    notify([&](JarvoSmartCameraObserver& o) { o.camera_didReceiveVideoFrame(*this, sample, info); });
}

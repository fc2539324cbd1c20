/*
 * Runs one camera through the engine's JVCamera object and reports outcomes to a delegate. Maker
 * builds an instance from a config; setUp chooses modules by P2P type and counts them up, and the
 * destructor counts them down by the same type. Requests such as preview, talk and playback pass
 * m_camera a completion that holds the object weakly, logs the code, then posts either an error
 * step or a success event to the main queue. Frames from the engine go to the renderer first and
 * to the delegate afterwards. m_playbackGeneration and m_playbackStopped sort out late playback
 * callbacks, while m_lock guards the view, the record path and the last resolution.
 */
#include "sdk/camera/kit/p2p/JarvoSmartCameraPpcsImpl.h"

#include <ctime>
#include <filesystem>

#include "foundation/crypto/NSStringJVCrypto.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "foundation/sdk/JVSDKLogUtils.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/camera/framework/JVCameraSDKManager.h"
#include "sdk/camera/framework/JVCameraSdk.h"
#include "sdk/camera/kit/camera/JarvoSmartCameraTrace.h"
#include "sdk/camera/kit/factory/JarvoSmartCameraFactory.h"
#include "sdk/camera/kit/p2p/JVCameraSignalling.h"
#include "sdk/camera/kit/util/JVCameraUtil.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVHomeCacheService.h"

namespace {

// Reported by stopRecord and snapShoot in place of a more exact code. A failed engine stop also
// ends up as this value, so the engine's own number is found only in the log.
constexpr std::int64_t kSaveFailed = -20002;

// Cameras stream 4 (HD) or 2 (SD); callers count every definition above 3
// as HD, so a 5 from a panel must not reach the camera as a refused 5.
int clarityOf(unsigned definition) { return definition > 3 ? 4 : 2; }

// The hooks serve the whole process, not one camera. Through call_once, a second camera created at
// the same moment waits until they are in place, and later ones pass straight on.
void initLogModuleOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        JVCameraSdk::initLogModuleWithApmLogSender(
            [](const std::string& event, const std::string& json) {
                if (event.empty() || json.empty())
                    return;
                // A body that does not parse as JSON does not lose the event: it goes out under
                // its name with a default Value.
                JVCameraSDKManager::sharedInstance().putLogWithEvent(event, Value::fromJSON(json).value_or(Value()));
            },
            [](int level, const std::string& module, const std::string& file, const std::string& function, int line,
                const std::string& message) {
                if (module.empty() || file.empty() || function.empty() || message.empty())
                    return;
                // The engine's lines go to the log files, not the console.
                JVLogger_notification(level, module, file.c_str(), function.c_str(), unsigned(line), message, false);
            },
            [](const std::string& type, const std::string& attribute, const std::string& infos,
                const std::string& trackType, const std::string& identifier) {
                // One empty text out of the five drops the whole event. Texts that are present but
                // do not parse are let through below with default values.
                if (type.empty() || attribute.empty() || infos.empty() || trackType.empty() || identifier.empty())
                    return;
                JVSDKLogUtils::jvsdk_eventWithType_attribute_infos_trackType_identifier(type,
                    Value::fromJSON(attribute).value_or(Value()), Value::fromJSON(infos).value_or(Value()), trackType,
                    Value(identifier));
            });
    });
}

// The framework's steps of a connection join the trace the object opens.
static_assert(std::string_view(JVCameraSdk::kFullLinkEvent) == JV_EVENT_IPC_P2P_FULL_LINK);

} // namespace

void JarvoSmartCameraPpcsImpl::Maker::resetSocket()
{
    JVCameraSdk::resetSockets();
}

// A missing type matches nothing. Because of the unsigned reading, 2 and 4 are accepted and so is
// -1, which turns into the largest 64-bit number.
bool JarvoSmartCameraPpcsImpl::Maker::handleP2PType(const std::optional<std::int64_t>& type) const
{
    // Read as unsigned: every value but 0 and 1 (type 1 is another maker's).
    return type && std::uint64_t(*type) > 1;
}

std::shared_ptr<JarvoSmartCameraType> JarvoSmartCameraPpcsImpl::Maker::createCameraWithConfig(
    const JarvoSmartCameraConfig& config, std::weak_ptr<JarvoSmartCameraDelegate> delegate)
{
    // The log hooks go in before the instance exists, because setUp may start engine modules and
    // their first lines should already find the hooks.
    initLogModuleOnce();
    auto impl = JarvoSmartCameraPpcsImpl::initWithConfig(config);
    impl->setDelegate(std::move(delegate));
    return impl;
}

void JarvoSmartCameraPpcsImpl::registerMaker()
{
    static std::once_flag once;
    std::call_once(once, [] { JarvoSmartCameraFactory::registerCameraMaker(std::make_shared<Maker>()); });
}

// MD5 over password, separator and local key, in that order. setUp gives the digest to the camera
// as its password, so changing the order or the separator changes the credential of every camera.
std::string JarvoSmartCameraPpcsImpl::credentialOf(const std::string& password, const std::string& localKey)
{
    return jv_md5String(password + kPasswordSeparator + localKey);
}

// Joins the two parts with a colon: "abc" and "k1" give "abc:k1". If either is empty the result is
// empty, never half a string. setUp starts the type 2 module with it and connect compares it
// later.
std::string JarvoSmartCameraPpcsImpl::serverStringOf(const Value& p2pConfig)
{
    std::string init = p2pConfig["initStr"].stringValue(), key = p2pConfig["p2pKey"].stringValue();
    return init.empty() || key.empty() ? "" : init + ":" + key;
}

// The "ices" entry as JSON text, or an empty string when the config has none. connect passes it on
// whenever it does not use the server string.
std::string JarvoSmartCameraPpcsImpl::p2pTokenWithConfig(const Value& p2pConfig)
{
    const Value& ices = p2pConfig["ices"];
    return ices.isNil() ? "" : ices.toJSON(true);
}

std::shared_ptr<JarvoSmartCameraPpcsImpl> JarvoSmartCameraPpcsImpl::initWithConfig(const JarvoSmartCameraConfig& config)
{
    // Construction takes two steps because setUp calls shared_from_this(), which works only once a
    // shared_ptr owns the object. Called from the constructor it would throw.
    std::shared_ptr<JarvoSmartCameraPpcsImpl> impl(new JarvoSmartCameraPpcsImpl(config));
    impl->setUp(config);
    return impl;
}

// m_p2pType has to stay as set here: setUp and the destructor both pick their module counter by
// it, and a change in between would count down the wrong one.
JarvoSmartCameraPpcsImpl::JarvoSmartCameraPpcsImpl(const JarvoSmartCameraConfig& config)
    : m_p2pType(config.p2pSpecifiedType)
    , m_devId(config.devId)
    , m_traceId(config.traceId)
{
}

void JarvoSmartCameraPpcsImpl::setUp(const JarvoSmartCameraConfig& config)
{
    auto& manager = JVCameraSDKManager::sharedInstance();
    // Only the part before the first comma is the id: "AB,CD" gives "AB". Without a comma, find
    // returns npos and substr keeps the whole text.
    std::string cameraId = config.p2pId.substr(0, config.p2pId.find(','));
    // Types 2 and 4 each have their own P2P module. Any other type the maker accepts, such as 3,
    // starts none here and only counts the media module below.
    if (m_p2pType == 2) {
        m_serverString = serverStringOf(config.p2pConfig);
        std::string server = m_serverString;
        manager.increasePpcsCountWithInitializeBlock([server] {
            JVCameraSdk::initP2pModuleV1WithServerString(server);
            // The manager remembers the string the module was started with, so that connect can
            // tell whether this camera's string differs from it.
            JVCameraSDKManager::sharedInstance().setServerString(server);
        });
    } else if (m_p2pType == 4) {
        std::string uid = config.uid;
        // The send function is static and gets the device id with each text, so one handler serves
        // all cameras of this type and does not depend on this object's lifetime.
        manager.increaseJarvoCountWithInitializeBlock([uid] {
            JVCameraSdk::initP2pModuleV2WithLocalId(uid, &JVCameraSignalling::send);
        });
        // Type 4 cameras are addressed by device id; the p2pId worked out above is not used for
        // them.
        cameraId = config.devId;
    }
    manager.increaseMediaCountWithInitializeBlock([] { JVCameraSdk::initJvmedia(); });

    std::string productId;
    // A device that is not in the home cache leaves productId empty, and the camera is created all
    // the same.
    if (auto model = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(config.devId))
        productId = model->productId();
    const Value& sub = config.subDic;
    // A camera behind a station is addressed by node id plus the station's DID, with the product
    // id from the same dictionary. cameraId and the cached productId then play no part.
    if (sub.isDictionary() && !sub["subdeviceNodeId"].stringValue().empty())
        m_camera = JVCamera::initWithSubdeviceNodeId(sub["subdeviceNodeId"].stringValue(),
            sub["stationDid"].stringValue(), sub["productId"].stringValue());
    else
        m_camera = JVCamera::initWithDID(cameraId, productId);
    m_camera->setUsername("admin");
    m_camera->setPassword(credentialOf(config.password, config.localKey));
    m_camera->setP2pToken(p2pTokenWithConfig(config.p2pConfig));
    m_camera->setUsesMqttSignalling(m_p2pType == 4);
    // The engine's camera gets only a weak reference. This object owns m_camera, so a strong one
    // back would keep both alive forever.
    m_camera->setDelegate(std::weak_ptr<JVCameraDelegate>(shared_from_this()));

    // The device object carries the camera's protocol-302 messages to us.
    std::weak_ptr<JarvoSmartCameraPpcsImpl> weak = shared_from_this();
    std::string devId = config.devId;
    // The device lookup happens later on the main queue, so m_device is null until then and stays
    // null if no device is found. The weak reference covers a camera released before the block
    // runs.
    DispatchQueue::main()->async([weak, devId] {
        auto self = weak.lock();
        if (!self)
            return;
        self->m_device = JarvoSmartDevice::deviceWithDeviceId(devId);
        if (self->m_device)
            self->m_device->addDelegate(self, JVCameraSignalling::kProtocol);
    });
}

JarvoSmartCameraPpcsImpl::~JarvoSmartCameraPpcsImpl()
{
    if (m_camera) {
        // The delegate is taken away before the disconnect, so that the disconnect cannot call
        // back into an object that is being destroyed.
        m_camera->setDelegate({});
        m_camera->disconnect();
    }
    m_camera.reset();
    auto view = m_videoPlayView;
    auto device = m_device;
    // The last release can happen on any thread, but view work belongs on the main queue. The
    // block holds its own references, so view and device stay alive until it has run, even though
    // this object is gone by then.
    DispatchQueue::main()->async([view, device] {
        if (view) {
            view->removeFromSuperview();
            view->destroy();
        }
        (void)device;
    });
    // Each increase made in setUp is matched here by one decrease. This comes after the camera is
    // disconnected and released, so a module is not shut down while this object still runs a
    // session on it.
    auto& manager = JVCameraSDKManager::sharedInstance();
    if (m_p2pType == 2)
        manager.decreasePpcsCountWithDeinitializeBlock([] { JVCameraSdk::deinitP2pModuleV1(); });
    else if (m_p2pType == 4)
        manager.decreaseJarvoCountWithDeinitializeBlock([] { JVCameraSdk::deinitP2pModuleV2(); });
    manager.decreaseMediaCountWithDeinitializeBlock([] { JVCameraSdk::deinitJvmedia(); });
}

// Always posts, even when already on the main queue, so an event never runs inside the call that
// caused it. The delegate is read on delivery: one replaced or cleared in the meantime is
// respected, and events of a released camera are dropped. Since the main queue is serial, events
// arrive in the order they were posted.
void JarvoSmartCameraPpcsImpl::onMain(std::function<void(JarvoSmartCameraDelegate&, JarvoSmartCameraType&)> event)
{
    std::weak_ptr<JarvoSmartCameraPpcsImpl> weak = weak_from_this();
    DispatchQueue::main()->async([weak, event = std::move(event)] {
        auto self = weak.lock();
        if (!self)
            return;
        if (auto delegate = self->delegate())
            event(*delegate, *self);
    });
}

void JarvoSmartCameraPpcsImpl::dispatchError(JarvoSmartCameraErrorStep step, std::int64_t code)
{
    onMain([step, code](JarvoSmartCameraDelegate& d, JarvoSmartCameraType& s) {
        d.camera_didOccurredErrorAtStep(s, step, code);
    });
}

// Throws nothing; it writes a log event. The completions call it before they look at the code, so
// successes are logged too, with errCode 0. Extra details go under "ext" and only when given.
void JarvoSmartCameraPpcsImpl::throwErrorEventWithFunction_errCode_userInfo(const std::string& function, int code,
    const Value& extra)
{
    Value info = Value::dict({ { "function", function }, { "errCode", Value(std::int64_t(code)) } });
    if (!extra.isNil())
        info.set("ext", extra);
    JVCameraSDKManager::sharedInstance().putLogWithEvent("error", info);
}

// Returns its own reference, taken under the lock, so the caller can use the view after the lock
// is released. It never creates one: until videoView() has been called the result is null, and
// callers must check.
std::shared_ptr<JarvoSmartEAGLView> JarvoSmartCameraPpcsImpl::renderer() const
{
    std::lock_guard guard(m_lock);
    return m_videoPlayView;
}

void JarvoSmartCameraPpcsImpl::destory()
{
    if (!m_camera)
        return;
    // Here the disconnect comes first and the delegate goes afterwards, so status changes raised
    // during the disconnect can still be reported. The camera object and the module counts remain
    // until the destructor.
    m_camera->disconnect();
    m_camera->setDelegate({});
}

// The engine call returns its result directly, so this occupies the calling thread until the
// attempt is over. m_isConnecting is true for just that time.
void JarvoSmartCameraPpcsImpl::connect()
{
    if (!m_camera)
        return;
    m_isConnecting = true;
    m_camera->setMuteFlag(true);
    auto& manager = JVCameraSDKManager::sharedInstance();
    // Only type 2 has a server string to compare. If it differs from the one the module was
    // started with, the connection carries the string itself; otherwise the P2P token goes along.
    bool changed = m_p2pType == 2 && manager.isPpcsServerChanged(m_serverString);
    int result = changed
        ? m_camera->connectWithUserNameServerString(m_camera->username(), m_camera->password(), m_serverString, m_traceId)
        : m_camera->connectWithUserName(m_camera->username(), m_camera->password(), m_camera->p2pToken(), m_traceId);
    manager.putLogWithEvent("connectState", Value::dict({ { "jarvo.connectRetCode", Value(std::int64_t(result)) } }));
    m_isConnecting = false;
    // Only negative codes are failures. A -3 is logged and reported at the Connect step, while 0
    // or 5 both lead to cameraDidConnected.
    if (result < 0) {
        throwErrorEventWithFunction_errCode_userInfo("connect", result);
        dispatchError(JarvoSmartCameraErrorStep::Connect, result);
        return;
    }
    onMain([](JarvoSmartCameraDelegate& d, JarvoSmartCameraType& s) { d.cameraDidConnected(s); });
}

// Makes no engine call: the event is posted straight away, so a caller that waits for the playback
// channel can go on.
void JarvoSmartCameraPpcsImpl::enterPlayback()
{
    onMain([](JarvoSmartCameraDelegate& d, JarvoSmartCameraType& s) { d.cameraDidConnectPlaybackChannel(s); });
}

// Unlike destory(), this leaves the engine's delegate in place, so later status changes and a new
// connect still report here.
void JarvoSmartCameraPpcsImpl::disConnect()
{
    if (m_camera)
        m_camera->disconnect();
}

void JarvoSmartCameraPpcsImpl::startPreviewWithDefinition(unsigned definition)
{
    // The next frame drawn counts as the first picture again and triggers
    // camera_didReceiveFirstFrame.
    m_isGetFirstFrame = false;
    // Set before the engine answers. A stopPreview that comes while the preview is still starting
    // finds isLiving() false and relies on this flag to send the stop anyway.
    m_previewAsked = true;
    std::weak_ptr<JarvoSmartCameraPpcsImpl> weak = weak_from_this();
    m_camera->startPreviewWithClarityMode(clarityOf(definition), [weak](int code) {
        auto self = weak.lock();
        if (!self)
            return;
        self->throwErrorEventWithFunction_errCode_userInfo("preview", code);
        if (code != 0) {
            self->dispatchError(JarvoSmartCameraErrorStep::Preview, code);
            return;
        }
        self->onMain([](JarvoSmartCameraDelegate& d, JarvoSmartCameraType& s) { d.cameraDidBeginPreview(s); });
    });
}

void JarvoSmartCameraPpcsImpl::stopPreview()
{
    if (m_camera->isTalking())
        m_camera->stopAudioTalk();
    // Reads and clears the request in one step. If the preview is neither running nor asked for,
    // the engine is left alone but the stop event still goes out, so a caller waiting for it is
    // not left hanging.
    bool asked = m_previewAsked.exchange(false);
    if (!m_camera->isLiving() && !asked) {
        onMain([](JarvoSmartCameraDelegate& d, JarvoSmartCameraType& s) { d.cameraDidStopPreview(s); });
        return;
    }
    std::weak_ptr<JarvoSmartCameraPpcsImpl> weak = weak_from_this();
    m_camera->stopPreview([weak] {
        if (auto self = weak.lock())
            self->onMain([](JarvoSmartCameraDelegate& d, JarvoSmartCameraType& s) { d.cameraDidStopPreview(s); });
    });
    // Preview and playback draw into the same view. Pausing it while a playback runs would freeze
    // the playback's picture.
    if (!m_camera->isPlaybacking())
        if (auto view = renderer())
            DispatchQueue::main()->async([view] { view->setPaused(true); });
}

// Creates the view on the first call and returns the same one after that; the lock keeps two first
// callers from making two. The width is the screen's shorter side, so orientation does not matter:
// a 390 by 844 screen gives 390 by 219.375.
std::shared_ptr<UIView> JarvoSmartCameraPpcsImpl::videoView()
{
    std::lock_guard guard(m_lock);
    if (!m_videoPlayView) {
        auto bounds = UIScreen::mainScreen()->bounds();
        double w = std::min(bounds.size.width, bounds.size.height);
        m_videoPlayView = JarvoSmartEAGLView::viewWithFrame({ 0, 0, w, w * 9 / 16 });
    }
    return m_videoPlayView;
}

void JarvoSmartCameraPpcsImpl::enableMute_forPlayMode(bool mute, unsigned playMode)
{
    // Takes the requested state at once, before the camera has answered; the completion then
    // corrects it.
    m_muted = mute;
    std::weak_ptr<JarvoSmartCameraPpcsImpl> weak = weak_from_this();
    m_camera->setMute(mute, [weak, mute, playMode](int code) {
        auto self = weak.lock();
        if (!self)
            return;
        // The camera's own state wins, also after a failure, so a refused mute does not leave
        // m_muted at the requested value.
        self->m_muted = self->m_camera->mute();
        self->throwErrorEventWithFunction_errCode_userInfo("mute", code, Value::dict({ { "isMuted", mute } }));
        if (code != 0) {
            self->dispatchError(JarvoSmartCameraErrorStep::Mute, code);
            return;
        }
        self->onMain([mute, playMode](JarvoSmartCameraDelegate& d, JarvoSmartCameraType& s) {
            d.camera_didReceiveMuteState_playMode(s, mute, playMode);
        });
    });
}

void JarvoSmartCameraPpcsImpl::startTalk()
{
    std::weak_ptr<JarvoSmartCameraPpcsImpl> weak = weak_from_this();
    m_camera->startAudioTalk([weak](int code) {
        auto self = weak.lock();
        if (!self)
            return;
        self->throwErrorEventWithFunction_errCode_userInfo("talk", code);
        if (code != 0) {
            self->dispatchError(JarvoSmartCameraErrorStep::Talk, code);
            return;
        }
        self->onMain([](JarvoSmartCameraDelegate& d, JarvoSmartCameraType& s) { d.cameraDidBeginTalk(s); });
    });
}

// The engine call takes no completion here, so the stop event is posted right after it and carries
// no result.
void JarvoSmartCameraPpcsImpl::stopTalk()
{
    m_camera->stopAudioTalk();
    onMain([](JarvoSmartCameraDelegate& d, JarvoSmartCameraType& s) { d.cameraDidStopTalk(s); });
}

void JarvoSmartCameraPpcsImpl::startRecord()
{
    // The engine wants folder and file name apart: "/a/b.mp4" is passed as "/a" and "b.mp4". The
    // full path is kept for stopRecord, which needs it to copy the file into the photo library and
    // to delete it.
    std::filesystem::path path = JVCameraUtil::newRecordCachePath();
    {
        std::lock_guard guard(m_lock);
        m_recordVideoPath = path.string();
    }
    int started = m_camera->startRecordWithFolderPath(path.parent_path().string(), path.filename().string());
    if (started != 0) {
        throwErrorEventWithFunction_errCode_userInfo("record", started);
        dispatchError(JarvoSmartCameraErrorStep::Record, started);
        return;
    }
    onMain([](JarvoSmartCameraDelegate& d, JarvoSmartCameraType& s) { d.cameraDidStartRecord(s); });
}

void JarvoSmartCameraPpcsImpl::startRecordWithFilePath(const std::string& path)
{
    // The caller owns that file: it is not copied into the photo library.
    std::filesystem::path p(path);
    {
        std::lock_guard guard(m_lock);
        // An empty path is the mark stopRecord reads: together with result 0 it means the
        // recording went into the caller's own file, and the photo library step is skipped.
        m_recordVideoPath.clear();
    }
    m_camera->startRecordWithFolderPath(p.parent_path().string(), p.filename().string());
}

void JarvoSmartCameraPpcsImpl::stopRecord()
{
    int result = m_camera->stopRecord();
    std::string path;
    {
        std::lock_guard guard(m_lock);
        // Takes the path and clears it in one step under the lock, so two stops cannot both save
        // the same file.
        path = std::exchange(m_recordVideoPath, {});
    }
    if (result == 0 && path.empty()) {
        // A recording into the caller's own file.
        if (auto d = delegate())
            d->cameraDidStopRecord(*this);
        return;
    }
    // The library copy is tried only if the engine stopped without error. The cached file is
    // removed at the end of this method, so the copy must not need it after this call returns.
    bool saved = result == 0 && JVCameraUtil::saveVideoToPhotoLibrary(path);
    throwErrorEventWithFunction_errCode_userInfo("record", result);
    if (saved) {
        // The delegate is called directly here, on the thread that called stopRecord. The failure
        // branch goes through the main queue instead.
        if (auto d = delegate())
            d->cameraDidStopRecord(*this);
    } else {
        dispatchError(JarvoSmartCameraErrorStep::Record, kSaveFailed);
    }
    JVLOG(1, "OtherModule", "record: %d", result);
    // Only this recording's file: another camera's or a cloud player's may
    // still be running in the same folder.
    JVCameraUtil::removeRecordCacheFile(path);
}

// The picture is returned even if the photo library refused it, so a non-null result does not mean
// it was saved; the delegate event tells that. Without a view or a picture the result is null and
// the Snapshot error is posted.
UIImagePtr JarvoSmartCameraPpcsImpl::snapShoot()
{
    auto view = renderer();
    UIImagePtr image = view ? view->screenshot() : nullptr;
    if (!image || !JVCameraUtil::saveImageToPhotoLibrary(image)) {
        dispatchError(JarvoSmartCameraErrorStep::Snapshot, kSaveFailed);
        return image;
    }
    onMain([](JarvoSmartCameraDelegate& d, JarvoSmartCameraType& s) { d.cameraSnapShootSuccess(s); });
    return image;
}

// Failure comes back as an optional holding a null picture, so callers must test the inner
// pointer, not just the optional. `why` is filled when writing a file or encoding the thumbnail
// fails; with no view or no picture it is left as it was.
std::optional<UIImagePtr> JarvoSmartCameraPpcsImpl::snapShootSavedAtPath_thumbnilPath(const std::string& path,
    const std::string& thumbnailPath, std::optional<NSError>* why)
{
    auto view = renderer();
    UIImagePtr image = view ? view->screenshot() : nullptr;
    if (!image)
        return UIImagePtr {};
    auto png = image->pngData();
    if (!png)
        return UIImagePtr {};
    if (auto written = NSFileManager::writeAtomically(path, *png); !written) {
        if (why)
            *why = written.error();
        return UIImagePtr {};
    }
    // An empty thumbnail path means none is wanted, and the picture alone is a success.
    if (!thumbnailPath.empty()) {
        auto jpeg = image->jpegData(0.05);
        // An encoding error and a write error end in the same Status, so the single branch below
        // cleans up after both.
        Status written = jpeg ? NSFileManager::writeAtomically(thumbnailPath, *jpeg) : Status(std::unexpected(jpeg.error()));
        if (!written) {
            // A picture without its thumbnail is in no album: it would only
            // take space.
            (void)NSFileManager::defaultManager()->removeItemAtPath(path);
            if (why)
                *why = written.error();
            return UIImagePtr {};
        }
    }
    return image;
}

// Answers through the delegate, with the requested value rather than one read back from the
// camera. setDefinition makes the same engine call but answers through callbacks.
void JarvoSmartCameraPpcsImpl::enableHD(bool hd)
{
    std::weak_ptr<JarvoSmartCameraPpcsImpl> weak = weak_from_this();
    m_camera->setVideoClarity(hd ? 4 : 2, [weak, hd](int, int code) {
        auto self = weak.lock();
        if (!self)
            return;
        self->throwErrorEventWithFunction_errCode_userInfo("setHD", code);
        if (code != 0) {
            self->dispatchError(JarvoSmartCameraErrorStep::SetDefinition, code);
            return;
        }
        self->onMain([hd](JarvoSmartCameraDelegate& d, JarvoSmartCameraType& s) { d.camera_didSetDefinition(s, hd); });
    });
}

void JarvoSmartCameraPpcsImpl::getHD()
{
    std::weak_ptr<JarvoSmartCameraPpcsImpl> weak = weak_from_this();
    m_camera->getVideoClarity([weak](int clarity, int, int code) {
        auto self = weak.lock();
        if (!self)
            return;
        self->throwErrorEventWithFunction_errCode_userInfo("getHD", code);
        if (code != 0) {
            self->dispatchError(JarvoSmartCameraErrorStep::GetDefinition, code);
            return;
        }
        // Clarity 1 and 2 are reported as not HD; every other value, such as 4, counts as HD.
        bool hd = clarity != 1 && clarity != 2;
        self->onMain([hd](JarvoSmartCameraDelegate& d, JarvoSmartCameraType& s) { d.camera_didReceiveDefinitionState(s, hd); });
    });
}

// Passes the camera's clarity on as it is, without reducing it to HD or SD as getHD does. Either
// callback may be empty. If the camera object is released before the engine answers, neither is
// called.
void JarvoSmartCameraPpcsImpl::getDefinition(std::function<void(unsigned definition)> success,
    std::function<void(const NSError&)> failure)
{
    std::weak_ptr<JarvoSmartCameraPpcsImpl> weak = weak_from_this();
    m_camera->getVideoClarity([weak, success, failure](int clarity, int, int code) {
        auto self = weak.lock();
        if (!self)
            return;
        self->throwErrorEventWithFunction_errCode_userInfo("getHD", code);
        // The block captures the callbacks but not the object, so once it is queued the caller
        // gets an answer even if the camera goes away.
        DispatchQueue::main()->async([success, failure, clarity, code] {
            if (code != 0) {
                if (failure)
                    failure(NSError::errorWithDomain(JarvoSmartCameraErrorDomain, code, jv_localized("ipc_errmsg_definition_get_failed")));
            } else if (success) {
                success(unsigned(clarity));
            }
        });
    });
}

// The definition is first reduced by clarityOf: 5 is sent as 4, and 3 as 2. The callbacks run
// inside the engine's completion, not on the main queue as in getDefinition, so a callback that
// touches views has to switch queues itself.
void JarvoSmartCameraPpcsImpl::setDefinition(unsigned definition, std::function<void()> success,
    std::function<void(const NSError&)> failure)
{
    std::weak_ptr<JarvoSmartCameraPpcsImpl> weak = weak_from_this();
    m_camera->setVideoClarity(clarityOf(definition), [weak, success, failure](int, int code) {
        auto self = weak.lock();
        if (!self)
            return;
        self->throwErrorEventWithFunction_errCode_userInfo("setHD", code);
        if (code != 0) {
            if (failure)
                failure(NSError::errorWithDomain(JarvoSmartCameraErrorDomain, code, jv_localized("ipc_errmsg_definition_set_failed")));
            return;
        }
        if (success)
            success();
    });
}

void JarvoSmartCameraPpcsImpl::setOutLineEnable(bool on)
{
    m_camera->enableIVA(on);
}

// -10 is this class's own answer when there is no camera; any other result comes from the engine.
// sendAudioDataWithPCM_length_sampleRate does the same.
int JarvoSmartCameraPpcsImpl::enableAudioProcess(bool enable)
{
    return m_camera ? m_camera->enableAudioProcess(enable) : -10;
}

int JarvoSmartCameraPpcsImpl::sendAudioDataWithPCM_length_sampleRate(const std::uint8_t* pcm, int length,
    int sampleRate)
{
    return m_camera ? m_camera->sendAudioDataWithPCM(pcm, length, sampleRate) : -10;
}

void JarvoSmartCameraPpcsImpl::queryRecordDaysWithYear_month(unsigned year, unsigned month)
{
    char text[16];
    // The month is padded to two digits: 2024 and 3 give "202403". The same text goes back to the
    // delegate, which can match the answer to the month it asked for.
    std::snprintf(text, sizeof text, "%u%02u", year, month);
    std::string monthText = text;
    std::weak_ptr<JarvoSmartCameraPpcsImpl> weak = weak_from_this();
    m_camera->getSDRecordDaysWithMonth(monthText, [weak, monthText](std::uint32_t mask, int code) {
        auto self = weak.lock();
        if (!self)
            return;
        self->throwErrorEventWithFunction_errCode_userInfo("SDRecordDays", code, Value::dict({ { "data", monthText } }));
        if (code != 0) {
            self->dispatchError(JarvoSmartCameraErrorStep::RecordDays, code);
            return;
        }
        std::vector<int> days = recordDaysOfMask(mask);
        self->onMain([monthText, days](JarvoSmartCameraDelegate& d, JarvoSmartCameraType& s) {
            d.camera_didReceiveRecordDayQueryData(s, monthText, days);
        });
    });
}

// Bit n stands for the number n, with no shift by one: mask 0x80000002 gives 1 and 31, in rising
// order, and 0 gives an empty list. The shifted one is unsigned so that bit 31 is well defined.
std::vector<int> JarvoSmartCameraPpcsImpl::recordDaysOfMask(std::uint32_t mask)
{
    std::vector<int> days;
    for (int n = 0; n < 32; ++n)
        if (mask & (std::uint32_t(1) << n))
            days.push_back(n);
    return days;
}

void JarvoSmartCameraPpcsImpl::queryRecordTimeSliceWithYear_month_day(unsigned year, unsigned month, unsigned day)
{
    std::string dayText = JarvoSmartCameraDayText(year, month, day);
    std::weak_ptr<JarvoSmartCameraPpcsImpl> weak = weak_from_this();
    m_camera->getSDRecordFragmentsWithDay(dayText,
        [weak, dayText](const std::vector<JVCamera::RecordFragment>& fragments, int code) {
            auto self = weak.lock();
            if (!self)
                return;
            self->throwErrorEventWithFunction_errCode_userInfo("SDRecordFragment", code,
                Value::dict({ { "date", dayText } }));
            if (code != 0) {
                // This failure does not use dispatchError: it has its own delegate method that
                // names the day, so a caller with several queries open knows which one failed.
                self->onMain([code = std::int64_t(code), dayText](JarvoSmartCameraDelegate& d, JarvoSmartCameraType& s) {
                    d.camera_didFailTimeSliceQuery_forDay(s, code, dayText);
                });
                return;
            }
            // A day without recordings is not an error: the array stays empty and is delivered
            // like any other.
            Value slices = Value::array({});
            for (const auto& f : fragments)
                slices.append(JVCameraUtil::timeSlice(f.startTime, f.endTime));
            self->onMain([slices, dayText](JarvoSmartCameraDelegate& d, JarvoSmartCameraType& s) {
                d.camera_didReceiveTimeSliceQueryData_forDay(s, slices, dayText);
            });
        });
}

// The play position comes first here, while the engine takes start, stop, play. Keep the order in
// mind when touching the call, since all three have the same type and a swap would compile.
void JarvoSmartCameraPpcsImpl::startPlayback_startTime_stopTime(std::int64_t play, std::int64_t start, std::int64_t stop)
{
    std::weak_ptr<JarvoSmartCameraPpcsImpl> weak = weak_from_this();
    // Counted up before the engine call, so an end callback from the playback before is already
    // out of date. If playback 1 is replaced by 2, its end arrives with generation 1, finds 2, and
    // leaves flags and view alone.
    std::uint64_t generation = ++m_playbackGeneration;
    // Must be cleared before frames arrive, because the frame callback drops playback frames as
    // long as it is set.
    m_playbackStopped = false;
    m_camera->startPlayBackWithStartTime(
        start, stop, play,
        [weak, play, start, stop](int code) {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_isGetFirstFrame = false;
            self->throwErrorEventWithFunction_errCode_userInfo("startPlayBack", code,
                Value::dict({ { "startTime", Value(start) }, { "stopTime", Value(stop) }, { "playTIme", Value(play) } }));
            if (code != 0) {
                self->dispatchError(JarvoSmartCameraErrorStep::Playback, code);
                return;
            }
            self->m_isPaused = false;
            self->onMain([](JarvoSmartCameraDelegate& d, JarvoSmartCameraType& s) { d.cameraDidBeginPlayback(s); });
        },
        [weak, generation](int status) {
            auto self = weak.lock();
            if (!self)
                return;
            // A playback another one has replaced ends late, often after the
            // new one's first frame: its pause would freeze the new picture.
            if (generation == self->m_playbackGeneration) {
                self->m_camera->setIsPlaybacking(false);
                self->m_isPaused = false;
                auto view = self->renderer();
                bool live = self->m_camera->isLiving();
                // The generation is checked again on the main queue, as a new playback may have
                // started since the check above. With live preview running the view is cleared but
                // not paused, so the next live frame can show.
                DispatchQueue::main()->async([weak, view, live, generation] {
                    auto self = weak.lock();
                    if (!view || !self || generation != self->m_playbackGeneration)
                        return;
                    if (!live)
                        view->setPaused(true);
                    view->jarvo_clear();
                });
            }
            // Outside the generation check on purpose of order: the delegate hears of every end,
            // including that of a playback already replaced.
            self->onMain([status](JarvoSmartCameraDelegate& d, JarvoSmartCameraType& s) {
                d.camera_playbackDidFinishedWithStatus(s, status);
            });
        });
}

void JarvoSmartCameraPpcsImpl::pausePlayback()
{
    std::weak_ptr<JarvoSmartCameraPpcsImpl> weak = weak_from_this();
    m_camera->pausePlayBackWithResponse([weak](int code) {
        auto self = weak.lock();
        if (!self)
            return;
        self->throwErrorEventWithFunction_errCode_userInfo("pausePlayback", code);
        if (code != 0) {
            self->dispatchError(JarvoSmartCameraErrorStep::PausePlayback, code);
            return;
        }
        // Changes only once the camera has confirmed, so a refused pause leaves the old state.
        // resumePlayback treats the flag the same way.
        self->m_isPaused = true;
        self->onMain([](JarvoSmartCameraDelegate& d, JarvoSmartCameraType& s) { d.cameraDidPausePlayback(s); });
    });
}

void JarvoSmartCameraPpcsImpl::resumePlayback()
{
    std::weak_ptr<JarvoSmartCameraPpcsImpl> weak = weak_from_this();
    m_camera->resumePlayBackWithResponse([weak](int code) {
        auto self = weak.lock();
        if (!self)
            return;
        self->throwErrorEventWithFunction_errCode_userInfo("resumePlayback", code);
        if (code != 0) {
            self->dispatchError(JarvoSmartCameraErrorStep::ResumePlayback, code);
            return;
        }
        self->m_isPaused = false;
        self->onMain([](JarvoSmartCameraDelegate& d, JarvoSmartCameraType& s) { d.cameraDidResumePlayback(s); });
    });
}

void JarvoSmartCameraPpcsImpl::stopPlayback()
{
    // Set before the engine is asked: frames still on their way are dropped from here on, without
    // waiting for the stop to be confirmed.
    m_playbackStopped = true;
    std::weak_ptr<JarvoSmartCameraPpcsImpl> weak = weak_from_this();
    m_camera->stopPlayBackWithResponse([weak] {
        if (auto self = weak.lock())
            self->onMain([](JarvoSmartCameraDelegate& d, JarvoSmartCameraType& s) { d.cameraDidStopPlayback(s); });
    });
    clearStoppedPlaybackOnMain();
}

// Pauses and empties the view unless something else has taken it over by the time the block runs.
// A playback started in between clears the stopped flag and raises the generation, and a live
// preview needs the view, so each of these cancels the clear. stopPlayback and the frame callback
// both use it.
void JarvoSmartCameraPpcsImpl::clearStoppedPlaybackOnMain()
{
    std::weak_ptr<JarvoSmartCameraPpcsImpl> weak = weak_from_this();
    std::uint64_t generation = m_playbackGeneration;
    DispatchQueue::main()->async([weak, generation] {
        auto self = weak.lock();
        if (!self || !self->m_playbackStopped || generation != self->m_playbackGeneration || self->m_camera->isLiving())
            return;
        if (auto view = self->renderer()) {
            view->setPaused(true);
            view->jarvo_clear();
        }
    });
}

void JarvoSmartCameraPpcsImpl::device_didVideoFrameRecvedWithSampleBuffer(JVCamera&, const SampleBufferRef& sample,
    const tagJarvoVideoFrameInfo* info)
{
    // A playback frame that arrives after the stop is ignored entirely, so it cannot change the
    // resolution either. Live frames and frames without info go on.
    if (info && info->playback && m_playbackStopped)
        return;
    if (info) {
        m_viewWidth = info->width;
        m_viewHeight = info->height;
        std::string resolution = std::to_string(info->width) + "x" + std::to_string(info->height);
        bool changed = false;
        {
            std::lock_guard guard(m_lock);
            // Comparison and replacement happen under one lock, so a change is reported once: two
            // frames of 1920x1080 in a row give a single event. The event itself is posted after
            // the lock is released.
            if (resolution != m_resolution) {
                m_resolution = resolution;
                changed = true;
            }
        }
        if (changed) {
            std::int64_t w = info->width, h = info->height;
            onMain([w, h](JarvoSmartCameraDelegate& d, JarvoSmartCameraType& s) {
                d.camera_resolutionDidChangeWidth_height(s, w, h);
            });
        }
    }
    // Info without a sample still updates the size above; there is just nothing to draw or pass
    // on.
    if (!sample)
        return;
    // The picture first, then the word of it: whoever hears of a frame on
    // the main queue (a snapshot tapped as the picture appears) finds it in
    // the renderer, however late this thread runs on.
    // One reading for the frame: a flip while it is handled must not give a
    // first-frame step to a frame that was not drawn, nor take one away.
    const bool autoRender = m_autoRender.load();
    // With automatic rendering off the view stays null and nothing is drawn, but the delegate
    // still receives the frame below and can draw it itself.
    auto view = autoRender ? renderer() : nullptr;
    if (view && sample->imageBuffer()) {
        view->displayPixelBuffer(sample->imageBuffer());
        // Stopped while this frame went in: the stop's clear may have run
        // before it, so one more goes after it.
        if (info && info->playback && m_playbackStopped) {
            clearStoppedPlaybackOnMain();
            return;
        }
    }
    if (info) {
        // The fields are copied because the block runs after this callback has returned, when the
        // info pointer may no longer be valid. The sample is kept by its own reference.
        JarvoSmartVideoFrameInfo frameInfo { info->width, info->height, info->keyFrame, info->timeSeconds,
            info->timeMs, info->frameNumber };
        onMain([sample, frameInfo](JarvoSmartCameraDelegate& d, JarvoSmartCameraType& s) {
            d.camera_jv_didReceiveVideoFrame(s, sample, frameInfo);
        });
    }
    if (!autoRender)
        return;
    std::weak_ptr<JarvoSmartCameraPpcsImpl> weak = weak_from_this();
    const bool playbackFrame = info && info->playback;
    // Frames may queue several of these blocks before the first one runs; the exchange lets a
    // single one through until the flag is reset. It stands last in the condition so that a frame
    // of a stopped playback does not use up the first-picture step.
    DispatchQueue::main()->async([weak, playbackFrame] {
        auto self = weak.lock();
        // A stopped card's frame is no first picture: its clear has run or comes.
        if (!self || (playbackFrame && self->m_playbackStopped) || self->m_isGetFirstFrame.exchange(true))
            return;
        auto view = self->renderer();
        // A view paused by an earlier stop has to run again before the screenshot is taken and the
        // delegate is told. With no view the delegate still hears of the first frame, with a null
        // picture.
        if (view)
            view->setPaused(false);
        UIImagePtr first = view ? view->screenshot() : nullptr;
        if (auto d = self->delegate())
            d->camera_didReceiveFirstFrame(*self, first);
    });
}

void JarvoSmartCameraPpcsImpl::device_didSessionStatusChangedWithStatus(JVCamera&, int status)
{
    // Status 0 is not reported. Every other value leads to the same disconnected event, and the
    // value itself is not passed on.
    if (status != 0)
        onMain([](JarvoSmartCameraDelegate& d, JarvoSmartCameraType& s) { d.cameraDisconnected(s); });
}

void JarvoSmartCameraPpcsImpl::device_didAudioRecordDataReceiveWithPCM(JVCamera&, const std::uint8_t* pcm, int length,
    int sampleRate)
{
    // Calls the delegate in place, on the thread the audio arrives on, because the raw pointer is
    // handed over without a copy. A delegate that needs the samples later should copy them before
    // returning.
    if (auto d = delegate())
        d->camera_jv_didRecieveAudioRecordDataWithPCM(*this, pcm, length, sampleRate);
}

void JarvoSmartCameraPpcsImpl::device_didReceiveCustomMessage(JarvoSmartDevice&, const JarvoSmartMQTTMessageModel& message)
{
    // Messages of other protocols are ignored. receive() is static and gets only the data, so the
    // answer goes to the framework as a whole and not to this object's m_camera.
    if (message.protocol == JVCameraSignalling::kProtocol)
        JVCameraSignalling::receive(message.data);
}

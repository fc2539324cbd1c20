/*
 * Binds the script methods of the laser-map module and carries the robot's notices back to the
 * panel. Calls that name a device compare it with the panel's own before they reach the kit, and
 * the kit's answers go to the script's success or failure callback. One sweeper object serves
 * credentials, files and history; the voice-pack object is made on demand. Both report through
 * listeners that hold the module weakly. The listeners are attached during calls and not in the
 * constructor, since they need a shared pointer to the module.
 */
#include "features/sweeper/laser/JVRCTLaserManager.h"

#include <array>

#include "features/sweeper/util/JVRCTSweeperMapStateManager.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Hex.h"
#include "platform/script/ScriptBridge.h"
#include "sdk/base/api/JVApiEnvironment.h"
#include "sdk/sweeper/JVSweeperBase64.h"
#include "sdk/sweeper/JVSweeperLZ4.h"

JV_REGISTER_SCRIPT_MODULE(JVRCTLaserManager)

namespace {

// The facade's delegate; holds the module weakly.
class LaserNoticeListener : public JarvoSmartSweeperDelegate {
public:
    // The module owns this listener through m_listener, so a strong pointer back would keep both
    // alive for good. A notice that comes after the module is gone is dropped.
    explicit LaserNoticeListener(std::weak_ptr<JVRCTLaserManager> module) : m_module(std::move(module)) { }
    bool respondsTo_sweeper_didReciveDataWithDevId_message() const override { return true; }
    void sweeper_didReciveDataWithDevId_message(JarvoSmartSweeper&, const std::string& devId, const Value& message) override
    {
        if (auto module = m_module.lock())
            module->noticeReceived(devId, message);
    }

private:
    std::weak_ptr<JVRCTLaserManager> m_module;
};

// The robot's reports of a voice pack's load, as the panel's event.
class VoicePackListener : public JarvoSmartFileDownloadDelegate {
public:
    // Weak for the same reason as in LaserNoticeListener: the module owns this object through
    // m_packListener.
    explicit VoicePackListener(std::weak_ptr<JVRCTLaserManager> module) : m_module(std::move(module)) { }
    bool respondsTo_fileDownloadUpgrade_type_status() const override { return true; }
    void fileDownloadUpgrade_type_status(JarvoSmartFileDownload&, const std::string&, std::int64_t status) override
    {
        // A state of 1 comes with its progress, told below.
        if (status == 1)
            return;
        if (auto module = m_module.lock())
            module->sendEvent_(JVRCTLaserManager::kVoiceEvent, Value::dict({ { "status", status } }));
    }
    bool respondsTo_fileDownloadUpgrade_type_progress() const override { return true; }
    void fileDownloadUpgrade_type_progress(JarvoSmartFileDownload&, const std::string&, std::int64_t progress) override
    {
        // The status is fixed at 1 so that progress and state reach the panel as one kind of
        // event: 40 percent arrives as {"status": 1, "progress": 40}.
        if (auto module = m_module.lock())
            module->sendEvent_(JVRCTLaserManager::kVoiceEvent, Value::dict({ { "status", 1 }, { "progress", progress } }));
    }

private:
    std::weak_ptr<JVRCTLaserManager> m_module;
};

NSError laserError(const std::string& message = {}) { return JVRCTBridgeModule::error(message); }

} // namespace

// Each name in this list has its handler bound below with implement; a new method needs both
// entries. Answers that come later capture only the script's callbacks, or the module weakly, so
// they do not depend on the module still being there.
JVRCTLaserManager::JVRCTLaserManager()
    : JVRCTBridgeModule({ "updateCloudConfig", "getCloudFileUrl", "getSweeperCurrentPath",
          "startConnectSweeperDataChannel", "stopConnectSweeperDataChannel", "setLaserMapState", "refreshStateView",
          "addLaserMapRectWithType", "getLaserMapPoints", "laserDecompressLZ4", "laserDecompressLZ4Bytes",
          "getSweeperHistoryData", "getSweeperHistoryDataWithTime", "getVoicePacks", "downloadVoicePack",
          "getVoicePackState" })
    , m_sweeper(JarvoSmartSweeper::create())
{
    implement("updateCloudConfig", [this](const ScriptCall& call) {
        // Notices start with the first call that needs the robot. Listening stays on even if the
        // device check below refuses this call.
        listen();
        std::string devId = call[0].stringValue();
        auto success = call.callback(1), failure = call.callback(2);
        // The test for an empty id is needed as well: without a panel context panelDevId gives "",
        // which an empty argument would otherwise match.
        if (devId.empty() || devId != panelDevId())
            return (void)failure(laserError("device not of this panel"));
        auto weak = std::weak_ptr<JVRCTLaserManager>(std::dynamic_pointer_cast<JVRCTLaserManager>(shared_from_this()));
        m_sweeper->initCloudConfigWithDevId(devId, [weak, success, failure](std::optional<std::string> bucket,
                                                       std::optional<NSError> error) {
            if (error)
                return (void)failure(*error);
            // The store is opened to the script before success is called, so its callback can
            // fetch at once. If the module is gone this step is skipped, but the script still gets
            // its answer.
            if (auto self = weak.lock())
                self->allowStoreFetches();
            // A missing bucket is no failure; the script gets null for it.
            success({ bucket ? Value(*bucket) : Value::null() });
        });
    });
    implement("getCloudFileUrl", [this](const ScriptCall& call) {
        auto success = call.callback(2), failure = call.callback(3);
        auto url = m_sweeper->getCloudFileUrlWithBucket(call[0].stringValue(), call[1].stringValue());
        // No address and an empty one are both failures, told without a message.
        if (!url || url->empty())
            return (void)failure(laserError());
        // An address that already starts with "http" passes unchanged; any other is taken to lack
        // its scheme and gets the https one.
        success({ url->starts_with("http") ? *url : "https://" + *url });
    });
    implement("getSweeperCurrentPath", [this](const ScriptCall& call) {
        listen();
        std::string devId = call[0].stringValue();
        auto success = call.callback(1), failure = call.callback(2);
        if (devId.empty() || devId != panelDevId())
            return (void)failure(laserError("device not of this panel"));
        m_sweeper->getSweeperCurrentPathWithDevId(devId, [success, failure](std::optional<std::string> map,
                                                             std::optional<std::string> route, std::optional<NSError> error) {
            if (error)
                return (void)failure(*error);
            // A missing map or route becomes "", so the panel finds both keys in every successful
            // answer.
            success({ Value::dict({ { "mapPath", map.value_or("") }, { "routePath", route.value_or("") } }) });
        });
    });
    implement("startConnectSweeperDataChannel", [](const ScriptCall&) {});
    implement("stopConnectSweeperDataChannel", [](const ScriptCall&) {});
    implement("setLaserMapState", [](const ScriptCall& call) {
        // A negative number would wrap to a huge one in the unsigned cast, so -1 is taken as 0.
        JVRCTSweeperMapStateManager::setSweeperMapState(std::uint64_t(std::max<std::int64_t>(0, call[0].intValue())));
        // The callback is optional here, unlike in most of the other methods; it is called with no
        // arguments.
        if (auto done = call.callback(1))
            done(Value::Array {});
    });
    implement("refreshStateView", [](const ScriptCall&) { JVRCTSweeperMapStateManager::refreshSweeperStateView(); });
    implement("addLaserMapRectWithType", [](const ScriptCall& call) {
        // Negative numbers are raised to 0 before the cast, as in setLaserMapState.
        JVRCTSweeperMapStateManager::setSweeperMapRectType(std::uint64_t(std::max<std::int64_t>(0, call[0].intValue())));
    });
    implement("getLaserMapPoints", [](const ScriptCall& call) {
        auto done = call.callback(0);
        auto view = JVRCTSweeperMapStateManager::getContentView();
        // With no map view registered, the answer keeps the usual shape with type 0 and an empty
        // list, so the panel needs no special case.
        done({ view ? view->userInfo() : Value::dict({ { "type", 0 }, { "data", Value::array({}) } }) });
    });
    // The robot's cleaning runs, newest first: all of them, or those
    // stored between two times (seconds since 1970).
    implement("getSweeperHistoryData", [this](const ScriptCall& call) {
        // Arguments 0 to 2 are the device, limit and offset, read in historyCall; without a time
        // range the callbacks follow directly.
        historyCall(call, call.callback(3), call.callback(4), std::nullopt);
    });
    implement("getSweeperHistoryDataWithTime", [this](const ScriptCall& call) {
        // The start and end times take places 3 and 4, which moves the callbacks to 5 and 6.
        historyCall(call, call.callback(5), call.callback(6), std::pair { call[3].intValue(), call[4].intValue() });
    });
    // The voice packs offered for the robot, and the order to load one.
    implement("getVoicePacks", [this](const ScriptCall& call) {
        auto success = call.callback(1), failure = call.callback(2);
        // Asking for the list also attaches the listener, so from here on the robot's load reports
        // reach the panel.
        auto packs = voicePacks(call[0].stringValue());
        if (!packs)
            return (void)failure(laserError("device not of this panel"));
        packs->getFileDownloadInfoWithSuccess(
            [success](std::vector<JarvoSmartFileDownloadModel> list) {
                Value out = Value::array({});
                for (const auto& pack : list)
                    out.append(Value::dict({ { "id", pack.fileId }, { "name", pack.name }, { "desc", pack.desc } }));
                success({ out });
            },
            [failure](const NSError& error) { failure(error); });
    });
    implement("downloadVoicePack", [this](const ScriptCall& call) {
        auto success = call.callback(2), failure = call.callback(3);
        auto packs = voicePacks(call[0].stringValue());
        if (!packs)
            return (void)failure(laserError("device not of this panel"));
        // Success answers the order alone. How the load goes is told separately by kVoiceEvent,
        // through the listener that voicePacks attached.
        packs->downloadFileWithFileId(call[1].stringValue(), [success](const Value&) { success({ true }); },
            [failure](const NSError& error) { failure(error); });
    });
    // The robot's last load as the cloud keeps it, so a panel opened later
    // knows the pack in use: {"id", "status", "progress"}, the states as
    // the robot's reports hand them on (1 loading, 2 loaded, 3 failed, 0
    // none ordered yet).
    implement("getVoicePackState", [this](const ScriptCall& call) {
        auto success = call.callback(1), failure = call.callback(2);
        auto packs = voicePacks(call[0].stringValue());
        if (!packs)
            return (void)failure(laserError("device not of this panel"));
        packs->getFileDownloadRateWithSuccess(
            [success](const JarvoSmartFileDownloadRateModel& rate) {
                // The cloud's -1 becomes 3, the number that the reports use for a failure; 1 to 3
                // pass unchanged, and any other value, such as 4, becomes 0.
                std::int64_t status = rate.status == -1 ? 3 : (rate.status >= 1 && rate.status <= 3 ? rate.status : 0);
                success({ Value::dict({ { "id", rate.fileId }, { "status", status }, { "progress", std::int64_t(rate.rate) } }) });
            },
            [failure](const NSError& error) { failure(error); });
    });
    implement("laserDecompressLZ4", [](const ScriptCall& call) {
        auto success = call.callback(2), failure = call.callback(3);
        // The second argument is the length of the unpacked data, not that of the Base64 text.
        auto hex = decompressToHex(call[0].stringValue(), call[1].intValue());
        if (!hex)
            return (void)failure(laserError());
        success({ *hex });
    });
    // The same bytes as a Uint8Array, with how many there are of each
    // value: panels run in the interpreter, where one pass over a large
    // map's million cells (let alone its hex text) takes far longer than
    // the frame they wait for.
    implement("laserDecompressLZ4Bytes", [](const ScriptCall& call) {
        auto success = call.callback(2), failure = call.callback(3);
        auto bytes = decompress(call[0].stringValue(), call[1].intValue());
        if (!bytes)
            return (void)failure(laserError());
        // The counts must be taken first, because the next line moves the bytes away.
        Value counts = valueCounts(*bytes);
        success.callWithBytes(std::move(*bytes), { counts });
    });
}

// The place in the list is the byte value: the bytes 0, 0, 2 give 2, 0, 1 and then zeros. The list
// has 256 entries even for empty input, and they add up to the number of bytes.
Value JVRCTLaserManager::valueCounts(const Bytes& bytes)
{
    std::array<std::int64_t, 256> counts {};
    for (std::uint8_t b : bytes)
        ++counts[b];
    Value list = Value::array();
    for (auto n : counts)
        list.append(Value(n));
    return list;
}

// Gives nullptr for any device but the panel's, which callers turn into their failure. The object
// is kept between calls, so its listener stays attached while a load runs.
std::shared_ptr<JarvoSmartFileDownload> JVRCTLaserManager::voicePacks(const std::string& devId)
{
    if (devId.empty() || devId != panelDevId())
        return nullptr;
    // If the panel's device has changed, the kept object belongs to the old one and is replaced
    // together with its listener.
    if (!m_packs || m_packs->devId() != devId) {
        m_packs = JarvoSmartFileDownload::fileDownloadWithDeviceId(devId);
        m_packListener = std::make_shared<VoicePackListener>(
            std::dynamic_pointer_cast<JVRCTLaserManager>(shared_from_this()));
        // The module keeps its own reference in m_packListener, so the listener's life does not
        // hang on how the kit stores its delegate.
        m_packs->setDelegate(m_packListener);
    }
    return m_packs;
}

// Shared by both history methods, which differ only in where their callbacks stand and in the
// range; nullopt asks for runs of any time.
void JVRCTLaserManager::historyCall(const ScriptCall& call, const ScriptCallback& success, const ScriptCallback& failure,
    std::optional<std::pair<std::int64_t, std::int64_t>> range)
{
    std::string devId = call[0].stringValue();
    std::int64_t limit = call[1].intValue(), offset = call[2].intValue();
    if (devId.empty() || devId != panelDevId())
        return (void)failure(laserError("device not of this panel"));
    // Checked while the numbers are still signed: after the cast below, an offset of -1 would be
    // the largest 64-bit number.
    if (limit <= 0 || offset < 0)
        return (void)failure(laserError("limit is 1 or more, offset 0 or more"));
    // Holds only the two callbacks, so the answer reaches the script without the module. An empty
    // list is a success with empty "datas".
    auto done = [success, failure](std::vector<JarvoSmartSweeperHistoryModel> list, std::uint64_t total,
                    std::optional<NSError> error) {
        if (error)
            return (void)failure(*error);
        Value datas = Value::array({});
        for (const auto& run : list)
            datas.append(Value::dict({ { "id", run.fileId }, { "time", run.time }, { "extend", run.extend },
                { "bucket", run.bucket }, { "file", run.file } }));
        success({ Value::dict({ { "datas", datas }, { "totalCount", total } }) });
    };
    if (range)
        m_sweeper->getSweeperHistoryDataWithDevId(devId, std::uint64_t(limit), std::uint64_t(offset), range->first,
            range->second, done);
    else
        m_sweeper->getSweeperHistoryDataWithDevId(devId, std::uint64_t(limit), std::uint64_t(offset), done);
}

std::optional<Bytes> JVRCTLaserManager::decompress(const std::string& base64, std::int64_t length)
{
    // Must come before the unsigned cast below, where -1 would ask for a huge block.
    if (length <= 0)
        return std::nullopt;
    // Text that cannot be decoded and text that decodes to nothing end the same way, before the
    // LZ4 step.
    auto bytes = jv_sweeperBase64Decode(base64);
    if (!bytes || bytes->empty())
        return std::nullopt;
    auto out = jv_decompressLZ4WithLength(*bytes, std::uint64_t(length));
    if (!out)
        return std::nullopt;
    // Moved, not copied, since a map's block can be large.
    return std::move(*out);
}

std::optional<std::string> JVRCTLaserManager::decompressToHex(const std::string& base64, std::int64_t length)
{
    auto out = decompress(base64, length);
    if (!out)
        return std::nullopt;
    // Hex needs two characters a byte, so a map of 1,000,000 cells becomes a text of 2,000,000.
    return hexEncode(*out, false);
}

// Runs once the credentials have loaded, because bucket and endpoint come from the sweeper's
// configuration. Without a bridge or a configuration the fetch policy stays as it was.
void JVRCTLaserManager::allowStoreFetches()
{
    auto script = bridge();
    const auto& config = m_sweeper->configModel();
    if (!script || !config)
        return;
    // The panel's script may fetch from its own robot's store, and only there.
    std::string endpoint = config->endpoint.substr(0, config->endpoint.rfind(':'));
    // Cleared first, so that loading the credentials again replaces the allowed host instead of
    // adding one. The host is the bucket, a dot and the endpoint without its port: "store:443" is
    // cut to "store", and an endpoint with no colon is kept whole.
    script->fetchPolicy().clear();
    script->fetchPolicy().allow(config->bucket + "." + endpoint, JVApiEnvironment::current()->sessionConfiguration());
}

// Gives "" when the module has no panel context; callers therefore refuse an empty device id
// before comparing.
std::string JVRCTLaserManager::panelDevId() const
{
    auto context = panelContext();
    return context ? context->devId() : std::string();
}

// Safe to repeat: only the first call makes the listener. It cannot move into the constructor,
// where shared_from_this does not work yet.
void JVRCTLaserManager::listen()
{
    if (m_listener)
        return;
    m_listener = std::make_shared<LaserNoticeListener>(std::dynamic_pointer_cast<JVRCTLaserManager>(shared_from_this()));
    m_sweeper->setDelegate(m_listener);
}

void JVRCTLaserManager::noticeReceived(const std::string& devId, const Value& message)
{
    // Nobody is told of a dropped notice. A message that is no dictionary is dropped too, as
    // "gwId" could not be added to it.
    if (devId.empty() || devId != panelDevId() || !message.isDictionary())
        return;
    // The message is shared and const, so "gwId" is set on a copy; both events below carry that
    // same body.
    Value body = message;
    body.set("gwId", devId);
    if (auto context = panelContext())
        context->eventDispatcher(kEvent, body);
    sendEvent_laserMqttEventData(body);
}

void JVRCTLaserManager::sendEvent_laserMqttEventData(const Value& body) { sendEvent_(kEvent, body); }

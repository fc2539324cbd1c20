#include "features/panel/bridges/JVRCTStandardGroupManager.h"

#include "features/panel/bridges/JVRCTBridgeKit.h"
#include "features/panel/script/JVRCTPanelDeviceKit.h"
#include "platform/foundation/NSNotificationCenter.h"

JV_REGISTER_SCRIPT_MODULE(JVRCTStandardGroupManager)

namespace {

std::shared_ptr<JarvoSmartGroupModel> groupModelOf(const std::string& groupId)
{
    auto kit = JVRCTPanelDeviceKit::shared();
    if (!kit || groupId.empty())
        return nullptr;
    std::int64_t id = 0;
    try {
        id = std::stoll(groupId);
    } catch (...) {
        return nullptr;
    }
    return kit->groupWithId(id);
}

NSError noGroup()
{
    return JVRCTBridgeModule::error("no group");
}

} // namespace

JVRCTStandardGroupManager::JVRCTStandardGroupManager()
    : JVRCTBridgeModule({ "publishDpCodes", "getDeviceNumWithDpCode", "getGroupDeviceNum", "subscribeGroupDataChange",
          "unsubscribeGroupDataChange" })
{
    implement("publishDpCodes", [this](const ScriptCall& call) {
        std::string id = groupId();
        const Value& command = call[0]["command"];
        if (id.empty() || !groupModelOf(id))
            return answerError(call, noGroup());
        if (!command.isDictionary() || command.count() == 0)
            return answerError(call, error("no data points under \"command\""));
        auto ok = call.callback(1);
        auto fail = call.callback(2);
        DispatchQueue::main()->async([id, command, ok, fail, call] {
            JVRCTBridgeKit::shared()->publishGroupDpCodes(id, command, [ok] { ok(Value::Array {}); },
                [fail, call](const NSError& e) { fail ? (void)fail(e) : answerError(call, e); });
        });
    });
    implement("getDeviceNumWithDpCode", [this](const ScriptCall& call) { countWithCode(call); });
    implement("getGroupDeviceNum", [this](const ScriptCall& call) { countDevices(call); });
    implement("subscribeGroupDataChange", [this](const ScriptCall&) {
        NSNotificationCenter::defaultCenter().addObserver(m_observerOwner, kGroupDataChangeNotification,
            [this](const NSNotification&) { sendEvent_("groupDataChange"); });
    });
    implement("unsubscribeGroupDataChange", [this](const ScriptCall&) {
        NSNotificationCenter::defaultCenter().removeObserver(m_observerOwner.get(), kGroupDataChangeNotification);
    });
}

JVRCTStandardGroupManager::~JVRCTStandardGroupManager()
{
    NSNotificationCenter::defaultCenter().removeObserver(m_observerOwner.get());
}

std::string JVRCTStandardGroupManager::groupId() const
{
    std::lock_guard guard(m_lock);
    return m_groupId;
}

void JVRCTStandardGroupManager::panelContextDidSetup()
{
    // The group of this module's own panel, not of whichever panel is on top.
    auto context = panelContext();
    std::string id = context ? context->groupId() : std::string();
    auto group = id.empty() ? nullptr : JVRCTBridgeKit::shared()->groupWithId(id);
    if (group)
        group->setDelegate(std::dynamic_pointer_cast<JVRCTStandardGroupManager>(shared_from_this()));
    std::lock_guard guard(m_lock);
    m_groupId = id;
    m_group = group;
}

void JVRCTStandardGroupManager::group_dpCodesUpdate(JarvoSmartGroup&, const Value& dpCodes)
{
    sendEvent_("onDpCodeChange", dpCodes);
}

std::int64_t JVRCTStandardGroupManager::countDpCode(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices,
    const std::string& code)
{
    std::int64_t count = 0;
    for (const auto& device : devices) {
        if (!device)
            continue;
        if (device->standard()) {
            for (const auto& schema : device->schemaArray())
                count += schema.code.find(code) != std::string::npos ? 1 : 0;
            continue;
        }
        auto stand = device->standSchemaModel();
        if (!stand.isProductCompatibled())
            continue;
        for (const auto& function : stand.functionSchemaList)
            count += function.standardCode.find(code) != std::string::npos ? 1 : 0;
    }
    return count;
}

void JVRCTStandardGroupManager::countWithCode(const ScriptCall& call)
{
    std::string id = groupId();
    auto model = groupModelOf(id);
    if (!model)
        return answerError(call, noGroup());
    if (!call[0].isString() || call[0].stringValue().empty())
        return answerError(call, error("no data-point code"));
    std::string code = call[0].stringValue();
    auto done = call.callback(1);
    if (model->isShare()) {
        DispatchQueue::main()->async([model, code, done, call] {
            JVRCTPanelDeviceKit::shared()->request(kCountApi,
                Value::dict({ { "groupId", model->groupIdValue() }, { "dpCode", code } }), Value(), "1.0",
                [done](const Value& result) { done({ result }); }, [call](const NSError& e) { answerError(call, e); });
        });
        return;
    }
    DispatchQueue::main()->async([id, code, done, call] {
        JVRCTBridgeKit::shared()->groupDevices(id,
            [done, code](const JVRCTBridgeKit::Devices& devices) { done({ Value(countDpCode(devices, code)) }); },
            [call](const NSError& e) { answerError(call, e); });
    });
}

void JVRCTStandardGroupManager::countDevices(const ScriptCall& call)
{
    std::string id = groupId();
    auto model = groupModelOf(id);
    if (!model)
        return answerError(call, noGroup());
    auto done = call.callback(0);
    std::int64_t deviceNum = model->deviceNum();
    DispatchQueue::main()->async([id, deviceNum, done, call] {
        JVRCTBridgeKit::shared()->groupDevices(id,
            [done, deviceNum](const JVRCTBridgeKit::Devices& devices) {
                done({ Value(std::min<std::int64_t>(std::int64_t(devices.size()), deviceNum)) });
            },
            [call](const NSError& e) { answerError(call, e); });
    });
}

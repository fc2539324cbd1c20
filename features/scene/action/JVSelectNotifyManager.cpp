/*
 * Keeps three fixed notice ways and decides which of them the picker lists. refreshServiceInfo
 * lists push and tells the delegate at once, then loads the service list; that answer adds the
 * paid ways, and only then are quotas and receivers asked for the ways listed. Answers write into
 * the shared models, so whoever holds a model sees the new values. Callbacks hold the manager
 * weakly, so it must be owned by a shared_ptr, and an answer that arrives after its end is
 * dropped.
 */
#include "features/scene/action/JVSelectNotifyManager.h"

#include <algorithm>

#include "features/scene/edit/JVSceneEditManager.h"
#include "foundation/helpers/JVBundleInfo.h"
#include "foundation/helpers/JVDispatch.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "modulekit/services/JVValueAddedServiceProtocol.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "uikit/core/JXProgressUtils.h"

namespace {

std::string editedRuleId()
{
    auto scene = JVSceneEditManager::sharedInstance()->currentSceneModel();
    return scene ? scene->sceneId : std::string();
}

// Negatives are raised to 0 before the cast, as -1 would otherwise become an enormous quota.
std::uint64_t count(const Value& v) { return std::uint64_t(std::max<std::int64_t>(0, v.intValue())); }

// A missing or malformed list becomes an empty array, so the models' receiver lists stay arrays.
Value users(const Value& answer) { return answer["userList"].isArray() ? answer["userList"] : Value::array(); }

} // namespace

JVSelectNotifyManager::JVSelectNotifyManager()
{
    const char* names[] = { "scene_push_message_phone", "scene_phone_notice", "scene_note_notice" };
    // Names and slots are paired by index, and the index is also the type: slot 1 is the phone
    // call with type 1. Reordering one array alone would mislabel a way.
    ModelPtr* slots[] = { &m_messageCenterModel, &m_callServiceModel, &m_smsServiceModel };
    for (unsigned i = 0; i < 3; ++i) {
        *slots[i] = std::make_shared<JVSceneNotityModel>();
        (*slots[i])->type = i;
        (*slots[i])->notifyName = jv_localized(names[i]);
    }
}

bool JVSelectNotifyManager::listed(const ModelPtr& model) const
{
    // Compares pointers, not types, which is enough because the list takes only the three models
    // made in the constructor.
    return std::find(m_notifyList.begin(), m_notifyList.end(), model) != m_notifyList.end();
}

JVSelectNotifyManager::ModelPtr JVSelectNotifyManager::model(unsigned type) const
{
    // Null here means not listed; the direct accessors return their model whether it is listed or
    // not.
    for (const auto& m : m_notifyList)
        if (m->type == type)
            return m;
    return nullptr;
}

void JVSelectNotifyManager::shouldRefresh()
{
    if (auto delegate = refreshDelegate())
        delegate->JVSelectNotifyManager_shouldRefreshData(*this, m_notifyList);
}

void JVSelectNotifyManager::shouldRefreshOnMain()
{
    // The queued block must not keep the manager alive once its screen has gone, so it holds a
    // weak handle.
    std::weak_ptr<JVSelectNotifyManager> weak = weak_from_this();
    jv_async_on_main([weak] {
        if (auto self = weak.lock())
            self->shouldRefresh();
    });
}

void JVSelectNotifyManager::refreshServiceInfo()
{
    // A second refresh, such as the one after a purchase, would otherwise list push twice.
    if (!listed(m_messageCenterModel))
        m_notifyList.push_back(m_messageCenterModel);
    // Comes before the request, so the push row appears without waiting for the cloud.
    shouldRefresh();
    std::weak_ptr<JVSelectNotifyManager> weak = weak_from_this();
    // Once the list has been answered this runs within the call, so a later refresh only renews
    // quotas and receivers.
    requestCallServiceIsOpenComplete([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        if (self->listed(self->m_callServiceModel)) {
            self->requestCallCount();
            self->requestCallInfo();
        }
        if (self->listed(self->m_smsServiceModel)) {
            self->requestSmsCount();
            self->requestSmsInfo();
        }
    });
}

void JVSelectNotifyManager::takeServiceList(const Value& list)
{
    // The partner's page learns who buys (app, language, home) from its address.
    auto service = JVModule::serviceOfProtocol<JVValueAddedServiceProtocol>();
    for (const auto& item : list.arrayValue()) {
        std::string key = item["nameKey"].stringValue();
        // Points at the member itself, so the code below changes the shared model; any other
        // service name leaves null and is skipped.
        const ModelPtr* way = key == "personal_push_call_service" ? &m_callServiceModel
            : key == "personal_push_sms_service"                  ? &m_smsServiceModel
                                                                  : nullptr;
        if (!way)
            continue;
        // A service named twice is listed once, but its last address wins.
        if (!listed(*way))
            m_notifyList.push_back(*way);
        (*way)->serviceInfoUrl = service ? service->handleThirdPartyUrl(item) : item["url"].stringValue();
    }
}

void JVSelectNotifyManager::requestCallServiceIsOpenComplete(std::function<void()> complete)
{
    if (m_enableStatusLoaded) {
        if (complete)
            complete();
        return;
    }
    std::weak_ptr<JVSelectNotifyManager> weak = weak_from_this();
    auto success = [weak, complete](const Value& list) {
        auto self = weak.lock();
        if (!self)
            return;
        // Set before `complete` runs, so a call made from inside it takes the early path and does
        // not ask again.
        self->m_enableStatusLoaded = true;
        // An answer that is not an array adds no ways but still counts as loaded, and `complete`
        // still runs.
        if (list.isArray())
            self->takeServiceList(list);
        if (complete)
            complete();
        self->shouldRefreshOnMain();
    };
    auto failure = [weak](const NSError& error) {
        if (auto self = weak.lock())
            self->m_enableStatusLoaded = true;
        JXProgressUtils::showError(error);
    };
    if (auto service = JVModule::serviceOfProtocol<JVValueAddedServiceProtocol>()) {
        service->getThirdPartyInfoService(success, failure);
        return;
    }
    // Without the brand's service, the cloud's own list under the brand's
    // app key, else the one the SDK was started with.
    auto config = JVCustomConfig::sharedInstance();
    std::string appKey = config ? config->jvAppKey().value_or("") : std::string();
    if (appKey.empty())
        appKey = JVEnvConfig::sharedInstance()->appKey();
    auto request = std::make_shared<JarvoSmartRequest>();
    // Both callbacks own the request, so its life does not end with this function's local pointer.
    request->requestWithApiName("jarvo.m.app.third.party.info",
        Value::dict({ { "appVersion", JV_MainBundleVersion() }, { "appId", appKey } }), "4.0",
        [request, success](const Value& list) { success(list); }, [request, failure](const NSError& error) { failure(error); });
}

void JVSelectNotifyManager::send(const std::string& apiName, const Value& params,
    std::function<void(JVSelectNotifyManager&, const Value&)> answer)
{
    std::weak_ptr<JVSelectNotifyManager> weak = weak_from_this();
    auto request = std::make_shared<JarvoSmartRequest>();
    request->requestWithApiName(apiName, params, "1.0",
        [request, weak, answer](const Value& result) {
            // `answer` runs only for a living manager and a dictionary result, so the handlers
            // passed in need not check either.
            auto self = weak.lock();
            if (self && result.isDictionary())
                answer(*self, result);
        },
        // A quota or receiver lookup that fails changes nothing.
        [request](const NSError&) { });
}

void JVSelectNotifyManager::requestCallCount()
{
    // No refresh follows, since the row does not draw the quota; it is read when the user taps the
    // way.
    send("jarvo.m.mobile.voice.times.count", Value::dict(), [](JVSelectNotifyManager& self, const Value& answer) {
        auto& call = *self.m_callServiceModel;
        call.callRemainingTimes = count(answer["remainingTimes"]);
        call.callExpireDate = answer["expireDate"].intValue();
        call.callPackageStatus = answer["packageStatus"].intValue();
    });
}

void JVSelectNotifyManager::requestSmsCount()
{
    send("jarvo.m.notification.subscribe.info", Value::dict({ { "notificationType", "sms_notification" } }),
        [](JVSelectNotifyManager& self, const Value& answer) {
            auto& sms = *self.m_smsServiceModel;
            sms.smsRemainingTimes = count(answer["remainingTimes"]);
            sms.smsExpireDate = answer["expireDate"].intValue();
            sms.smsPackageStatus = answer["packageStatus"].intValue();
        });
}

void JVSelectNotifyManager::requestCallInfo()
{
    // A rule not saved yet has no receivers to ask for.
    std::string ruleId = editedRuleId();
    if (ruleId.empty())
        return;
    send("jarvo.m.linkage.voice.config.user.query", Value::dict({ { "ruleId", ruleId } }),
        [](JVSelectNotifyManager& self, const Value& answer) {
            // Receivers make up the ticked row's second line and the payer feeds the screen's
            // account line, so this answer does ask for a refresh.
            self.m_callServiceModel->callUserList = users(answer);
            self.m_callServiceModel->callPackageUser = answer["voicePackageUser"].stringValue();
            self.shouldRefreshOnMain();
        });
}

void JVSelectNotifyManager::requestSmsInfo()
{
    std::string ruleId = editedRuleId();
    // As for the call, an empty rule id sends nothing and leaves the receiver list as it was.
    if (ruleId.empty())
        return;
    send("jarvo.m.notification.subscribe.linkage.usage",
        Value::dict({ { "ruleId", ruleId }, { "notificationType", "sms_notification" } }),
        [](JVSelectNotifyManager& self, const Value& answer) {
            self.m_smsServiceModel->smsUserList = users(answer);
            self.m_smsServiceModel->smsPackageUser = answer["packageUser"].stringValue();
            self.shouldRefreshOnMain();
        });
}

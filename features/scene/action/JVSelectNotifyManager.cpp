#include "features/scene/action/JVSelectNotifyManager.h"

#include <algorithm>

#include "foundation/helpers/JVBundleInfo.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "modulekit/services/JVValueAddedServiceProtocol.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "uikit/core/JXProgressUtils.h"

JVSelectNotifyManager::JVSelectNotifyManager()
{
    const char* names[] = { "scene_push_message_phone", "scene_phone_notice", "scene_note_notice" };
    ModelPtr* slots[] = { &m_push, &m_call, &m_sms };
    for (unsigned i = 0; i < 3; ++i) {
        *slots[i] = std::make_shared<JVSceneNotityModel>();
        (*slots[i])->type = i;
        (*slots[i])->notifyName = jv_localized(names[i]);
    }
    m_request = std::make_shared<JarvoSmartRequest>();
}

JVSelectNotifyManager::ModelPtr JVSelectNotifyManager::model(unsigned type) const
{
    for (const auto& m : m_list)
        if (m->type == type)
            return m;
    return nullptr;
}

void JVSelectNotifyManager::tell()
{
    if (m_refresh)
        m_refresh(m_list);
}

void JVSelectNotifyManager::refreshServiceInfo(const std::string& ruleId)
{
    if (std::find(m_list.begin(), m_list.end(), m_push) == m_list.end())
        m_list.push_back(m_push);
    tell();
    std::weak_ptr<JVSelectNotifyManager> weak = weak_from_this();
    requestCallServiceIsOpenComplete([weak, ruleId] {
        if (auto self = weak.lock())
            self->requestCounts(ruleId);
    });
}

void JVSelectNotifyManager::takeServiceList(const Value& list)
{
    // The partner's page learns who buys (app, language, home) from its address.
    auto service = JVModule::serviceOfProtocol<JVValueAddedServiceProtocol>();
    for (const auto& item : list.arrayValue()) {
        std::string key = item["nameKey"].stringValue();
        ModelPtr way = key == "personal_push_call_service" ? m_call : key == "personal_push_sms_service" ? m_sms : nullptr;
        if (!way)
            continue;
        if (std::find(m_list.begin(), m_list.end(), way) == m_list.end())
            m_list.push_back(way);
        way->serviceInfoUrl = service ? service->handleThirdPartyUrl(item) : item["url"].stringValue();
    }
}

void JVSelectNotifyManager::requestCallServiceIsOpenComplete(std::function<void()> then)
{
    if (m_statusLoaded) {
        if (then)
            then();
        return;
    }
    std::weak_ptr<JVSelectNotifyManager> weak = weak_from_this();
    auto success = [weak, then](const Value& list) {
        auto self = weak.lock();
        if (!self)
            return;
        self->m_statusLoaded = true;
        self->takeServiceList(list);
        if (then)
            then();
        self->tell();
    };
    auto failure = [weak](const NSError& error) {
        if (auto self = weak.lock())
            self->m_statusLoaded = true;
        JXProgressUtils::showError(error);
    };
    if (auto service = JVModule::serviceOfProtocol<JVValueAddedServiceProtocol>()) {
        service->getThirdPartyInfoService(success, failure);
        return;
    }
    // The brand's app key, else the one the SDK was started with.
    auto config = JVCustomConfig::sharedInstance();
    std::string appKey = config ? config->jvAppKey().value_or("") : std::string();
    if (appKey.empty())
        appKey = JVEnvConfig::sharedInstance()->appKey();
    Value params = Value::dict({ { "appVersion", JV_MainBundleVersion() }, { "appId", appKey } });
    m_request->requestWithApiName("jarvo.m.app.third.party.info", params, "4.0", success, failure);
}

void JVSelectNotifyManager::requestCounts(const std::string& ruleId)
{
    std::weak_ptr<JVSelectNotifyManager> weak = weak_from_this();
    auto count = [weak](ModelPtr way) {
        return [weak, way](const Value& answer) {
            if (!weak.lock() || !answer.isDictionary())
                return;
            way->remainingTimes = std::uint64_t(std::max<std::int64_t>(0, answer["remainingTimes"].intValue()));
            way->expireDate = answer["expireDate"].intValue();
            way->packageStatus = answer["packageStatus"].intValue();
            weak.lock()->tell();
        };
    };
    auto users = [weak](ModelPtr way, const char* payerKey) {
        return [weak, way, payerKey](const Value& answer) {
            if (!weak.lock() || !answer.isDictionary())
                return;
            way->userList = answer["userList"].isArray() ? answer["userList"] : Value::array();
            way->packageUser = answer[payerKey].stringValue();
            weak.lock()->tell();
        };
    };
    auto ignore = [](const NSError&) { };
    if (model(1)) {
        m_request->requestWithApiName("jarvo.m.mobile.voice.times.count", Value::dict(), "1.0", count(m_call), ignore);
        if (!ruleId.empty())
            m_request->requestWithApiName("jarvo.m.linkage.voice.config.user.query", Value::dict({ { "ruleId", ruleId } }), "1.0",
                users(m_call, "voicePackageUser"), ignore);
    }
    if (model(2)) {
        m_request->requestWithApiName("jarvo.m.notification.subscribe.info",
            Value::dict({ { "notificationType", "sms_notification" } }), "1.0", count(m_sms), ignore);
        if (!ruleId.empty())
            m_request->requestWithApiName("jarvo.m.notification.subscribe.linkage.usage",
                Value::dict({ { "ruleId", ruleId }, { "notificationType", "sms_notification" } }), "1.0", users(m_sms, "packageUser"),
                ignore);
    }
}

std::string JVSelectNotifyManager::receiverLine(const JVSceneNotityModel& model)
{
    if (model.type == 0 || model.userList.count() == 0)
        return {};
    std::string names;
    for (const auto& user : model.userList.arrayValue()) {
        std::string name = user["username"].stringValue();
        if (name.empty())
            continue;
        names += (names.empty() ? "" : ",") + name;
    }
    if (names.empty())
        return {};
    return jv_localized(model.type == 1 ? "scene_call_to" : "scene_note_to") + ":" + names;
}

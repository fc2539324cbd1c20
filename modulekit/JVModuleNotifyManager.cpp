#include "modulekit/JVModuleNotifyManager.h"

#include <algorithm>

#include "foundation/runtime/JVSelectorTable.h"
#include "modulekit/JVModuleDebugLog.h"
#include "modulekit/JVModuleSingleton.h"
#include "platform/foundation/NSNotificationCenter.h"

namespace {

bool answers(const NSObject& responder, std::string_view selector)
{
    return JVSelectorTable::shared().respondsToSelector(responder.className(), selector);
}

} // namespace

std::shared_ptr<JVModuleNotifyManager> JVModuleNotifyManager::oneInstance()
{
    return JVModuleSingleton<JVModuleNotifyManager>::get();
}

void JVModuleNotifyManager::resetSharedInstance()
{
    JVModuleSingleton<JVModuleNotifyManager>::reset();
}

void JVModuleNotifyManager::registResponder(const std::shared_ptr<NSObject>& responder, std::string_view selector)
{
    if (!responder || selector.empty())
        return;
    if (!answers(*responder, selector)) {
        JVModuleDebugLog(std::string(responder->className()) + " does not answer notify " + std::string(selector));
        return;
    }
    std::lock_guard lock(m_lock);
    auto& responders = m_notifyResponderDic[std::string(selector)];
    std::erase_if(responders, [](const std::weak_ptr<NSObject>& r) { return r.expired(); });
    for (const auto& existing : responders)
        if (existing.lock() == responder)
            return;
    responders.push_back(responder);
}

void JVModuleNotifyManager::unregistResponder(const std::shared_ptr<NSObject>& responder, std::string_view selector)
{
    if (!responder || selector.empty())
        return;
    std::lock_guard lock(m_lock);
    auto it = m_notifyResponderDic.find(selector);
    if (it == m_notifyResponderDic.end())
        return;
    std::erase_if(it->second, [&](const std::weak_ptr<NSObject>& r) {
        auto live = r.lock();
        return !live || live == responder;
    });
}

std::vector<std::shared_ptr<NSObject>> JVModuleNotifyManager::liveResponders(std::string_view selector) const
{
    std::vector<std::shared_ptr<NSObject>> live;
    std::lock_guard lock(m_lock);
    auto it = m_notifyResponderDic.find(selector);
    if (it == m_notifyResponderDic.end())
        return live;
    for (const auto& responder : it->second)
        if (auto strong = responder.lock())
            live.push_back(std::move(strong));
    return live;
}

std::size_t JVModuleNotifyManager::responderCount(std::string_view selector) const
{
    return liveResponders(selector).size();
}

void JVModuleNotifyManager::triggerNotify_withUserInfo(std::string_view selector, const Value& userInfo)
{
    if (selector.empty())
        return;
    for (const auto& responder : liveResponders(selector)) {
        if (!answers(*responder, selector))
            continue;
        auto result = JVSelectorTable::shared().invoke(*responder, selector, { userInfo });
        if (!result)
            JVModuleDebugLog("notify " + std::string(selector) + " failed: " + result.error().description());
    }
}

void JVModuleNotifyManager::triggerNotify_withUserInfo_postNotification(std::string_view selector, const Value& userInfo,
    const std::string& notificationName)
{
    triggerNotify_withUserInfo(selector, userInfo);
    if (notificationName.empty())
        return;
    if (userInfo.isObject())
        NSNotificationCenter::defaultCenter().post(notificationName, userInfo.objectValue());
    else
        NSNotificationCenter::defaultCenter().post(notificationName, nullptr, userInfo);
}

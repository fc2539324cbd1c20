#include "foundation/helpers/NSNotificationCenterJV.h"

#include "foundation/helpers/JVDispatch.h"
#include "foundation/runtime/JVCrashProtection.h"
#include "foundation/runtime/JVSelectorTable.h"
#include "platform/foundation/NSNotificationCenter.h"

void jv_addObserver_withName_selector(const std::shared_ptr<NSObject>& observer, const std::string& name,
    const std::string& selector)
{
    if (!observer || selector.empty())
        return;
    std::weak_ptr<NSObject> weak = observer;
    NSNotificationCenter::defaultCenter().addObserver(observer, name, [weak, selector](const NSNotification& note) {
        auto target = weak.lock();
        if (!target)
            return;
        auto& table = JVSelectorTable::shared();
        if (!table.respondsToSelector(target->className(), selector)) {
            JVCrashProtection::jvCrash_forwardInvocation(*target, selector);
            return;
        }
        table.invoke(*target, selector, { std::any(note) });
    });
}

void jv_addObserver_withDictionary(const std::shared_ptr<NSObject>& observer, const Value& namesToSelectors)
{
    for (const auto& [name, selector] : namesToSelectors.dictionaryValue())
        if (const std::string* text = selector.asString())
            jv_addObserver_withName_selector(observer, name, *text);
}

void jv_postNotificationAsyncOnMain(const std::string& name)
{
    jv_postNotificationAsyncOnMain_withUserInfo(name, Value());
}

void jv_postNotificationAsyncOnMain_withUserInfo(const std::string& name, const Value& userInfo)
{
    jv_async_on_main([name, userInfo] { NSNotificationCenter::defaultCenter().post(name, nullptr, userInfo); });
}

void JV_PostNotification(const std::string& name, const Value& userInfo)
{
    jv_postNotificationAsyncOnMain_withUserInfo(name, userInfo);
}

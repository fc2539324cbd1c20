#include "features/panel/web/plugins/JVHybridKVPlugin.h"

#include "features/panel/web/JVHybridEnvelope.h"
#include "features/panel/web/JVHybridPluginManager.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "sdk/base/account/JarvoSmartUser.h"

JV_HYBRID_REGISTER_PLUGIN(JVHybridKVPlugin);

std::optional<std::string> JVHybridKVPlugin::genUserDomainKVKey(const std::string& key)
{
    auto user = JarvoSmartUser::sharedInstance();
    if (!user->isLogin() || user->uid().empty())
        return std::nullopt;
    return "hybrid_kv_" + user->uid() + "_" + key;
}

JVHybridKVPlugin::JVHybridKVPlugin()
{
    sync("get", [](const Value& key) {
        if (!key.isString())
            return JVP_RetError(JVHybridErrorBadParameter, "");
        auto storeKey = genUserDomainKVKey(key.stringValue());
        Value stored = storeKey ? JVSLKVOperator::stringValueForKey(*storeKey) : Value();
        return JVP_RetData(stored.isString() ? stored : Value::null());
    });
    sync("set", [](const Value& pair) {
        if (!pair["k"].isString() || !pair["v"].isString())
            return JVP_RetError(JVHybridErrorBadParameter, "");
        if (auto storeKey = genUserDomainKVKey(pair["k"].stringValue()))
            JVSLKVOperator::setStringValue_forKey(pair["v"], *storeKey);
        return JVP_RetVoid();
    });
    sync("remove", [](const Value& key) {
        if (!key.isString())
            return JVP_RetError(JVHybridErrorBadParameter, "");
        if (auto storeKey = genUserDomainKVKey(key.stringValue()))
            JVSLKVOperator::removeValueForKey(*storeKey);
        return JVP_RetVoid();
    });
}

#include "modulekit/JVModuleMixBridge.h"

#include "foundation/runtime/JVSelectorTable.h"
#include "modulekit/JVClassMethodTable.h"
#include "modulekit/JVModuleConfigBlueprint.h"
#include "modulekit/JVModuleDebugLog.h"
#include "modulekit/JVModuleException.h"
#include "modulekit/JVModuleServiceManager.h"
#include "modulekit/JVModuleSingleton.h"

namespace {

bool isPrivateClassName(std::string_view name)
{
    return !name.empty() && name.front() == '_';
}

NSError unrecognizedSelector(std::string_view cls, std::string_view selector, bool classMethod)
{
    std::string text = classMethod ? "+[" : "-[";
    text.append(cls).append(" ").append(selector).append("]: unrecognized selector sent to ");
    text.append(classMethod ? "class" : "instance");
    return NSError(kJVSelectorNotFound, 0, text);
}

} // namespace

std::shared_ptr<JVModuleMixBridge> JVModuleMixBridge::shareInstance()
{
    return JVModuleSingleton<JVModuleMixBridge>::get();
}

void JVModuleMixBridge::resetSharedInstance()
{
    JVModuleSingleton<JVModuleMixBridge>::reset();
}

void JVModuleMixBridge::loadMixMap()
{
    {
        std::lock_guard lock(m_lock);
        if (m_mixMapping)
            return;
    }
    std::map<std::string, std::string> mapping;
    auto config = std::dynamic_pointer_cast<JVModuleConfigBlueprint>(
        JVModuleServiceManager::oneInstance()->serviceOfProtocol(JVModuleConfigBlueprint::kProtocolName));
    if (config)
        mapping = config->mixMapping();
    std::lock_guard lock(m_lock);
    if (!m_mixMapping)
        m_mixMapping = std::move(mapping);
}

void JVModuleMixBridge::mixClass(const std::string& cls, const std::string& partner)
{
    if (cls.empty())
        return;
    bool installNow = false;
    {
        std::lock_guard lock(m_lock);
        if (!m_mixMapping)
            m_mixMapping.emplace();
        if (partner.empty()) {
            m_mixMapping->erase(cls);
            return;
        }
        if (m_mixMapping->contains(cls))
            return;
        m_mixMapping->emplace(cls, partner);
        installNow = m_mixForwardWorking;
    }
    if (installNow)
        addMixBridgeForwardForClass(cls);
}

void JVModuleMixBridge::generateMixForward()
{
    std::vector<std::string> classes;
    {
        std::lock_guard lock(m_lock);
        if (m_mixForwardWorking)
            return;
        if (m_mixMapping)
            for (const auto& [cls, partner] : *m_mixMapping)
                classes.push_back(cls);
    }
    for (const auto& cls : classes) {
        if (ClassRegistry::shared().hasClass(cls))
            addMixBridgeForwardForClass(cls);
        else
            JVModuleDebugLog("mix map names unknown class " + cls + "; no forwarding for it");
    }
    std::lock_guard lock(m_lock);
    m_mixForwardWorking = true;
}

void JVModuleMixBridge::addMixBridgeForwardForClass(const std::string& cls)
{
    // Instance and class methods alike: both look the class up here.
    if (cls.empty() || !ClassRegistry::shared().hasClass(cls))
        return;
    std::lock_guard lock(m_lock);
    m_forwardedClasses.insert(cls);
}

bool JVModuleMixBridge::mixForwardWorking() const
{
    std::lock_guard lock(m_lock);
    return m_mixForwardWorking;
}

std::optional<std::map<std::string, std::string>> JVModuleMixBridge::mixMapping() const
{
    std::lock_guard lock(m_lock);
    return m_mixMapping;
}

bool JVModuleMixBridge::isForwardingInstalled(std::string_view cls) const
{
    std::lock_guard lock(m_lock);
    return m_forwardedClasses.find(cls) != m_forwardedClasses.end();
}

std::string JVModuleMixBridge::bridgeTargetOfClass(std::string_view cls) const
{
    std::lock_guard lock(m_lock);
    if (!m_mixMapping)
        return {};
    auto it = m_mixMapping->find(std::string(cls));
    return it == m_mixMapping->end() ? std::string() : it->second;
}

std::shared_ptr<NSObject> JVModuleMixBridge::bridgeTargetOfObj(const std::shared_ptr<NSObject>& object)
{
    if (!object)
        return nullptr;
    std::string cls = object->className();
    std::string partner = bridgeTargetOfClass(cls);
    if (!partner.empty())
        if (auto instance = JVModuleServiceManager::oneInstance()->implOfModuleClass(partner))
            return instance;
    return hookNativeProxyOfClass(cls);
}

std::shared_ptr<JVModuleHookProxy> JVModuleMixBridge::hookProxyOfProtocol(std::string_view protocol) const
{
    std::lock_guard lock(m_lock);
    for (const auto& proxy : m_hookProxyArr)
        if (proxy->prot() == protocol)
            return proxy;
    return nullptr;
}

std::shared_ptr<JVModuleHookNativeProxy> JVModuleMixBridge::hookNativeProxyOfClass(std::string_view moduleCls) const
{
    std::lock_guard lock(m_lock);
    auto it = m_hookNativeProxyDic.find(moduleCls);
    return it == m_hookNativeProxyDic.end() ? nullptr : it->second;
}

void JVModuleMixBridge::hookService(const std::string& protocol, const std::string& selector, const std::string& moduleCls)
{
    if (protocol.empty() || selector.empty())
        return;
    auto registry = JVModuleServiceManager::oneInstance();
    auto proxy = hookProxyOfProtocol(protocol);
    if (proxy && proxy->isHooked(selector))
        throw JVModuleException(JVModuleException::kManagerError,
            "Method " + selector + " of protocol " + protocol + " have been hooked already!");

    std::shared_ptr<NSObject> native = proxy ? proxy->nativeImpl() : registry->serviceOfProtocol(protocol);
    if (!proxy) {
        if (native && !JVModuleHookProxy::hasProxyFactory(protocol))
            throw JVModuleException(JVModuleException::kManagerError,
                "Method " + selector + " of protocol " + protocol + " hooked by " + moduleCls
                    + " cannot be hooked: the protocol has no hook proxy (JV_REGISTER_HOOK_PROXY)");
        proxy = JVModuleHookProxy::makeProxy(protocol);
        proxy->initWithProtocol(protocol, native);
        std::lock_guard lock(m_lock);
        m_hookProxyArr.push_back(proxy);
    }

    auto hooker = registry->implOfModuleClass(moduleCls);
    proxy->setHook(selector, hooker);

    std::shared_ptr<JVModuleHookNativeProxy> nativeProxy;
    {
        std::lock_guard lock(m_lock);
        auto& slot = m_hookNativeProxyDic[moduleCls];
        if (!slot)
            slot = std::make_shared<JVModuleHookNativeProxy>(hooker);
        nativeProxy = slot;
    }
    nativeProxy->setNative(selector, native);
}

std::shared_ptr<NSObject> JVModuleMixBridge::partnerForForwarding(const std::shared_ptr<NSObject>& object)
{
    if (!object)
        return nullptr;
    std::string cls = object->className();
    if (isPrivateClassName(cls) || !isForwardingInstalled(cls))
        return nullptr;
    return bridgeTargetOfObj(object);
}

std::shared_ptr<NSObject> JVModuleMixBridge::jv_mixForwardingTargetForSelector(const std::shared_ptr<NSObject>& receiver,
    std::string_view selector)
{
    if (!receiver)
        return nullptr;
    if (auto* own = dynamic_cast<JVMessageForwarding*>(receiver.get()))
        if (auto target = own->forwardingTargetForSelector(selector))
            return target;
    return partnerForForwarding(receiver);
}

std::shared_ptr<NSObject> JVModuleMixBridge::resolvedTargetForSelector(const std::shared_ptr<NSObject>& receiver,
    std::string_view selector)
{
    auto current = receiver;
    for (int depth = 0; current && depth < kMaxForwardingDepth; ++depth) {
        auto* forwarding = dynamic_cast<JVMessageForwarding*>(current.get());
        if (forwarding && forwarding->isProxy()) {
            current = forwarding->forwardingTargetForSelector(selector);
            continue;
        }
        if (JVSelectorTable::shared().respondsToSelector(current->className(), selector))
            return current;
        current = shareInstance()->jv_mixForwardingTargetForSelector(current, selector);
    }
    return nullptr;
}

Result<Value> JVModuleMixBridge::performSelector(const std::shared_ptr<NSObject>& receiver, std::string_view selector,
    const std::vector<std::any>& arguments)
{
    if (!receiver)
        return Value();
    if (auto target = resolvedTargetForSelector(receiver, selector))
        return JVSelectorTable::shared().invoke(*target, selector, arguments);
    if (auto* forwarding = dynamic_cast<JVMessageForwarding*>(receiver.get()); forwarding && forwarding->isProxy())
        return Value();
    return std::unexpected(unrecognizedSelector(receiver->className(), selector, false));
}

Result<Value> JVModuleMixBridge::performClassSelector(std::string_view cls, std::string_view selector, const Value& argument)
{
    std::string current(cls);
    auto bridge = shareInstance();
    for (int depth = 0; !current.empty() && depth < kMaxForwardingDepth; ++depth) {
        if (auto result = JVClassMethodTable::shared().invoke(current, selector, argument))
            return *result;
        if (isPrivateClassName(current) || !bridge->isForwardingInstalled(current))
            break;
        current = bridge->bridgeTargetOfClass(current);
    }
    return std::unexpected(unrecognizedSelector(cls, selector, true));
}

/*
 * Answers the panel service's calls mostly by forwarding: opening goes to the screen factory,
 * preloading to the preloader, paths to the store, and scanner, device details and group editors
 * to services looked up at call time. Such a service may be absent, in which case the call reports
 * false or does nothing. The only state kept here is a process-wide event dispatcher behind a
 * mutex; when it is set it receives the events, otherwise they go to the current panel context.
 */
#include "features/panel/screens/JVPanelProtocolImpl.h"

#include <filesystem>
#include <mutex>

#include "features/panel/JVDeviceDetailProtocol.h"
#include "features/panel/JVGroupHandleProtocol.h"
#include "features/panel/bundles/JVPanelPersistentStore.h"
#include "features/panel/bundles/JVPanelPreloader.h"
#include "features/panel/native/JVRCTImageDiskCache.h"
#include "features/panel/native/JarvoRNApi.h"
#include "features/panel/script/JVRCTPanelContext.h"
#include "features/panel/screens/JVPanelViewControllerFactory.h"
#include "modulekit/JVModule.h"
#include "modulekit/services/JVQRCodeProtocol.h"
#include "platform/script/ScriptAsyncStorage.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "sdk/device/Service/JVHomeCacheService.h"

JV_REGISTER_CLASS(JVPanelProtocolImpl);

namespace {

// A function-local static is built on first use, so the lock and the dispatcher slot work even
// when reached during static initialisation of another source file.
std::mutex& hookLock()
{
    static std::mutex m;
    return m;
}

JVPanelProtocolImpl::EventDispatcher& dispatcher()
{
    static JVPanelProtocolImpl::EventDispatcher d;
    return d;
}

} // namespace

void JVPanelProtocolImpl::setEventDispatcher(EventDispatcher d)
{
    std::lock_guard lock(hookLock());
    dispatcher() = std::move(d);
}

void JVPanelProtocolImpl::preloadAdd(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices)
{
    JVPanelPreloader::sharedInstance()->preloadPanelsByDevices(devices);
}

std::string JVPanelProtocolImpl::panelRootDir()
{
    return JVPanelPersistentStore::sharedInstance()->rootDirPath();
}

void JVPanelProtocolImpl::cleanPanelCache()
{
    // With the error_code form a failed removal does not throw, and the code is ignored, so the
    // script storage and image cache are still cleared afterwards.
    std::error_code ec;
    std::filesystem::remove_all(panelRootDir(), ec);
    ScriptAsyncStorage::clearAllData();
    JVRCTImageDiskCache::jv_clearAllNetworkImageCached();
}

void JVPanelProtocolImpl::gotoPanelViewConrollerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
    const std::shared_ptr<JarvoSmartGroupModel>& group, const Value& userInfo)
{
    // The user info travels as the context properties; the initial properties stay an empty Value.
    JVPanelViewControllerFactory::gotoPanelViewControllerWithDevice(device, group, Value(), userInfo, nullptr);
}

void JVPanelProtocolImpl::gotoPanelViewControllerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
    const std::shared_ptr<JarvoSmartGroupModel>& group, const Value& initialProps, const Value& contextProps)
{
    JVPanelViewControllerFactory::gotoPanelViewControllerWithDevice(device, group, initialProps, contextProps, nullptr);
}

void JVPanelProtocolImpl::gotoPanelViewControllerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
    const std::shared_ptr<JarvoSmartGroupModel>& group, const Value& initialProps, const Value& contextProps,
    bool pushUntilLoaded, double waitAtLeastTime, double maxLoadingTime)
{
    JVPanelViewControllerFactory::gotoPanelViewControllerWithDevice(device, group, initialProps, contextProps,
        pushUntilLoaded, waitAtLeastTime, maxLoadingTime, false, nullptr);
}

bool JVPanelProtocolImpl::gotoQRCodeViewController(std::function<void(const std::string& text)> completion)
{
    auto scanner = JVModule::serviceOfProtocol<JVQRCodeProtocol>();
    // Without a scanner service the completion is dropped uncalled, so callers must look at the
    // returned false.
    if (!scanner)
        return false;
    scanner->gotoQRCodeViewController(std::move(completion));
    return true;
}

bool JVPanelProtocolImpl::gotoDeviceInfoViewControllerWithDeviceId(const std::string& devId, bool isCamera)
{
    auto detail = JVModule::serviceOfProtocol<JVDeviceDetailProtocol>();
    // False means either that no detail service is registered or that the service itself declined.
    return detail && detail->gotoDeviceInfoViewControllerWithDeviceId(devId, isCamera);
}

void JVPanelProtocolImpl::gotoAddGroupViewController(const std::shared_ptr<JarvoSmartGroupModel>& group)
{
    auto groups = JVModule::serviceOfProtocol<JVGroupHandleProtocol>();
    if (!group || !groups)
        return;
    Value query = Value::dict({ { "groupId", group->groupId() }, { "productId", group->productId() },
        { "groupName", group->name() } });
    // The group's type picks the editor, and types other than 1, 2 and 3 get the general one. Type
    // 1 is ambiguous and needs the mesh record to decide.
    switch (group->type()) {
    case 1: {
        // A group of a mesh that has an app key lives in a SIG mesh.
        auto mesh = JVHomeCacheService::sharedInstance()->getMeshModelWithHomeId_isSigMesh(group->homeId(), true);
        // The home's mesh must be the very one the group belongs to and carry an app key. If the
        // home's mesh is "A" and the group's is "B", the group goes to the proprietary editor even
        // when "A" has a key.
        if (mesh && mesh->meshId() == group->meshId() && !mesh->appKey().empty())
            groups->presentSIGMeshGroupWithQueryData(query, false);
        else
            groups->presentMeshGroupWithQueryData(query, false);
        break;
    }
    case 2:
        groups->presentZigbeeGroupWithQueryData(query, false);
        break;
    case 3:
        groups->presentSIGMeshGroupWithQueryData(query, false);
        break;
    default:
        groups->presentGroupWithQueryData(query, false);
        break;
    }
}

void JVPanelProtocolImpl::dispatchEventName(const std::string& name, const Value& data)
{
    // The dispatcher is copied under the lock and called after it is released. The mutex is not
    // recursive, so a handler that called setEventDispatcher while it was held would deadlock.
    EventDispatcher d;
    {
        std::lock_guard lock(hookLock());
        d = dispatcher();
    }
    // An installed dispatcher takes the event over completely; the panel context does not hear it
    // as well.
    if (d) {
        d(name, data);
        return;
    }
    // The open script panel hears it; with none open nothing happens.
    if (auto context = JVRCTPanelContext::currentPanelContext())
        context->eventDispatcher(name, data);
}

std::string JVPanelProtocolImpl::rnVersionForApp()
{
    return JarvoRNApi::version();
}

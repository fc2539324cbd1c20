#include "features/devicedetail/JVDeviceDetailProtocolImpl.h"

#include <charconv>

#include "features/devicedetail/network/JXDeviceDetailNetworkViewController.h"
#include "features/devicedetail/ui/JVDeviceInfoViewController.h"
#include "features/devicedetail/ui/JXDeviceDetailViewController.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVDeviceDetailProtocolImpl);

namespace {

bool pushOnTop(const std::shared_ptr<UIViewController>& page)
{
    auto top = JV_TopViewController();
    auto nav = top ? top->navigationController() : nullptr;
    if (!nav)
        return false;
    nav->pushViewController(page, true);
    return true;
}

} // namespace

bool JVDeviceDetailProtocolImpl::handleDeviceDetail(const Value& params)
{
    auto cache = JVHomeCacheService::sharedInstance();
    std::shared_ptr<JarvoSmartDeviceModel> device;
    std::shared_ptr<JarvoSmartGroupModel> group;
    if (std::string devId = params["devId"].stringValue(); !devId.empty())
        device = cache->getDeviceInfoWithDevId(devId);
    if (std::string groupId = params["groupId"].stringValue(); !groupId.empty()) {
        std::int64_t id = 0;
        auto [end, ec] = std::from_chars(groupId.data(), groupId.data() + groupId.size(), id);
        if (ec == std::errc() && end == groupId.data() + groupId.size() && id > 0)
            group = cache->getGroupInfoWithGroupId(id);
    }
    return gotoDeviceDetailDetailViewControllerWithDevice(device, group);
}

bool JVDeviceDetailProtocolImpl::gotoDeviceDetailDetailViewControllerWithDevice(
    const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::shared_ptr<JarvoSmartGroupModel>& group)
{
    if (!device && !group)
        return false;
    auto page = std::make_shared<JXDeviceDetailViewController>();
    page->setDevice(device);
    page->setGroup(group);
    return pushOnTop(page);
}

bool JVDeviceDetailProtocolImpl::gotoDeviceDetailNetworkViewControllerWithDeviceId(const std::string& devId)
{
    if (devId.empty() || !JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId))
        return false;
    auto page = std::make_shared<JXDeviceDetailNetworkViewController>();
    page->setDevId(devId);
    return pushOnTop(page);
}

bool JVDeviceDetailProtocolImpl::gotoDeviceInfoViewControllerWithDeviceId(const std::string& devId, bool isCamera)
{
    if (devId.empty() || !JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId))
        return false;
    auto page = std::make_shared<JVDeviceInfoViewController>();
    page->setDevId(devId);
    page->setIsCamera(isCamera);
    return pushOnTop(page);
}

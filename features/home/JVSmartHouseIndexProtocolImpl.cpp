#include "features/home/JVSmartHouseIndexProtocolImpl.h"

#include "features/home/JarvoSmartHomeUtil.h"
#include "features/home/actions/JVHomeDeviceSelectUtil.h"
#include "features/home/actions/JVJXHomeDeviceActionUtil.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Objects/JarvoSmartHomeManager.h"

JV_REGISTER_CLASS(JVSmartHouseIndexProtocolImpl);

std::shared_ptr<JarvoSmartHome> JVSmartHouseIndexProtocolImpl::currentHome() { return JarvoSmartHomeUtil::currentHome(); }

std::int64_t JVSmartHouseIndexProtocolImpl::homeId()
{
    auto home = JarvoSmartHomeUtil::currentHome();
    auto model = home ? home->homeModel() : nullptr;
    return model ? model->homeId() : 0;
}

bool JVSmartHouseIndexProtocolImpl::homeAdminValidation() { return JarvoSmartHomeUtil::homeAdminValidation(); }

void JVSmartHouseIndexProtocolImpl::showErrorDialog() { JarvoSmartHomeUtil::showErrorDialog(); }

void JVSmartHouseIndexProtocolImpl::showSpeech() { JVJXHomeDeviceActionUtil::sharedInstance()->showSpech(); }

void JVSmartHouseIndexProtocolImpl::didSelectRowWithModel_groupModel(const std::shared_ptr<JarvoSmartDeviceModel>& device,
    const std::shared_ptr<JarvoSmartGroupModel>& group)
{
    JVHomeDeviceSelectUtil::sharedInstance()->didSelectRowWithModel(device, group);
}

void JVSmartHouseIndexProtocolImpl::refreshHousesWithSuccess_failure(std::function<void(long count)> success,
    std::function<void(const NSError&)> failure)
{
    // A manager of its own for this one call; the reply keeps it alive.
    auto manager = std::make_shared<JarvoSmartHomeManager>();
    manager->getHomeListWithSuccess(
        [manager, success](const std::vector<std::shared_ptr<JarvoSmartHomeModel>>& homes) {
            if (success)
                success(long(homes.size()));
        },
        [manager, failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

bool JVSmartHouseIndexProtocolImpl::onlyOneHome()
{
    if (std::make_shared<JarvoSmartHomeManager>()->homes().size() != 1)
        return false;
    auto home = JarvoSmartHomeUtil::currentHome();
    auto model = home ? home->homeModel() : nullptr;
    if (!model)
        return false;
    return model->geoName().empty() && model->latitude() == 0 && model->longitude() == 0 && home->roomList().empty()
        && model->name() == jv_localized("jv_home_default_home_name");
}

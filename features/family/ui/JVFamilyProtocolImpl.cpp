/*
 * Answers other modules' requests by making or forwarding to the screen concerned. The rename
 * screen and the home map are returned for the caller to show, while the location picker is
 * presented here and reports through a block. Nothing is kept between calls.
 */
#include "features/family/ui/JVFamilyProtocolImpl.h"

#include "features/family/biz/JVSmartFamilyBiz.h"

#include "features/family/ui/JVFamilyScreens.h"
#include "features/family/ui/JVJXMapViewController.h"
#include "features/family/ui/JVMapViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"

JV_REGISTER_CLASS(JVFamilyProtocolImpl);

std::shared_ptr<UIViewController> JVFamilyProtocolImpl::getUpdateNameViewControllerWithOriginName(const std::string& originName,
    const std::string& leftPlaceholderText, std::function<void(const std::string& name)> doneActionBlock,
    const std::string& titleForCenterItem, const std::string& titleForRightItem)
{
    return JVSmartFamilyBiz::getUpdateNameViewControllerWithOriginName(originName, leftPlaceholderText,
        std::move(doneActionBlock), titleForCenterItem, titleForRightItem);
}

// The map is fully configured before it is returned. Its right button reads "save" whatever
// needSave says, so the title does not tell whether the home is changed.
std::shared_ptr<UIViewController> JVFamilyProtocolImpl::getMapViewControllerWithDelegate(
    std::weak_ptr<JVSelectMapAddressDelegate> delegate, bool needSave, std::int64_t homeId)
{
    auto map = std::make_shared<JVJXMapViewController>();
    map->setRightTitle(jv_localized("save"));
    map->setDelegate(std::move(delegate));
    map->setNeedSave(needSave);
    map->setHomeId(homeId);
    return map;
}

void JVFamilyProtocolImpl::gotoMapViewControllerWithDoneActionBlock(DoneBlock done)
{
    auto picker = std::make_shared<JVMapViewController>();
    picker->setRightTitle(jv_localized("save"));
    // The wrapper lets a caller pass an empty block, since calling an empty std::function throws.
    picker->setDoneActionBlock([done](const std::string& title, double latitude, double longitude) {
        if (done)
            done(title, latitude, longitude);
    });
    JVFamilyScreens::present(picker);
}

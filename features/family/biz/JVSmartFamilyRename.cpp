// JVSmartFamilyBiz: a home renamed through the rename screen.

#include "features/family/biz/JVSmartFamilyBiz.h"

#include <memory>

#include "features/family/biz/JVFamilyErrors.h"
#include "features/family/ui/JVFamilyScreens.h"
#include "features/family/ui/JVUpdateNameViewController.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Service/JVOnceOnMain.h"
#include "uikit/core/JXProgressUtils.h"

std::shared_ptr<UIViewController> JVSmartFamilyBiz::getUpdateNameViewControllerWithOriginName(const std::string& originName,
    const std::string& leftPlaceholderText, std::function<void(const std::string& name)> doneActionBlock,
    const std::string& titleForCenterItem, const std::string& titleForRightItem)
{
    auto rename = std::make_shared<JVUpdateNameViewController>();
    rename->setOriginName(originName);
    rename->setLeftPlaceholderText(leftPlaceholderText);
    rename->setDoneActionBlock(std::move(doneActionBlock));
    rename->setTitleForCenter(titleForCenterItem);
    rename->setTitleForRight(titleForRightItem);
    return rename;
}

void JVSmartFamilyBiz::updateFamilyNameWithHomeId(std::int64_t homeId, const std::string& originName,
    const std::string& leftPlaceholderText, const std::string& titleForCenterItem, const std::string& titleForRightItem,
    std::function<void(const std::string&)> success, FailureBlock failure)
{
    if (!JarvoSmartHome::homeWithHomeId(homeId)->homeModel())
        return JVOnceOnMain::fail(failure, JVFamilyErrors::make(JVFamilyErrors::kHomeNotLoaded, "the home is not loaded"));
    auto [done, failed] = JVOnceOnMain::wrap<const std::string&>(std::move(success), std::move(failure));
    auto screen = std::make_shared<std::weak_ptr<UIViewController>>();
    auto rename = getUpdateNameViewControllerWithOriginName(originName, leftPlaceholderText,
        [screen, homeId, done](const std::string& typed) {
            JVSmartFamilyBiz::sharedInstance()->renameHomeWithHomeId(homeId, typed,
                [screen, done](const std::string& kept) {
                    done(kept);
                    if (auto shown = screen->lock())
                        JVFamilyScreens::close(*shown);
                },
                [](const NSError& error) { JXProgressUtils::showError(error); });
        },
        titleForCenterItem, titleForRightItem);
    *screen = rename;
    // Closing without a save ends the operation too; after a save the
    // first answer already stands.
    if (auto page = std::dynamic_pointer_cast<JVUpdateNameViewController>(rename))
        page->setDidCloseBlock([failed] { failed(JVFamilyErrors::make(JVFamilyErrors::kCancelled, "the rename was left")); });
    if (!JVFamilyScreens::present(rename))
        failed(JVFamilyErrors::make(JVFamilyErrors::kNoService, "no screen to show the rename on"));
}

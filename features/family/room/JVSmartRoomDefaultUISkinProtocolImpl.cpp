/*
 * Builds the add-room page in one of two modes: handing the typed name back to a caller whose home
 * does not exist yet, or working on an existing home by its id.
 */
#include "features/family/room/JVSmartRoomDefaultUISkinProtocolImpl.h"

#include "features/family/room/JVAddRoomViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"

JV_REGISTER_CLASS(JVSmartRoomDefaultUISkinProtocolImpl);

std::shared_ptr<UIViewController> JVSmartRoomDefaultUISkinProtocolImpl::getAddRoomViewController_addNewRoomBlock(
    bool isNewAdd, std::function<void(const std::string& name)> addNewRoomBlock)
{
    // An empty block is replaced by one that does nothing, so the page still enters the new-home
    // mode.
    auto page = std::make_shared<JVAddRoomViewController>();
    // Without the new-home mode the page would add to a home it has no id of.
    if (isNewAdd)
        page->setAddNewRoomBlock(addNewRoomBlock ? std::move(addNewRoomBlock) : [](const std::string&) {});
    return page;
}

std::shared_ptr<UIViewController> JVSmartRoomDefaultUISkinProtocolImpl::getAddRoomViewControllerWithHomeId(std::int64_t homeId)
{
    auto page = std::make_shared<JVAddRoomViewController>();
    page->setRightTitle(jv_localized("save"));
    page->setHomeId(homeId);
    return page;
}

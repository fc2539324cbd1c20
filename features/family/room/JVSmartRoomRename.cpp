// JVSmartRoomBiz: a room renamed through the home module's rename screen.

#include "features/family/room/JVSmartRoomBiz.h"

#include <memory>

#include "features/family/biz/JVFamilyErrors.h"
#include "features/family/ui/JVFamilyProtocol.h"
#include "features/family/ui/JVFamilyScreens.h"
#include "features/family/ui/JVUpdateNameViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/device/Objects/JarvoSmartRoom.h"
#include "sdk/device/Service/JVOnceOnMain.h"
#include "uikit/core/JXProgressUtils.h"

// Opens the rename screen filled with the room's current name and answers the caller once, through
// success or failure. A failed save is only shown: the screen stays open for another try and the
// caller keeps waiting.
void JVSmartRoomBiz::gotoUpdateNameViewControllerWithRoomId(std::int64_t roomId, std::int64_t homeId,
    std::function<void(const std::string&)> success, FailureBlock failure)
{
    auto room = getRoomWithRoomId(roomId, homeId);
    if (!room || !room->roomModel())
        return JVOnceOnMain::fail(failure, JVFamilyErrors::make(JVFamilyErrors::kRoomNotLoaded, "the room is not loaded"));
    auto family = JVModule::serviceOfProtocol<JVFamilyProtocol>();
    if (!family)
        return JVOnceOnMain::fail(failure, JVFamilyErrors::make(JVFamilyErrors::kNoService, "no home module serves the rename"));
    // From here on success and failure have been moved away, so answers must go through done and
    // failed, which share a single answer.
    auto blocks = JVOnceOnMain::wrap<const std::string&>(std::move(success), std::move(failure));
    auto done = blocks.first;
    auto failed = blocks.second;
    // The save callback must close a screen that does not exist until the call below returns, so
    // it gets this holder, filled afterwards. The pointer inside is weak so that a callback kept
    // by the screen does not keep the screen alive.
    auto screen = std::make_shared<std::weak_ptr<UIViewController>>();
    auto rename = family->getUpdateNameViewControllerWithOriginName(room->roomModel()->name(), jv_localized("room_name"),
        [screen, homeId, roomId, done](const std::string& typed) {
            JVSmartRoomBiz::sharedInstance()->updateRoomName(homeId, roomId, typed,
                [screen, done](const std::string& kept) {
                    // Answer before closing: closing can run the did-close block, whose kCancelled
                    // would otherwise be the first answer and win over the saved name.
                    done(kept);
                    if (auto shown = screen->lock())
                        JVFamilyScreens::close(*shown);
                },
                [](const NSError& error) { JXProgressUtils::showError(error); });
        },
        jv_localized("room_name"), jv_localized("jv_alert_confirm"));
    *screen = rename;
    // Going back without a save ends the operation too; after a save the
    // first answer already stands.
    if (auto page = std::dynamic_pointer_cast<JVUpdateNameViewController>(rename))
        page->setDidCloseBlock([failed] { failed(JVFamilyErrors::make(JVFamilyErrors::kCancelled, "the rename was left")); });
    // Without this answer a caller would wait for a screen that never appeared.
    if (!JVFamilyScreens::push(rename))
        failed(JVFamilyErrors::make(JVFamilyErrors::kNoService, "no screen to show the rename on"));
}

// JVSmartRoomBiz: the room module's add-room page, opened for a home.

#include "features/family/room/JVSmartRoomBiz.h"

#include "features/family/room/JVRoomProtocol.h"
#include "features/family/ui/JVFamilyScreens.h"
#include "modulekit/JVModule.h"

void JVSmartRoomBiz::gotoAddRoomViewControllerWithHomeId(std::int64_t homeId) const
{
    auto rooms = JVModule::serviceOfProtocol<JVRoomProtocol>();
    if (!rooms)
        return;
    if (auto page = rooms->getAddRoomViewControllerWithHomeId(homeId))
        JVFamilyScreens::present(page);
}

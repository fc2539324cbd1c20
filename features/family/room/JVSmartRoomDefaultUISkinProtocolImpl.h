#pragma once
// JVSmartRoomDefaultUISkinProtocolImpl: the room module's JVRoomProtocol,
// the add-room pages for a home being made and for one that exists.
// Stateless.
//
// Thread-safety: main thread only.

#include "features/family/room/JVRoomProtocol.h"
#include "platform/foundation/NSObject.h"

class JVSmartRoomDefaultUISkinProtocolImpl : public NSObject, public JVRoomProtocol {
    JV_CLASS(JVSmartRoomDefaultUISkinProtocolImpl, NSObject)
public:
    std::shared_ptr<UIViewController> getAddRoomViewController_addNewRoomBlock(bool isNewAdd,
        std::function<void(const std::string& name)> addNewRoomBlock) override;
    std::shared_ptr<UIViewController> getAddRoomViewControllerWithHomeId(std::int64_t homeId) override;
};

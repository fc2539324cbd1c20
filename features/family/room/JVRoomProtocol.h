#pragma once
// JVRoomProtocol: the room module's add-room page, handed out not yet
// shown (the caller pushes it). Found with
// JVModule::serviceOfProtocol<JVRoomProtocol>(); served by
// JVSmartRoomDefaultUISkinProtocolImpl.
//
//   if (auto rooms = JVModule::serviceOfProtocol<JVRoomProtocol>())
//       push(rooms->getAddRoomViewControllerWithHomeId(homeId));
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class UIViewController;

class JVRoomProtocol {
public:
    static constexpr const char* kProtocolName = "JVRoomProtocol";
    virtual ~JVRoomProtocol() = default;

    // For a home still being made (isNewAdd): the page hands the typed name
    // to the block and closes, creating nothing in the cloud.
    virtual std::shared_ptr<UIViewController> getAddRoomViewController_addNewRoomBlock(bool isNewAdd,
        std::function<void(const std::string& name)> addNewRoomBlock) = 0;
    // For a home that exists: the page adds the room to it; its save item says "save".
    virtual std::shared_ptr<UIViewController> getAddRoomViewControllerWithHomeId(std::int64_t homeId) = 0;
};

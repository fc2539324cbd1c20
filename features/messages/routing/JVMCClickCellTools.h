#pragma once
// JVMCClickCellTools: what a tap on a message's detail link opens. Most
// links open as they are; a device panel ("panel?devId") or an automation
// editor ("editScene?sceneId") first has its home looked up in the cloud.
// In another home the user is asked to switch; the home switches only then
// (the current home's id, then kJVMCNotificationHomeIdDidChanged whose
// block the home screen runs once it has reloaded), and the target opens
// only when it is found in the (switched) home: a device whose id is
// exactly the link's devId among the home's own or shared devices, an
// automation the scene service knows (when it does not yet, the home's
// rules are read fresh first). Otherwise the user is told it is gone. A failed lookup shows its error and switches nothing.
//
// The link is the cloud's text, so it opens as a route from outside the
// app (JVRouteOrigin::External).
//
//   JVMCClickCellTools::handleClick(message);
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "sdk/device/Message/JarvoSmartMessageListModel.h"

class JarvoSmartHome;

class JVMCClickCellTools {
public:
    static void handleClick(const JarvoSmartMessageListModel& item);
    // The link's devId for a panel link; "" for any other.
    static std::string parseDevIdFromItem(const JarvoSmartMessageListModel& item);
    // After the lookup: `dev` a device (else an automation), `answer` {ownerId, name, isSharing}.
    static void getHomeIdSuccessWithDev(bool dev, const Value& answer, const JarvoSmartMessageListModel& item);
    static void handleCurrentHomeDevice(const std::shared_ptr<JarvoSmartHome>& home, const JarvoSmartMessageListModel& item);
    static void handleCurrentHomeAuto(const std::string& sceneId, const JarvoSmartMessageListModel& item);
    // The query after the first "?": pairs cut at "&" and ";", each exactly
    // "key=value", both percent-decoded; a later key wins. nil when empty.
    static Value dictionaryFromRoute(const std::string& url);

    // Whether `home` holds a device, its own or shared to it, with exactly this id.
    static bool homeHoldsDevice(const std::shared_ptr<JarvoSmartHome>& home, const std::string& devId);
    // The current home as the app holds it; nullptr when none is loaded.
    static std::shared_ptr<JarvoSmartHome> currentHome();
    static std::int64_t currentHomeId();
    // Makes `homeId` the current home and tells the home screen, which runs
    // `then` once it has reloaded that home.
    static void switchHome(std::int64_t homeId, std::function<void()> then);
    static void openOutside(const std::string& url);
};

#pragma once
// JVUserCenterProtocol: what the "me" tab module offers other modules:
// its own screen, and the feedback, app-lock and upgrade-check services
// passed through to whoever serves them. A service that is missing makes
// the call do nothing.
//
//   if (auto me = JVModule::serviceOfProtocol<JVUserCenterProtocol>())
//       me->gotoUserCenterViewController();
//
// Thread-safety: main thread only.

#include <string>

class JVUserCenterProtocol {
public:
    static constexpr const char* kProtocolName = "JVUserCenterProtocol";
    virtual ~JVUserCenterProtocol() = default;

    virtual void gotoFeedBackViewControllerWithKey(const std::string& key, bool withoutRefresh) = 0;
    // Pushes a new "me" screen on the top screen's navigation controller.
    virtual void gotoUserCenterViewController() = 0;
    virtual void gesturePasswordWindowStart() = 0;
    virtual void appUpgradeViewCheckVersion() = 0;
};

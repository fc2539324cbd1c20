#pragma once
// JVSmartUserCenterDefaultUISkinProtocolImpl: the "me" tab's service for
// JVUserCenterProtocol. It opens the tab's screen on the top navigation
// controller and passes the feedback, app-lock and upgrade-check calls to
// the services that own them (nothing happens when one is missing).
//
// Thread-safety: main thread only.

#include "modulekit/services/JVUserCenterProtocol.h"
#include "platform/foundation/NSObject.h"

class JVSmartUserCenterDefaultUISkinProtocolImpl : public NSObject, public JVUserCenterProtocol {
    JV_CLASS(JVSmartUserCenterDefaultUISkinProtocolImpl, NSObject)
public:
    void gotoFeedBackViewControllerWithKey(const std::string& key, bool withoutRefresh) override;
    void gotoUserCenterViewController() override;
    void gesturePasswordWindowStart() override;
    void appUpgradeViewCheckVersion() override;
};

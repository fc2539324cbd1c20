#pragma once
// JVRCTReviewLoginManager and JVRCTReviewUserCenterManager: the
// store-review app's targets "login" and "userCenter". Login actions check
// their payload in a fixed order (first failure rejects with its message)
// and sign in, register, send and check codes and reset passwords through
// the account; "logout" signs out on the main queue without the module's
// queue waiting for it, and the script hears "logoutNotification" when it
// is done. The user record given to scripts never carries the session id.
//
//   JVRCTReviewLoginManager::shareInstance()->setup();
//   JVRCTReviewUserCenterManager::setup();
//
// Every action settles its promise exactly once; actions that open a
// screen (the country picker, the agreement and privacy pages, the user
// centre's routes) resolve with nothing once the screen is asked for, or
// reject "not available" when this app has no such screen.
//
// Thread rule: handlers start on the review module's queue; account and
// screen work runs on the main queue, where the promise settles.
#include <memory>

#include "platform/foundation/Value.h"
#include "uikit/country/JXSelectCountryViewController.h"

class JVRCTReviewLoginManager : public ATSelectCountryDelegate {
public:
    static std::shared_ptr<JVRCTReviewLoginManager> shareInstance();
    JVRCTReviewLoginManager();
    ~JVRCTReviewLoginManager();
    void setup();
    // "countrySelect": the country picker over the top screen; false when
    // no screen is up to present it on. The pick goes to the script as
    // "selectCountry" {"countryCode", "countryName"}.
    bool presentCountryPicker();
    void didSelectCountry_model(JXSelectCountryViewController& picker, const JXCountryModel& model) override;

private:
    std::shared_ptr<int> m_observerOwner { std::make_shared<int>(0) };
};

class JVRCTReviewUserCenterManager {
public:
    static std::shared_ptr<JVRCTReviewUserCenterManager> shareInstance();
    JVRCTReviewUserCenterManager();
    ~JVRCTReviewUserCenterManager();
    static void setup();
    // The signed-in user as scripts see it: no session id.
    static Value userRecord();

private:
    std::shared_ptr<int> m_observerOwner { std::make_shared<int>(0) };
};

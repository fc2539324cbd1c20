#pragma once
// What the home screen's screens share about the current home: its live
// object, the check that the user may manage it (a member is told why
// not), and the dialog that answers a pending invitation.
//
//   if (!JarvoSmartHomeUtil::homeAdminValidation()) return;   // the refusal is shown
//   if (JarvoSmartHomeUtil::checkHomeIsPending(home)) return; // the dialog is up
//
// The current home is the one JVSmartHouseHomeBiz keeps ("kCurrentHomeIdKey").
//
// Thread-safety: main thread.

#include <functional>
#include <memory>
#include <string>

#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "sdk/device/Objects/JarvoSmartHome.h"

class JarvoSmartHomeManager;

class JarvoSmartHomeUtil {
public:
    static constexpr const char* kNotificationHomeAcceptAdd = "kNotificationHomeAcceptAdd";

    // The object of the stored current home; home 0 (no model) without one.
    static std::shared_ptr<JarvoSmartHome> currentHome();
    // True when the user administers `home` (its "admin" flag), the check
    // before a home-level change. Without a home it opens "jumpHome"; a
    // plain member gets the refusal alert.
    static bool homeAdminValidation(const std::shared_ptr<JarvoSmartHomeModel>& home);
    // The current home's check: role 1 or more. Without a current home it
    // opens "jumpHome"; a member gets the refusal alert.
    static bool homeAdminValidation();
    // What became of an answered invitation: accepted or declined, and
    // whether the cloud took the answer.
    using Answered = std::function<void(bool accept, bool ok)>;
    // True, with the accept/refuse dialog up, for an invited home.
    static bool checkHomeIsPending(const std::shared_ptr<JarvoSmartHomeModel>& home, Answered answered = nullptr);
    // The invitation answer behind the dialog's buttons. Refusing marks the
    // home under "kDefaultHomeRemove" first and clears the mark on failure;
    // accepting posts "kNotificationHomeAcceptAdd". Failures are shown.
    static void answerInvitation(std::int64_t homeId, bool accept, Answered answered = nullptr);

    // The firmware-upgrade notice, once per signed-in user on this phone;
    // its button opens the upgrade page ("updevice"/"season" from the
    // domain service, in English outside China; else the brand's default).
    static void showErrorDialog();
    // The brand's upgrade page when the domain service names none:
    // custom.json's "firmware_notice_url", else the built-in default.
    static std::string defaultUpgradePageUrl();
    static constexpr const char* kDefaultUpgradePageUrl = "https://www.kalvor.test/updevice/season";

    static std::shared_ptr<JarvoSmartHomeManager> homeManager();
};

#pragma once
// JVSettingsProtocol: the settings module's service. The app shell starts
// the automatic app-version check through it shortly after launch; panels
// ask it whether app sounds are on; the tabs ask it for the rating prompt.
// Absent (no settings module in the brand's list), callers do without.

#include <cstdint>
#include <functional>

class JVSettingsProtocol {
public:
    static constexpr const char* kProtocolName = "JVSettingsProtocol";
    virtual ~JVSettingsProtocol() = default;

    // Asks the cloud whether a newer app is offered and prompts when so.
    virtual void appUpgradeViewCheckVersion() = 0;
    virtual bool soundEnabled() = 0;
    virtual void gotoAppStore(std::function<void()> success, std::function<void()> failure) = 0;
    virtual void gotoAppStore(std::int64_t appId) = 0;
    virtual void showCommentDialogIfNeed() = 0;
};

#pragma once
// A settings service for panel tests that run without the module framework:
// registered on the panel mediator's own registry, it answers the app's
// sound switch; the system-sound stand-in records the clicks instead of
// playing them. Everything is put back when it goes away.

#include <memory>
#include <string>
#include <vector>

#include "features/panel/JVPanelMediator.h"
#include "modulekit/services/JVSettingsProtocol.h"
#include "platform/media/JVSystemSound.h"

class PanelTestSettings : public NSObject, public JVSettingsProtocol {
    JV_CLASS(PanelTestSettings, NSObject)
public:
    bool sound { true };
    void appUpgradeViewCheckVersion() override { }
    bool soundEnabled() override { return sound; }
    void gotoAppStore(std::function<void()>, std::function<void()>) override { }
    void gotoAppStore(std::int64_t) override { }
    void showCommentDialogIfNeed() override { }
};

class ScopedPanelHost {
public:
    ScopedPanelHost()
    {
        JVPanelMediator::sharedInstance().setIsJVModule(false);
        JVPanelMediator::sharedInstance().registService(JVSettingsProtocol::kProtocolName, settings);
        JVSystemSound::setPlayer([clicks = clicks](const std::string& path) { clicks->push_back(path); });
    }
    ~ScopedPanelHost()
    {
        JVPanelMediator::sharedInstance().unregistServiceOfProtocol(JVSettingsProtocol::kProtocolName);
        JVPanelMediator::sharedInstance().setIsJVModule(true);
        JVSystemSound::setPlayer(nullptr);
    }
    ScopedPanelHost(const ScopedPanelHost&) = delete;
    ScopedPanelHost& operator=(const ScopedPanelHost&) = delete;

    std::shared_ptr<PanelTestSettings> settings { std::make_shared<PanelTestSettings>() };
    std::shared_ptr<std::vector<std::string>> clicks { std::make_shared<std::vector<std::string>>() };
};

#pragma once
// JVRCTPublicManager: the general-purpose native module of panels: facts of
// the phone and the app, how the panel's device is reached, routes, sharing
// and the microphone's level meter ("audioRecorderChange" {"volume"} every
// 0.05 s of the platform clock while listening, from -10 for silence to
// 100). Its own events go out on the panel's app channel and its own.
//
// What a panel may reach is bounded: "jumpTo" opens only the routes of
// allowedRoutes(), and as routes from outside the app; the member screens'
// routes carry the page's own name ("panelPage", pageToken()), and their
// results ("addMember", "linkMember") reach that page alone; "shareMsg" reads a
// file only inside the panel's own folders (its bundle's folder and the
// picked-photos folder); the phone facts carry a position, and
// "getWiFiSsid" a network name, only while the user allows the app to use
// the location. Bluetooth devices report "BLE" as their network type.
//
// Dialogs: a text input ("showEditDialog": confirm [text], cancel []; an
// empty text shows "cannot_input_empty_string" and answers cancel, so the
// call still ends), a confirm and a tip alert, and the bottom list
// (confirm [title], at most once, never on cancel). The screen's
// brightness is the main screen's kept value (a desktop drives no
// backlight); a brightness that is not a number changes nothing.
//
// Module constants (NativeModules.JVRCTPublicManager.<key>): "mobileInfo",
// "panelInfo" {"isVDevice"} and "lang" (the product's language pack, or
// {}). They are built on the main queue when the module is made and again
// when its panel is known; a script reads the ones current when it first
// reaches the module.
//
// Thread rule: methods and the meter's timer on the main queue;
// constantsToExport from any thread.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "features/panel/bridges/JVRCTBridgeModule.h"
#include "sdk/base/mqtt/JarvoSmartMQTTChannelDelegate.h"

class JVAudioLevelMeter;
class NSTimer;

class JVRCTPublicManager : public JVRCTBridgeModule, public JarvoSmartMQTTChannelDelegate,
                           public JVRCTPanelContextModule {
    JV_CLASS(JVRCTPublicManager, JVRCTBridgeModule)
public:
    JVRCTPublicManager();
    ~JVRCTPublicManager() override;
    std::vector<std::string> supportedEvents() const override
    {
        return { "enterForegroundEvent", "enterBackgroundEvent", "scanResult", "networkStateChange", "addMember",
            "linkMember", "audioRecorderChange" };
    }

    // The meter's volume for an average input power in decibels.
    static int volumeForAveragePower(float decibels);
    // The routes a panel may open.
    static const std::vector<std::string>& allowedRoutes();
    // Whether `path` lies inside one of `roots` (after resolving "..",
    // links and the like).
    static bool isInsideFolders(const std::string& path, const std::vector<std::string>& roots);

    Value mobileInfo() const;
    // The module constants, built now. Main queue.
    Value constants() const;
    Value constantsToExport() const override;
    bool isMetering() const { return m_timer != nullptr; }
    void checkMeter();

    // This page's name in the member routes it opens.
    const std::string& pageToken() const { return m_pageToken; }

    // Joins the MQTT channel's delegates once the module has its panel.
    void panelContextDidSetup() override;

    bool respondsTo_mqttChannel_connectState_error() const override { return true; }
    void mqttChannel_connectState_error(JarvoSmartMQTTChannel& channel, std::int64_t state,
        const std::optional<NSError>& error) override;

private:
    std::string networkType() const;
    std::string netType() const;
    std::vector<std::string> panelFolders() const;
    void shareMsg(const Value& message);
    void startListening();
    void stopListening();
    void observe();
    void back();
    void showEditDialog(const ScriptCall& call);
    void showAlert(const ScriptCall& call, bool withTitle);
    void refreshConstants();

    std::shared_ptr<NSTimer> m_timer;
    std::shared_ptr<JVAudioLevelMeter> m_audioController;
    std::shared_ptr<JarvoSmartMQTTChannel> m_channel;
    mutable std::mutex m_constantsLock;
    Value m_constants;
    std::shared_ptr<int> m_observerOwner { std::make_shared<int>(0) };
    bool m_observing { false };
    const std::string m_pageToken;
};

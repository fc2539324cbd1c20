#pragma once
// JVRCTMusicManager: the music rhythm of light panels. It holds its own
// subscription to the app's music analyser (JVRCTMusicDelegate), switches
// the microphone on and off for its panel, sets the loudness threshold, and
// relays each colour as "audioRgbChange" on the panel's app channel and on
// its own. Playing music files is not offered: the list is empty and
// "playMusic" fails (domain "playMusicError", code 1).
//
// Thread rule: methods on the module's own serial queue; colours arrive on
// the main queue.
#include <memory>
#include <mutex>

#include "features/panel/bridges/JVRCTBridgeModule.h"
#include "features/panel/bridges/JVRCTMusicDelegate.h"

class JVRCTMusicManager : public JVRCTBridgeModule {
    JV_CLASS(JVRCTMusicManager, JVRCTBridgeModule)
public:
    JVRCTMusicManager();
    ~JVRCTMusicManager() override;
    std::shared_ptr<DispatchQueue> methodQueue() const override { return ownQueue(); }
    std::vector<std::string> supportedEvents() const override { return { "audioRgbChange" }; }

    void musicDelegate_didUpdateMusicRGB(const Value& rgb);
    bool isListening() const;

private:
    std::shared_ptr<JVRCTMusicDelegate::Subscription> subscription();
    void answerEmpty(const ScriptCall& call);

    mutable std::mutex m_lock;
    std::shared_ptr<JVRCTMusicDelegate::Subscription> m_subscription;
};

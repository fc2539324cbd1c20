#pragma once
// JVSiriShortcutProtocol: a voice-shortcut provider, which would give each
// tap-to-run scene a spoken phrase that runs it. The app registers none,
// so its screens look the provider up on each use and, finding nothing,
// show no button and no phrase.
//
//   if (auto voice = JVModule::serviceOfProtocol<JVSiriShortcutProtocol>()) voice->...
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <string>

#include "sdk/scene/Model/JarvoSmartSceneModel.h"

class UIButton;
class UIViewController;

class JVSiriShortcutProtocol {
public:
    static constexpr const char* kProtocolName = "JVSiriShortcutProtocol";
    virtual ~JVSiriShortcutProtocol() = default;
    virtual bool shortcutAvailable() = 0;
    virtual std::shared_ptr<UIButton> getDefaultAddToSiriButton() = 0;
    virtual std::optional<std::string> getSiriPhraseWithSceneId(const std::string& sceneId) = 0;
    virtual void handleSiriShortcutWithScene_cantainerController(const std::shared_ptr<JarvoSmartSceneModel>& scene,
        const std::shared_ptr<UIViewController>& container) = 0;
};

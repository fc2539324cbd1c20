#pragma once
// JVSmartSceneProtocol: what the scene module offers other modules through
// the service registry: run a scene with its run card, hand over a loaded
// list (the scene cache then finds rules by id), open the editor of a rule,
// and the current home's rules for the panels and the home header.
//
//   if (auto scenes = JVModule::serviceOfProtocol<JVSmartSceneProtocol>())
//       scenes->executeScene(model, nullptr, showError);
//
// Thread-safety: main thread only; every operation with blocks ends in
// exactly one of them there.

#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

class JVSmartSceneProtocol {
public:
    static constexpr const char* kProtocolName = "JVSmartSceneProtocol";
    using SceneList = std::vector<std::shared_ptr<JarvoSmartSceneModel>>;
    using Done = std::function<void()>;
    using Failure = std::function<void(const NSError&)>;

    virtual ~JVSmartSceneProtocol() = default;
    virtual void executeScene(const std::shared_ptr<JarvoSmartSceneModel>& scene, Done done, Failure failure) = 0;
    virtual void resetScenes(const SceneList& scenes) = 0;
    // False when the rule cannot be opened (not the user's to change, or no
    // editor in this app); the user has been told.
    virtual bool editScene(const std::shared_ptr<JarvoSmartSceneModel>& scene) = 0;
    // A new rule's editor, presented over the top screen; `added` is told
    // once, with the saved rule, if the user creates one. The editor asks
    // which kind by its entries, so both open the same editor. False when
    // it cannot open (not the user's home to change); the user was told.
    using Added = std::function<void(const std::shared_ptr<JarvoSmartSceneModel>&, bool)>;
    virtual bool addScene(Added added)
    {
        (void)added;
        return false;
    }
    virtual bool addAutoScene(Added added) { return addScene(std::move(added)); }
    // The rule with this id the app knows, nullptr when none.
    virtual std::shared_ptr<JarvoSmartSceneModel> sceneWithId(const std::string& sceneId) = 0;
    // The current home's rules, fresh from the cloud (the cached list, when
    // the cloud fails and one is kept).
    virtual void homeScenes(std::function<void(const SceneList&)> success, Failure failure) = 0;
    // Switches an automation of the current home.
    virtual void setAutomationEnabled(const std::string& sceneId, bool enable, Done done, Failure failure) = 0;
    // A device panel's action for the rule being edited: replaces the
    // action at `taskPosition` (none or -1 appends) and brings the editor
    // back; an error when no rule is being edited or the action is refused.
    virtual std::optional<NSError> addSceneDeviceAction(const std::string& devId, std::optional<std::int64_t> taskPosition,
        const std::string& executor, const Value& executorProperty, const Value& extraProperty, const Value& actionDisplayNew)
    {
        (void)devId, (void)taskPosition, (void)executor, (void)executorProperty, (void)extraProperty, (void)actionDisplayNew;
        return NSError("JVSmartSceneProtocol", 1501, "not available");
    }
};

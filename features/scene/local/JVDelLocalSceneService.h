#pragma once
// JVDelLocalSceneService: deletes a scene some of whose actions a Zigbee
// gateway keeps by itself. After the user confirms, the gateways are told
// to drop the scene's sub-devices (JVLocalSceneHandleSevice, under the
// progress sheet), then the cloud deletes the rule, or the home's
// recommendation for a template. What the gateways did does not stop the
// cloud delete; gateways that did not confirm the removal are named to the
// user, since they may still run the scene on their own.
//
//   auto service = std::make_shared<JVDelLocalSceneService>();
//   service->deleteSceneWithSceneModel_success_failure(model, done, failed);
//
// Cancelling ends the operation with neither block; otherwise exactly one
// of them runs, on the main queue.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/scene/local/JVLocalSceneModel.h"
#include "platform/foundation/NSError.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

class JVLocalSceneHandleSevice;
class JVVerificationView;

class JVDelLocalSceneService : public std::enable_shared_from_this<JVDelLocalSceneService> {
public:
    using Done = std::function<void()>;
    using Failure = std::function<void(const NSError&)>;

    // The scene's local entries: its data-point actions on Zigbee
    // sub-devices that carry a gateway's ids ("sid", "gid").
    static JVLocalSceneEntries localEntries(const JarvoSmartSceneModel& scene);

    void deleteSceneWithSceneModel_success_failure(std::shared_ptr<JarvoSmartSceneModel> scene, Done success,
        Failure failure);
    // The confirmed delete (the confirmation's Delete runs it).
    void deleteSmartScene();

    // Gateways that did not confirm the removal in the last delete.
    const std::vector<std::string>& keptGateways() const { return m_keptGateways; }
    std::shared_ptr<JVLocalSceneHandleSevice> sceneHandel();
    const std::shared_ptr<JVVerificationView>& verificationView() const { return m_verificationView; }

private:
    void handleDeleteScene();

    std::shared_ptr<JarvoSmartSceneModel> m_sceneModel;
    std::shared_ptr<JVLocalSceneHandleSevice> m_sceneHandel;
    std::shared_ptr<JVVerificationView> m_verificationView;
    JVLocalSceneEntries m_localSceneModelArray;
    std::vector<std::string> m_keptGateways;
    Done m_success;
    Failure m_failure;
};

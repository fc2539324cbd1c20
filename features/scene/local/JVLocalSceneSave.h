#pragma once
// JVLocalSceneSave: the scene editor's gateway-local step of a save. When
// a changed scene with actions on Zigbee sub-devices is panel-bound (scene
// type 1) or was held by a gateway when the editor opened it (and is not
// a local-linkage rule), its entries are written into the gateways first
// (JVLocalSceneHandleSevice) under the verification sheet; the sheet shows
// the result per device with Retry; closing it writes "gid", "sid" and
// "gwId" into the extra properties of every accepted action and hands on
// to the cloud save, whether or not devices failed.
//
//   step->load(*cached);                                   // when the editor opens a rule
//   if (!step->start(session->currentSceneModel(), type, [saver] { saver->handleSaveScene(); }))
//       saver->handleSaveScene();
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "features/scene/local/JVLocalSceneModel.h"
#include "features/scene/local/JVVerificationView.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

class JVLocalSceneHandleSevice;

class JVLocalSceneSave : public JVVerificationViewDelegate, public std::enable_shared_from_this<JVLocalSceneSave> {
public:
    using Actions = std::vector<std::shared_ptr<JarvoSmartSceneActionModel>>;
    // Gateway id -> "<gid>_<sid>".
    using GatewayScenes = std::map<std::string, std::string>;

    // The entries of a scene as loaded: its actions on Zigbee sub-devices
    // that carry "gwId" and "sid", with the gateways' ids.
    static JVLocalSceneEntries processPreLocalDevList(const Actions& actions, GatewayScenes& gwSceneDic);
    // The entries to write for the edited scene; `held` tells whether a
    // gateway held it when loaded.
    static JVLocalSceneEntries entriesFor(const JarvoSmartSceneModel& edited, const GatewayScenes& gwSceneDic, bool& held);
    // Whether these entries go to the gateways before the cloud.
    static bool writesGateways(const JarvoSmartSceneModel& edited, std::uint64_t sceneType,
        const JVLocalSceneEntries& entries, bool held);
    static void rewriteSceneActionsWithSaveLocalSceneResult(JarvoSmartSceneModel& edited, const JVLocalSceneEntries& entries);

    void load(const JarvoSmartSceneModel& loaded);
    // True when the gateways are written first; `proceed` then runs once,
    // when the sheet is closed. False: nothing to write, save at once.
    bool start(const std::shared_ptr<JarvoSmartSceneModel>& edited, std::uint64_t sceneType, std::function<void()> proceed);

    void JVVerificationViewDidDismiss() override;
    void JVVerificationViewDidDismissRetry() override;

    const GatewayScenes& gwSceneDic() const { return m_gwSceneDic; }
    const JVLocalSceneEntries& preDevList() const { return m_preDevList; }
    const JVLocalSceneEntries& localSceneModelArray() const { return m_localSceneModelArray; }
    const std::set<std::string>& devIdSet() const { return m_devIdSet; }
    const std::shared_ptr<JVVerificationView>& verificationView() const { return m_verificationView; }
    std::shared_ptr<JVLocalSceneHandleSevice> localSceneHandel();
    bool isWriting() const { return m_writing; }

private:
    void saveZigbeeLocalScene();
    void showResultView();

    GatewayScenes m_gwSceneDic;
    JVLocalSceneEntries m_preDevList;
    JVLocalSceneEntries m_localSceneModelArray;
    std::set<std::string> m_devIdSet;
    std::shared_ptr<JarvoSmartSceneModel> m_edited;
    std::shared_ptr<JVVerificationView> m_verificationView;
    std::shared_ptr<JVLocalSceneHandleSevice> m_localSceneHandel;
    std::function<void()> m_proceed;
    bool m_writing { false };
};

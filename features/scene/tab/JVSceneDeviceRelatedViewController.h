#pragma once
// JVSceneDeviceRelatedViewController: the rules of the current home that
// use one device (entity type 0) or group (1) in a condition or an action,
// fresh from the cloud, tap-to-run scenes first. A tap on a scene runs it;
// the device settings page's scenes row and the route
// "jv_scene_device_related_scenes" open it.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "features/scene/list/JVSceneLists.h"
#include "uikit/base/JXBaseViewController.h"

class UIControl;
class UILabel;

class JVSceneDeviceRelatedViewController : public JXBaseViewController {
    JV_CLASS(JVSceneDeviceRelatedViewController, JXBaseViewController)
public:
    void setEntity(std::string entityId, int entityType)
    {
        m_entityId = std::move(entityId);
        m_entityType = entityType;
    }
    const std::string& entityId() const { return m_entityId; }
    int entityType() const { return m_entityType; }

    void viewDidLoad() override;
    void loadData();
    // The rules among `all` that use the entity: scenes, then automations.
    static JVSceneLists::SceneList related(const JVSceneLists::SceneList& all, const std::string& entityId);
    const JVSceneLists::SceneList& rules() const { return m_rules; }
    // A tap on a card: runs a tap-to-run scene, opens an automation.
    void tapRule(std::size_t row);
    void editRule(std::size_t row);
    // Switches an automation; the card follows the cloud's answer.
    void switchRule(std::size_t row);

private:
    void rebuild();

    std::string m_entityId;
    int m_entityType { 0 };
    JVSceneLists::SceneList m_rules;
    std::vector<std::shared_ptr<UIControl>> m_cards;
    std::shared_ptr<UILabel> m_empty;
};

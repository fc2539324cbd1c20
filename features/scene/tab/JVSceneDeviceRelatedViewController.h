#pragma once
// JVSceneDeviceRelatedViewController: the current home's tap-to-run scenes
// and automations that involve one device (entity type 0) or one group (1),
// filtered from the lists the scene store holds, in two sections of cards,
// scenes first. A rule is related when a device condition names the device
// (device page only), or an action sets the device or, on a device page, a
// group the device is a member of. A tap runs a tap-to-run scene and opens
// an automation in the editor; the "···" button opens a scene, the switch
// turns an automation on or off. The page filters again each time it comes
// back. The device settings page's scenes row and the route
// "jv_scene_device_related_scenes" open it.
//
// With nothing related, the empty view offers one who may change the
// home's rules "Add a smart": the add-smart page, presented, whose cards
// open the guide of a scene or an automation.
//
// The store is asked for the home's list only when it holds none yet (the
// Smart tab not visited since sign-in).
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "features/scene/list/JVSceneLists.h"
#include "platform/uikit/lists/UICollectionViewFlowLayout.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVEmptyView;
class UIButton;

class JVSceneDeviceRelatedViewController : public JXBaseViewController,
                                           public UICollectionViewDataSource,
                                           public UICollectionViewDelegateFlowLayout {
    JV_CLASS(JVSceneDeviceRelatedViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr int kDevice = 0;
    static constexpr int kGroup = 1;

    void setEntity(std::string entityId, int entityType)
    {
        m_entityId = std::move(entityId);
        m_entityType = entityType;
    }
    const std::string& entityId() const { return m_entityId; }
    int entityType() const { return m_entityType; }

    // Whether a group holds a device.
    using Membership = std::function<bool(const std::string& groupId, const std::string& devId)>;
    // The home cache's members.
    static Membership kitMembership();
    static bool isRelated(const JarvoSmartSceneModel& rule, const std::string& entityId, int entityType,
        const Membership& members);

    void viewDidLoad() override;
    void viewDidAppearNotAtFirstTime(bool animated) override;

    const JVSceneLists::SceneList& sceneList() const { return m_sceneList; }
    const JVSceneLists::SceneList& automationList() const { return m_automationList; }
    // The scenes, then the automations.
    JVSceneLists::SceneList rules() const;
    const std::shared_ptr<UICollectionView>& collectionView() const { return m_collection; }
    const std::shared_ptr<JVEmptyView>& emptyView() const { return m_empty; }
    // The empty view's way to a new rule; shown only with the empty view.
    const std::shared_ptr<UIButton>& addSmartButton() const { return m_addSmart; }
    void presentAddSmart();

    // A tap on a card: runs a tap-to-run scene, opens an automation.
    void tapRule(std::size_t index);

    // UICollectionViewDataSource
    long numberOfSectionsInCollectionView(UICollectionView&) override;
    long collectionView_numberOfItemsInSection(UICollectionView&, long section) override;
    std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& view,
        const NSIndexPath& indexPath) override;
    std::shared_ptr<UICollectionReusableView> collectionView_viewForSupplementaryElementOfKind_atIndexPath(
        UICollectionView& view, const std::string& kind, const NSIndexPath& indexPath) override;
    // UICollectionViewDelegate
    void collectionView_didSelectItemAtIndexPath(UICollectionView& view, const NSIndexPath& indexPath) override;

private:
    void initData();
    void initView();
    void reloadList();
    void makeAddSmartButton();
    // The section's list: the scenes come first when there are any.
    const JVSceneLists::SceneList* listOf(long section) const;
    std::shared_ptr<JarvoSmartSceneModel> ruleAt(const NSIndexPath& indexPath) const;
    std::size_t flatIndex(const NSIndexPath& indexPath) const;
    void edit(const std::shared_ptr<JarvoSmartSceneModel>& rule);
    void switchRule(const std::shared_ptr<JarvoSmartSceneModel>& rule, bool on);

    std::string m_entityId;
    int m_entityType { kDevice };
    JVSceneLists::SceneList m_sceneList;
    JVSceneLists::SceneList m_automationList;
    std::shared_ptr<UICollectionView> m_collection;
    std::shared_ptr<JVEmptyView> m_empty;
    std::shared_ptr<UIButton> m_addSmart;
    bool m_entityFound { false };
};

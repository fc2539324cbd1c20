#pragma once
// JVSmartSceneIndexViewController: the "Smart" tab's page: the current home's
// tap-to-run scenes (JVSceneListViewContrller) and automations
// (JVAutoListViewController) on two pages side by side (a paging
// container: swipe between them, or tap the segment above). It loads the
// lists through the scene business object (JVSmartSceneHomeBiz), splits
// them between the pages and reloads when a page is pulled, when the
// business object asks (list, home, group and gateway changes), when a
// rule is saved (and moves to the new rule's page), and when another
// phone changes one (MQTT 401). The top bar shows the home's name (the
// switcher) or the user's avatar, and the camera grid, speech and add
// buttons; the menu opens ordering and the execution log.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "features/home/switcher/JVHomeManagerDelegate.h"
#include "features/scene/list/JVSmartSceneHomeBiz.h"
#include "features/scene/tab/JVAutoListViewController.h"
#include "features/scene/tab/JVSceneListViewContrller.h"
#include "modulekit/paging/JVTabPagingContainerProtocols.h"
#include "modulekit/transition/JVSceneIndexAnimationProtocol.h"
#include "modulekit/transition/JVTransitionProtocol.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Objects/JarvoSmartHomeManager.h"
#include "uikit/base/JXBaseViewController.h"
#include "uikit/segment/JVSegmentedControl.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JarvoSmartSceneModel;
class JVSceneIndexNaviBarLeftView;
class JVSceneIndexNaviBarRightView;
class JVSmartRefreshHeader;
class JVTabPagingContainer;
class UIButton;
class UIControl;

class JVSmartSceneIndexViewController : public JXBaseViewController,
                                   public JVSegmentControlDelegate,
                                   public JVTabPagingContainerDataSource,
                                   public JVTabPagingContainerDelegate,
                                   public JVSceneListDataDelegate,
                                   public JVAutoListDataDelegate,
                                   public JVSmartSceneHomeBizDelegate,
                                   public JVHomeManagerDelegate,
                                   public JarvoSmartHomeManagerDelegate,
                                   public JarvoSmartHomeDelegate,
                                   public JVTransitionProtocol,
                                   public JVSceneIndexAnimationProtocol {
    JV_CLASS(JVSmartSceneIndexViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr double kSegmentHeight = 52;
    // Counted when the lists are asked for without a current home.
    static constexpr const char* kEventListWithoutHome = "3f7119a377c03a09b7fd4b5a65feaaf5";
    // Heard with {"homeId": id}: that home's devices changed; the camera
    // button of the current home follows.
    static constexpr const char* kDefaultHomeDeviceListRefresh = "kDefaultHomeDeviceListRefresh";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // Every list, templates included; then without them.
    void loadData();
    void loadDataWithoutRecomScene();
    // Hands the tap-to-run scenes and the automations to their pages.
    void handleSceneList(const JVSmartSceneHomeBiz::SceneList& scenes);
    // The last list handed to the pages.
    const JVSmartSceneHomeBiz::SceneList& scenes() const { return m_scenes; }
    // 0 the tap-to-run page, 1 automations; other values are ignored.
    void selectPage(std::int64_t index);
    std::int64_t selectedPage() const { return m_page; }
    // The menu under its button: ordering of the page shown, and the log.
    void showMenu();
    // The guide of a new tap-to-run scene or automation, by the page shown.
    void addRule();
    // The top bar's left and right for who the user is now.
    void refreshHomeContent();

    // The current home's name, as the bar shows it.
    const std::string& titleText() const { return m_titleText; }
    const std::shared_ptr<JVSceneListViewContrller>& sceneVC() const { return m_sceneVC; }
    const std::shared_ptr<JVAutoListViewController>& autoVC() const { return m_autoVC; }
    // The cards of the page shown (tests).
    const std::vector<std::shared_ptr<UIControl>>& cards() const { return shownPage().cards(); }
    // The pull-to-refresh header of the page shown.
    const std::shared_ptr<JVSmartRefreshHeader>& refreshHeader() const { return shownPage().refreshHeader(); }
    const std::shared_ptr<JVSceneIndexNaviBarLeftView>& leftNavView() const { return m_leftNav; }
    const std::shared_ptr<JVSceneIndexNaviBarRightView>& rightNavView() const { return m_rightNav; }
    const std::shared_ptr<JVTabPagingContainer>& pagingView() const { return m_paging; }

    // The pages' pulls.
    void refreshSceneListData(JVSceneListViewContrller& page) override;
    void refreshAutoListData(JVAutoListViewController& page) override;
    // The business object's reloads, and another phone's switch.
    void sceneListShouldRefresh() override;
    void sceneListShouldRefreshWithoutRecomScene() override;
    void automationStateUpdateWithSceneId_enable(const std::string& sceneId, bool enable) override;

    // Pages and segment.
    std::optional<std::size_t> numOfitemForPagingContainer(JVTabPagingContainer& container) override;
    std::shared_ptr<NSObject> itemForPagingContainer_atIndex(JVTabPagingContainer& container, std::size_t index) override;
    void tabPaingContainer_currentItemDidChange_forItemAtIndex(JVTabPagingContainer& container,
        const std::shared_ptr<NSObject>& item, std::size_t index) override;
    void tabPaingContainer_willDisplayItem_forItemAtIndex(JVTabPagingContainer& container,
        const std::shared_ptr<NSObject>& item, std::size_t index) override;
    void segmentedControl_didSelectAtIndex(JVSegmentedControl& control, long index) override;
    // The card of the rule an editor pushed over the tab edits, as shown
    // now (the page may have been rebuilt meanwhile); null when it is gone.
    std::shared_ptr<UIView> animationView() const override;

    // The user picked another home.
    bool respondsToChangeCurrentHome() const override { return true; }
    void homeManager_changeCurrentHome(JVHomeDataManager& manager, const std::shared_ptr<JarvoSmartHomeModel>& home) override;
    // A home joined or left while the page shows: the top bar follows.
    void homeManager_didAddHome(JarvoSmartHomeManager& manager, const std::shared_ptr<JarvoSmartHomeModel>& home) override;
    void homeManager_didRemoveHome(JarvoSmartHomeManager& manager, std::int64_t homeId) override;
    using JVHomeManagerDelegate::homeManager_didAddHome;
    // A device added to or removed from the current home while the page
    // shows: the camera grid button follows the home's cameras.
    void home_didAddDeivice(JarvoSmartHome& home, const Device& device) override;
    void home_didRemoveDeivice(JarvoSmartHome& home, const std::string& devId) override;
    const std::shared_ptr<JarvoSmartHome>& currentHome() const { return m_currentHome; }
    // The current home holds enough cameras for the grid (the kept switch
    // and threshold decide).
    bool shouldShowIPC() const;

private:
    // Both loads end the same way: the kept list shown, or the error said.
    std::pair<JVSmartSceneHomeBiz::Loaded, JVSmartSceneHomeBiz::Failure> listAnswers();
    const JVSceneCardListPage& shownPage() const;
    // The page watches the current home's own object, moved on each switch.
    void configureCurrentHomeDelegate();
    void updateCameraButton();
    void showPagesInView();
    void handleCreated(const Value& userInfo);
    void endRefreshing(bool failed);
    // A page's spinner stopped with the list still on its way: said once
    // for that load, whose failure then says nothing more.
    void listNotAnswered();

    std::int64_t m_page { 0 };
    // Each load of the lists counts up; the load the user was told has not
    // answered, and the last one that ended.
    std::uint64_t m_load { 0 };
    std::uint64_t m_loadSaidLate { 0 };
    std::uint64_t m_loadEnded { 0 };
    // The rule of the editor pushed over the tab, until the tab is back.
    mutable std::string m_editedSceneId;
    bool m_scrollToTop { false };
    std::string m_titleText;
    JVSmartSceneHomeBiz::SceneList m_scenes;
    std::shared_ptr<JVSegmentedControl> m_segment;
    std::shared_ptr<JVTabPagingContainer> m_paging;
    std::shared_ptr<JVSceneListViewContrller> m_sceneVC;
    std::shared_ptr<JVAutoListViewController> m_autoVC;
    std::shared_ptr<JVSceneIndexNaviBarLeftView> m_leftNav;
    std::shared_ptr<JVSceneIndexNaviBarRightView> m_rightNav;
    std::shared_ptr<UIButton> m_menu;
    std::shared_ptr<UIView> m_shadow;
    std::shared_ptr<JarvoSmartHome> m_currentHome;
    std::shared_ptr<JarvoSmartHomeManager> m_smartHouseHomeManager;
};

#pragma once
// The home tab's root: the top bar, the home header and the room tab strip
// over a horizontal pager of device pages (the whole home, then one per
// room). It owns the current-home choice, the header loader and the device
// list model, and answers the events of every component on the screen.
//
// Load order: the cached home at once (no network), then the home list,
// then the current home's detail; with no joined home the no-home screen is
// pushed; a failed list without a current home shows the error placeholder
// (tap to retry); a failed detail shows its error and returns to the home
// of the last good load. A pull to refresh on any page reloads the detail.
// An account whose data still needs its one-time upgrade gets none of this
// until the upgrade succeeded: the update overlay covers the window
// meanwhile, and on failure offers a retry or a sign-out.
//
// Hooks the home tab's other screens fill in (each optional):
//   setTileActionHandler   a tile tap, quick item or fold, with the resolved
//                          device and group models and the tile data
//   setNoHomeControllerFactory  the screen pushed when the user has no home
//   kHomeSwitcherRoute     the route the top bar's home name opens
// The tab follows the current home: a choice in the home switcher, a home
// added or removed elsewhere (the current one removed: an alert names it,
// the first joined home takes its place and the screen returns to its
// root), and every time the MQTT channel connects again (the detail is
// fetched anew, as reports may have been missed meanwhile).
// The quick switch publishes through the device or group object itself and
// shows a failed publish's error; the tile follows the device's report.
// The header's network tip shows while the internet is unreachable (the
// platform's reachability, read at load, on every change and whenever the
// app becomes active); the weather header opens the sensor dashboard of a
// home with a position.
//
// Thread-safety: main thread. Blocks handed out hold the controller weakly.

#include <functional>
#include <memory>
#include <optional>

#include "features/home/JVHomeHeaderRequest.h"
#include "features/home/JVSmartHouseHomeBiz.h"
#include "features/home/model/JVHomeListHandler.h"
#include "features/home/overlay/JVHomeUpdateView.h"
#include "features/home/header/JVHIHeaderView.h"
#include "features/home/header/JVHITabHoverView.h"
#include "features/home/header/JVHITopBarView.h"
#include "features/home/skin/JVSHCommonIViewCallback.h"
#include "features/home/skin/JVSHDefaultDeviceListEmptyTipView.h"
#include "features/home/switcher/JVHomeManagerDelegate.h"
#include "features/home/tab/JVHomeErrorView.h"
#include "features/home/tiles/JVHomeIndexDeviceShareTipCellView.h"
#include "features/home/tiles/JVSHDeviceNormalCellCallback.h"
#include "modulekit/paging/JVTabPagingContainer.h"
#include "platform/foundation/Reachability.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVHomeIndexContentViewController;
class JVSHDefaultTabHoverView;
class CAGradientLayer;

struct JVHomeTileAction {
    enum class Kind { Tap, QuickItem, Fold, QuickOp };
    Kind kind { Kind::Tap };
    std::shared_ptr<JarvoSmartDeviceModel> device;
    std::shared_ptr<JarvoSmartGroupModel> group;
    std::shared_ptr<JVJXHomeDataEntity> tile;
    std::optional<JVJXHomeQuickDataEntity> item;
    bool folded { false };
};

class JVHomeIndexViewController : public JXBaseViewController,
                                  public JVSHCommonIViewCallback,
                                  public JVSHDeviceNormalCellCallback,
                                  public JVSHDeviceShareTipCellCallback,
                                  public JVSHDeviceListEmptyTipCallback,
                                  public JVTabPagingContainerDataSource,
                                  public JVTabPagingContainerDelegate,
                                  public JVSmartHouseProtocol,
                                  public JVHomeManagerDelegate {
    JV_CLASS(JVHomeIndexViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    // After a new group is announced, before its panel opens.
    static constexpr double kGroupPanelDelay = 0.5;
    static constexpr const char* kHomeSwitcherRoute = "jv_home_switcher";
    static constexpr const char* kPageIdentifier = "JVHomeIndexContentViewController";

    using TileActionHandler = std::function<void(const JVHomeTileAction&)>;
    static void setTileActionHandler(TileActionHandler handler);
    // Makes the no-home screen over a snapshot of the window it covers.
    using NoHomeFactory = std::function<std::shared_ptr<UIViewController>(const UIImagePtr& backImage)>;
    static void setNoHomeControllerFactory(NoHomeFactory factory);
    // Forgets that the home list was loaded once in this process.
    static void resetProcessState();

    ~JVHomeIndexViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Loading.
    void reloadHomeManageIfHasCacheData();
    void reloadHomeManageFromNetwork();
    void reloadListIsRefresh(bool refresh, std::function<void()> success = nullptr,
        std::function<void(const NSError&)> failure = nullptr);
    void reloadData();
    void refreshData();
    void reloadHeaderView(bool fetch);
    void updateCurrentHome(const Value& userInfo);

    // Tile events.
    void deviceCellTapAction(const Tile& tile) override;
    void deviceCell_quickSwitchAction(const Tile& tile, bool on) override;
    void deviceCell_quickItemAction(const Tile& tile, const JVJXHomeQuickDataEntity& item) override;
    void deviceCell_quickFoldAction(const Tile& tile, bool folded) override;
    void deviceCell_quickItemLongPressAction(const Tile& tile, const JVJXHomeQuickDataEntity& item) override;
    // Other components.
    void tipCellSetAction(const std::shared_ptr<JVHomeShareHeaderEntity>&) override;
    void viewComponentTriggerHomeSelectAction(UIView&) override;
    void viewComponentTriggerUserIconAction(UIView&) override;
    void viewComponentTriggerIpcControlAction(UIView&) override;
    void viewComponentTriggerSortTypeDeviceAction(UIView&) override;
    void viewComponentTriggerSortDeviceGroupAction(UIView&) override;
    void viewComponentTriggerAllRoomsAction(UIView&) override;
    void viewComponentTriggerShowWeatherInfoAction(UIView&) override;
    void viewComponentTriggerShowMoreOptionAction(UIView&) override;
    void viewComponentTriggerAddDeviceAction(UIView&) override;
    void viewComponentTriggerVoiceControlAction(UIView&) override;
    void viewComponentTriggerDeviceListEmptyAction(const std::shared_ptr<JVHomeEmptyEntity>&) override;
    void viewComponent_didTappedSceneItem(UIView&, const JVHISceneItemEntity&) override;
    void tabHoverTabDidChange_tabIndex(UIView&, std::size_t index) override;

    // Pager.
    std::optional<std::size_t> numOfitemForPagingContainer(JVTabPagingContainer&) override;
    std::shared_ptr<NSObject> itemForPagingContainer_atIndex(JVTabPagingContainer& container, std::size_t index) override;
    void tabPaingContainer_willDisplayItem_forItemAtIndex(JVTabPagingContainer& container,
        const std::shared_ptr<NSObject>& item, std::size_t index) override;
    void tabPaingContainer_currentItemDidChange_forItemAtIndex(JVTabPagingContainer& container,
        const std::shared_ptr<NSObject>& item, std::size_t index) override;

    // Current home: homes added and removed elsewhere, and the switcher's choice.
    void homeBiz_didAddHome(JVSmartHouseHomeBiz&, const std::shared_ptr<JarvoSmartHomeModel>&) override;
    void homeBiz_didDeleteHome(JVSmartHouseHomeBiz&, std::int64_t) override;
    bool respondsToChangeCurrentHome() const override { return true; }
    void homeManager_changeCurrentHome(JVHomeDataManager&, const std::shared_ptr<JarvoSmartHomeModel>&) override;

    std::shared_ptr<JVSmartHouseHomeBiz> homeBiz() const { return m_homeBiz; }
    std::shared_ptr<JVHomeListHandler> listHandler() const { return m_listHandler; }
    std::shared_ptr<JVTabPagingContainer> pagingView() const { return m_pagingView; }
    std::shared_ptr<JVHomeErrorView> errorView() const { return m_errorView; }
    // The account data upgrade's overlay, made on first read.
    std::shared_ptr<JVHomeUpdateView> updateView();
    // The window the overlay covers: the key window when first asked.
    std::shared_ptr<UIWindow> homwWindow();
    std::shared_ptr<JVHITopBarView> actionTopBarView() const { return m_actionTopBarView; }
    std::shared_ptr<JVHIHeaderView> headerView() const { return m_headerView; }
    std::shared_ptr<JVHITabHoverView> hoverView() const { return m_hoverView; }
    std::shared_ptr<UIView> hoverShadowView() const { return m_hoverShadowView; }
    // The bars' answer to the current page's vertical scroll offset.
    void fitColorWithOffset(double offset);
    std::shared_ptr<JVHomeIndexContentViewController> currentPage() const;
    bool isLoading() const { return m_loading; }
    // Hidden, as large as the screen; it carries the loading indicator.
    std::shared_ptr<UIWindow> loadingWindow() const { return m_window; }
    std::shared_ptr<JVSHDefaultTabHoverView> tabStrip() const;

private:
    void checkIfNeedUpdateSdk();
    void updateSdk();
    void setupViews();
    void getHomeData();
    void addPagingView();
    void reloadHoverAndPaging();
    void checkIfIsOneHome();
    // The add-device guide over an empty home, until the user has seen it.
    void offerUserGuide();
    // The nearby-device prompt for administrators, once per installation.
    void promptNearbyScan();
    void localDataUpdate(unsigned type);
    void reloadHeaderViewData();
    // Hands the header to the pages at its current height.
    void placeHeaderInPages();
    void showLoading();
    void hideLoading();
    void showErrorView();
    void removeErrorView();
    void showNoHome();
    void handleNotificationAddHome();
    void observe(const char* name, std::function<void(const NSNotification&)> handler);
    std::optional<JVHomeHeaderFacts> headerFacts() const;
    JVHomeTileAction resolve(JVHomeTileAction::Kind kind, const Tile& tile, bool substituteGroupModel) const;

    bool m_isRefresh { false };
    std::shared_ptr<JVSmartHouseHomeBiz> m_homeBiz;
    std::shared_ptr<JVHomeErrorView> m_errorView;
    std::shared_ptr<JVHomeUpdateView> m_updateView;
    // Weak: the window holds this controller through its root.
    std::weak_ptr<UIWindow> m_homwWindow;
    std::shared_ptr<JVHITopBarView> m_actionTopBarView;
    std::shared_ptr<JVHIHeaderView> m_headerView;
    std::shared_ptr<JVHITabHoverView> m_hoverView;
    // The header height the pages were last given.
    CGFloat m_pagedHeaderHeight { -1 };
    std::shared_ptr<UIView> m_hoverShadowView;
    std::shared_ptr<CAGradientLayer> m_gradeLayer;
    std::shared_ptr<JVTabPagingContainer> m_pagingView;
    std::shared_ptr<JVHomeListHandler> m_listHandler;
    std::shared_ptr<JVHomeHeaderRequest> m_headerRequest;
    std::shared_ptr<UIViewController> m_homeEmptyView;
    UIColorPtr m_contentBgColor;
    bool m_loading { false };
    std::shared_ptr<UIWindow> m_window;
    // The voice-assistant tip is owed to the next appearance.
    bool m_needCheckAlexa { false };
    bool m_assistantTipAsked { false };
    std::shared_ptr<int> m_observerOwner { std::make_shared<int>(0) };
    // The header's network tip follows it.
    std::shared_ptr<Reachability> m_reachability;
};

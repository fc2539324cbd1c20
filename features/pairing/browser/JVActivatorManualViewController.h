#pragma once
// JVActivatorManualViewController: the category browser, the manual road
// into pairing: the level-1 categories down the left, the selected
// category's groups and their products on the right. A product opens the
// pairing flow for it (JVActivatorRouter); a product on sale shows its
// text instead. The catalogue comes from the cache at once and from the
// cloud after (JVActivitorManualViewModel).
//
// Thread rule: main queue.

#include <memory>
#include <string>
#include <vector>

#include "features/pairing/browser/JVActivitorManualViewModel.h"
#include "features/pairing/search/JVActivatorSearchBar.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UICollectionView.h"
#include "platform/uikit/lists/UICollectionViewFlowLayout.h"
#include "platform/uikit/lists/UITableView.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "sdk/ble/kit/JVBluetoothStateManager.h"
#include "uikit/base/JXBaseViewController.h"
#include "uikit/permission/JVBleAlertTool.h"
#include "uikit/permission/JVBleTopItemView.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVActivatorManualViewController : public JXBaseViewController,
                                        public JVBluetoothStateManagerDelegate,
                                        public JVBleAlertToolDelegate,
                                        public UITableViewDataSource,
                                        public UITableViewDelegate,
                                        public UICollectionViewDataSource,
                                        public UICollectionViewDelegateFlowLayout {
    JV_CLASS(JVActivatorManualViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr const char* kSalingIcon = "Activator.bundle/jv_activator_saling_icon";
    // Recorded as the search strip opens the product search.
    static constexpr const char* kSearchEntryEvent = "01af234e28a893bef33d2ff8e2a60c37";
    void setParentPid(std::string pid) { m_parentPid = std::move(pid); }
    void setBottomOffset(double offset) { m_bottomOffset = offset; }
    // Product heights and columns as the grid lays them on a screen W wide.
    static double productCellWidth(double screenWidth);

    // The background Bluetooth discovery runs from the page's start (its
    // found-device dialog for this page) until the page's end.
    ~JVActivatorManualViewController() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    JVActivitorManualViewModel& viewModel() { return *m_viewModel; }

    // The new-user guide first when it is due (once, with the new
    // interaction switched on), then the catalogue.
    void getLeadData();
    // The search strip only where the brand has search and the cloud
    // offers it in this language; a failed answer builds the page without.
    void setupUIAndData();
    void setupUIAndData(bool showSearch);
    bool showsSearch() const { return m_showSearch; }
    std::shared_ptr<JVActivatorSearchBar> searchBar() const { return m_searchBar; }

    // The Bluetooth tip bar along the bottom while Bluetooth is not on;
    // its arrow opens the matching Bluetooth card.
    void stateManager_didChangeState(JVBluetoothStateManager& manager, std::int64_t state) override;
    bool respondsToDoSomethingWhenAlertClosed() const override { return true; }
    void doSomethingWhenAlertClosed() override;
    void uiUpdateWhenBleStatusChanged();
    // The card type of a Bluetooth state: 3 (not allowed) 1, 4 (off) 2, 5 3, else 0.
    static long getBleStatus(std::int64_t state);
    // Space kept free below the menu and grid for the tip bar (none while Bluetooth is on).
    double reservedBottom();
    std::shared_ptr<JVBleTopItemView> bleTipsView() const { return m_bleTipsView; }
    std::shared_ptr<JVBleAlertTool> alertTool() const { return m_alertTool; }
    std::shared_ptr<UITableView> menuTableView() const { return m_menu; }
    std::shared_ptr<UICollectionView> collectionView() const { return m_grid; }

    // The level-1 menu.
    long tableView_numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // The selected category's groups (sections) and products (items).
    long numberOfSectionsInCollectionView(UICollectionView& collectionView) override;
    long collectionView_numberOfItemsInSection(UICollectionView& collectionView, long section) override;
    std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& collectionView,
        const NSIndexPath& indexPath) override;
    std::shared_ptr<UICollectionReusableView> collectionView_viewForSupplementaryElementOfKind_atIndexPath(
        UICollectionView& collectionView, const std::string& kind, const NSIndexPath& indexPath) override;
    void collectionView_didSelectItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& indexPath) override;
    std::optional<CGSize> collectionView_layout_sizeForItemAtIndexPath(UICollectionView& view, UICollectionViewLayout& layout,
        const NSIndexPath& indexPath) override;
    std::optional<UIEdgeInsets> collectionView_layout_insetForSectionAtIndex(UICollectionView& view,
        UICollectionViewLayout& layout, long section) override;
    std::optional<double> collectionView_layout_minimumLineSpacingForSectionAtIndex(UICollectionView& view,
        UICollectionViewLayout& layout, long section) override;
    std::optional<double> collectionView_layout_minimumInteritemSpacingForSectionAtIndex(UICollectionView& view,
        UICollectionViewLayout& layout, long section) override;
    std::optional<CGSize> collectionView_layout_referenceSizeForHeaderInSection(UICollectionView& view,
        UICollectionViewLayout& layout, long section) override;

private:
    void rebuild();
    // The side margin and spacing the grid adds for a lone category.
    double loneCategoryMargin();
    // `group` is the section the product sits in.
    void tapProduct(const JVDeviceCategoryModel& product, const std::string& groupName);

    std::string m_parentPid;
    double m_bottomOffset { 0 };
    bool m_showSearch { false };
    std::shared_ptr<JVActivitorManualViewModel> m_viewModel;
    // The background discovery's search this page started.
    std::uint64_t m_discoverySearch { 0 };
    // The search strip: a white box, its lower hairline and the search bar,
    // on the page only while search is offered.
    std::shared_ptr<UIView> m_topBoxView;
    std::shared_ptr<UIView> m_lineView;
    std::shared_ptr<JVActivatorSearchBar> m_searchBar;
    std::shared_ptr<UITableView> m_menu;
    std::shared_ptr<UICollectionView> m_grid;
    // The groups the grid shows, as of its last reload.
    JVActivitorManualViewModel::Level2List m_groups;
    std::shared_ptr<JVBluetoothStateManager> m_bleManager;
    std::shared_ptr<JVBleTopItemView> m_bleTipsView;
    std::shared_ptr<UIView> m_bottomView;
    std::shared_ptr<JVBleAlertTool> m_alertTool;
};

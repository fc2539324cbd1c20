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
#include "platform/uikit/scroll/UIScrollView.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "sdk/ble/kit/JVBluetoothStateManager.h"
#include "uikit/base/JXBaseViewController.h"
#include "uikit/permission/JVBleAlertTool.h"
#include "uikit/permission/JVBleTopItemView.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVActivatorManualViewController : public JXBaseViewController,
                                        public JVBluetoothStateManagerDelegate,
                                        public JVBleAlertToolDelegate {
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

private:
    void rebuild();
    // `group` is the section the product sits in.
    void tapProduct(const JVDeviceCategoryModel& product, const std::string& groupName);

    std::string m_parentPid;
    double m_bottomOffset { 0 };
    bool m_showSearch { false };
    std::shared_ptr<JVActivitorManualViewModel> m_viewModel;
    // The search strip: a white box, its lower hairline and the search bar,
    // on the page only while search is offered.
    std::shared_ptr<UIView> m_topBoxView;
    std::shared_ptr<UIView> m_lineView;
    std::shared_ptr<JVActivatorSearchBar> m_searchBar;
    std::shared_ptr<UIScrollView> m_menu;
    std::shared_ptr<UIScrollView> m_grid;
    std::vector<std::shared_ptr<UIView>> m_menuRows;
    std::vector<std::shared_ptr<UIView>> m_gridItems;
    std::shared_ptr<JVBluetoothStateManager> m_bleManager;
    std::shared_ptr<JVBleTopItemView> m_bleTipsView;
    std::shared_ptr<UIView> m_bottomView;
    std::shared_ptr<JVBleAlertTool> m_alertTool;
};

#include "features/pairing/browser/JVActivatorManualViewController.h"

#include "features/pairing/service/JVActivatorAPMDeviceCategory.h"
#include "features/pairing/browser/JVADeviceHeaderView.h"
#include "features/pairing/browser/JVAManualContentCollectionViewCell.h"
#include "features/pairing/browser/JVAManualMenuTableViewCell.h"
#include "features/panel/JVPanelProtocol.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVUsageEvent.h"
#include "modulekit/theme/JVTheme.h"
#include "features/pairing/discovery/JVADiscoveryManager.h"
#include "features/pairing/guide/JVActivatorLeadGate.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/log/JVLogger.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/alert/JVAlertView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Reachability.h"

#include <algorithm>

#include "features/pairing/flow/JVActivatorRouter.h"
#include "features/pairing/search/JVActivatorSearchResultVC.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "platform/uikit/lists/UICollectionViewLayoutAttributes.h"
#include "platform/uikit/view/UIWindow.h"

JV_REGISTER_CLASS(JVActivatorManualViewController);
JV_INSTANCE_VARIABLES(JVActivatorManualViewController, m_topBoxView, m_lineView, m_searchBar, m_menu, m_grid, m_bleTipsView,
    m_bottomView)

namespace {

constexpr double kManualMenuRowHeight = 60;

} // namespace

double JVActivatorManualViewController::productCellWidth(double screenWidth)
{
    return (screenWidth * 281 / 375 - 40) / 3 - 3;
}

void JVActivatorManualViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    m_viewModel = std::make_shared<JVActivitorManualViewModel>();
    std::weak_ptr<JVActivatorManualViewController> weak = weakFromThis<JVActivatorManualViewController>();
    m_menu = std::make_shared<UITableView>(CGRect::zero(), UITableViewStyle::Plain);
    m_menu->setBackgroundColor(JVTheme::themedColor(&JVTheme::app_bg_color, 0xF4F5F7));
    m_menu->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_menu->setTableFooterView(std::make_shared<UIView>());
    m_menu->setShowsVerticalScrollIndicator(false);
    m_menu->setAccessibilityIdentifier("activator_menu");
    m_menu->registerClass<JVAManualMenuTableViewCell>(JVAManualMenuTableViewCell::kClassName);
    m_menu->setDataSource(weak);
    m_menu->setDelegate(weak);
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setScrollDirection(UICollectionViewScrollDirection::Vertical);
    m_grid = std::make_shared<UICollectionView>(CGRect::zero(), layout);
    m_grid->setTag(9527);
    m_grid->setAlwaysBounceVertical(true);
    m_grid->setContentInset(UIEdgeInsets { 0, 0, 30, 0 });
    m_grid->setBackgroundColor(UIColor::whiteColor());
    m_grid->setAccessibilityIdentifier("activator_grid");
    // A product's picture is as wide as the cell it is made in.
    double side = productCellWidth(view()->bounds().size.width);
    double height = side + view()->bounds().size.width * 18 / 375;
    m_grid->registerCellFactory(JVAManualContentCollectionViewCell::kClassName,
        [side, height] { return std::make_shared<JVAManualContentCollectionViewCell>(CGRect::make(0, 0, side, height)); });
    m_grid->registerSupplementaryClass<JVADeviceHeaderView>(UICollectionElementKindSectionHeader, JVADeviceHeaderView::kClassName);
    m_grid->setDataSource(weak);
    m_grid->setDelegate(weak);
    view()->addSubview(m_menu);
    view()->addSubview(m_grid);
    // The strip only opens the search page; typing happens there.
    double s = view()->bounds().size.width / 375;
    m_topBoxView = std::make_shared<UIView>(CGRect::make(0, 0, view()->bounds().size.width, 44 * s));
    m_topBoxView->setBackgroundColor(UIColor::whiteColor());
    m_lineView = std::make_shared<UIView>();
    m_lineView->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.1));
    m_searchBar = JVActivatorSearchBar::searchBar(CGRect::make(0, 4 * s, view()->bounds().size.width, 36 * s));
    m_searchBar->addCover([weak] {
        auto self = weak.lock();
        auto top = JV_TopViewController();
        auto nav = top ? top->navigationController() : nullptr;
        if (!self || !nav)
            return;
        nav->pushViewController(std::make_shared<JVActivatorSearchResultVC>(), true);
        jv_usageEvent(kSearchEntryEvent, Value::dict());
    });
    // The cover is what a tap on the bar meets; it reads as the bar does.
    m_searchBar->coverControl()->setAccessibilityIdentifier("activator_search_entry");
    m_searchBar->coverControl()->setAccessibilityLabel(jv_localized("search_add_device_mode"));
    m_topBoxView->addSubview(m_lineView);
    m_topBoxView->addSubview(m_searchBar);
    m_bleTipsView = std::make_shared<JVBleTopItemView>();
    m_bleTipsView->setBackgroundColor(UIColor::whiteColor());
    m_bleTipsView->layer()->setCornerRadius(view()->bounds().size.width * 16 / 375);
    m_bleTipsView->layer()->setShadowColor(UIColor::blackColor());
    m_bleTipsView->layer()->setShadowOpacity(0.07);
    m_bleTipsView->layer()->setShadowOffset(CGSizeMake(0, -2));
    m_bleTipsView->layer()->setShadowRadius(4);
    m_bleTipsView->downArrowRotation(3.14159265358979323846);
    m_bleTipsView->setAccessibilityIdentifier("activator_ble_tip");
    m_bleTipsView->block = [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        self->m_bleTipsView->setAlpha(0);
        double height = self->m_bleTipsView->sizeThatFits(self->m_bleTipsView->bounds().size).height;
        self->m_alertTool->showBleAertView_inSuperView_topMargin(getBleStatus(self->m_bleManager->state()),
            JV_MainWindow(), height);
    };
    m_bottomView = std::make_shared<UIView>();
    m_bottomView->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(m_bleTipsView);
    view()->addSubview(m_bottomView);
    m_alertTool = std::make_shared<JVBleAlertTool>();
    m_alertTool->setDelegate(weakFromThis<JVActivatorManualViewController>());
    m_bleManager = std::make_shared<JVBluetoothStateManager>();
    m_bleManager->setDelegate(weakFromThis<JVActivatorManualViewController>());
    m_viewModel->setOnChange([weak] {
        if (auto self = weak.lock())
            self->rebuild();
    });
    getLeadData();
    // Nearby fresh devices are offered over the page while it lives; the
    // discovery's dialog says when it is done, nothing here waits for it.
    auto discovery = JVADiscoveryManager::sharedInstance();
    discovery->startScanVCName(kClassName, [] { });
    m_discoverySearch = discovery->searchesStarted();
}

void JVActivatorManualViewController::getLeadData()
{
    std::weak_ptr<JVActivatorManualViewController> weak = weakFromThis<JVActivatorManualViewController>();
    if (JVSLKVOperator::integerValueForKey_defaultValue(JVPairingCatalogService::kLeadShownKey, Value(0)).intValue() == 1
        || !JVPairingCatalogService::useNewInteraction())
        return setupUIAndData();
    JVProgressHUD::showHUDToKeyWindow();
    JVActivatorLeadGate::offer("", [weak](bool shown) {
        JVProgressHUD::hideHUDForKeyWindow();
        auto self = weak.lock();
        if (!self)
            return;
        self->setupUIAndData();
        if (shown)
            JVSLKVOperator::setNumberValue(Value(1), JVPairingCatalogService::kLeadShownKey);
    }, m_viewModel->serviceHandle());
}

void JVActivatorManualViewController::setupUIAndData()
{
    auto brand = JVCustomConfig::sharedInstance();
    if (!brand || !brand->isShowSearch())
        return setupUIAndData(false);
    std::weak_ptr<JVActivatorManualViewController> weak = weakFromThis<JVActivatorManualViewController>();
    m_viewModel->serviceHandle()->getSearchStatus(
        [weak](bool offered) {
            if (auto self = weak.lock())
                self->setupUIAndData(offered);
        },
        [weak](const NSError&) {
            if (auto self = weak.lock())
                self->setupUIAndData(false);
        });
}

void JVActivatorManualViewController::setupUIAndData(bool showSearch)
{
    m_showSearch = showSearch;
    if (showSearch)
        view()->addSubview(m_topBoxView);
    // Under the root page's bar the strip is the bar's lower edge.
    if (auto top = JV_TopViewController(); top && top->isKindOfClass("JVActivatorRootViewController"))
        setJv_topBarSeparatorAlpha(*top, showSearch ? 0 : 1);
    view()->setNeedsLayout();
    std::weak_ptr<JVActivatorManualViewController> weak = weakFromThis<JVActivatorManualViewController>();
    m_viewModel->reload(
        [weak](const auto&) {
            if (auto self = weak.lock())
                self->rebuild();
        },
        nullptr);
}

void JVActivatorManualViewController::rebuild()
{
    m_groups = m_viewModel->selectedGroups();
    m_grid->reloadData();
    m_menu->reloadData();
    view()->setNeedsLayout();
}

double JVActivatorManualViewController::loneCategoryMargin()
{
    return m_viewModel->dataArray().size() == 1 ? view()->bounds().size.width * 94 / 375 * 0.25 : 0;
}

long JVActivatorManualViewController::tableView_numberOfRowsInSection(UITableView&, long)
{
    return long(m_viewModel->dataArray().size());
}

std::shared_ptr<UITableViewCell> JVActivatorManualViewController::tableView_cellForRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<JVAManualMenuTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(JVAManualMenuTableViewCell::kClassName));
    if (!cell)
        cell = std::make_shared<JVAManualMenuTableViewCell>(UITableViewCellStyle::Default, JVAManualMenuTableViewCell::kClassName);
    const auto& level1 = m_viewModel->dataArray();
    auto row = std::size_t(indexPath.row());
    if (row < level1.size())
        cell->bindTitle_selected(level1[row].name, row == m_viewModel->selectedMenuIndex());
    return cell;
}

std::optional<double> JVActivatorManualViewController::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return kManualMenuRowHeight;
}

void JVActivatorManualViewController::tableView_didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    m_viewModel->select(std::size_t(indexPath.row()));
}

long JVActivatorManualViewController::numberOfSectionsInCollectionView(UICollectionView&)
{
    return m_viewModel->dataArray().empty() ? 0 : long(m_groups.size());
}

long JVActivatorManualViewController::collectionView_numberOfItemsInSection(UICollectionView&, long section)
{
    return section < long(m_groups.size()) ? long(m_groups[std::size_t(section)].level3Items.size()) : 0;
}

std::shared_ptr<UICollectionViewCell> JVActivatorManualViewController::collectionView_cellForItemAtIndexPath(
    UICollectionView& collectionView, const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<JVAManualContentCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath(JVAManualContentCollectionViewCell::kClassName, indexPath));
    auto section = std::size_t(indexPath.section());
    if (cell && section < m_groups.size() && std::size_t(indexPath.item()) < m_groups[section].level3Items.size()) {
        const auto& product = m_groups[section].level3Items[std::size_t(indexPath.item())];
        cell->bindImage_title_capability(product.icon, product.name, product.activatorDes);
    }
    return cell;
}

std::shared_ptr<UICollectionReusableView> JVActivatorManualViewController::collectionView_viewForSupplementaryElementOfKind_atIndexPath(
    UICollectionView& collectionView, const std::string& kind, const NSIndexPath& indexPath)
{
    if (kind != UICollectionElementKindSectionHeader)
        return nullptr;
    auto header = JVADeviceHeaderView::headerView_forIndexPath(collectionView, indexPath);
    if (header && std::size_t(indexPath.section()) < m_groups.size())
        header->updateTitleText(m_groups[std::size_t(indexPath.section())].name);
    return header;
}

void JVActivatorManualViewController::collectionView_didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath& indexPath)
{
    auto section = std::size_t(indexPath.section());
    if (section >= m_groups.size() || std::size_t(indexPath.item()) >= m_groups[section].level3Items.size())
        return;
    // Copies: the tap may reload the grid under them.
    JVDeviceCategoryModel product = m_groups[section].level3Items[std::size_t(indexPath.item())];
    std::string groupName = m_groups[section].name;
    tapProduct(product, groupName);
}

std::optional<CGSize> JVActivatorManualViewController::collectionView_layout_sizeForItemAtIndexPath(UICollectionView&,
    UICollectionViewLayout&, const NSIndexPath&)
{
    double width = view()->bounds().size.width;
    double side = productCellWidth(width);
    return CGSizeMake(side, side + width * 18 / 375);
}

std::optional<UIEdgeInsets> JVActivatorManualViewController::collectionView_layout_insetForSectionAtIndex(UICollectionView&,
    UICollectionViewLayout&, long section)
{
    double q = loneCategoryMargin();
    bool untitledFirst = section == 0 && !m_groups.empty() && m_groups.front().isUndefined();
    return UIEdgeInsets { q + (untitledFirst ? 20 : 0), q + 10, 0, q + 10 };
}

std::optional<double> JVActivatorManualViewController::collectionView_layout_minimumLineSpacingForSectionAtIndex(UICollectionView&,
    UICollectionViewLayout&, long)
{
    return loneCategoryMargin() + 10;
}

std::optional<double> JVActivatorManualViewController::collectionView_layout_minimumInteritemSpacingForSectionAtIndex(
    UICollectionView&, UICollectionViewLayout&, long)
{
    return loneCategoryMargin() + 10;
}

std::optional<CGSize> JVActivatorManualViewController::collectionView_layout_referenceSizeForHeaderInSection(UICollectionView& view,
    UICollectionViewLayout&, long section)
{
    if (std::size_t(section) >= m_groups.size() || m_groups[std::size_t(section)].isUndefined())
        return CGSizeMake(0, 0);
    return CGSizeMake(view.bounds().size.width, this->view()->bounds().size.width * 60 / 375);
}

void JVActivatorManualViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    auto bounds = view()->bounds();
    double menuWidth = m_viewModel && m_viewModel->dataArray().size() >= 2 ? bounds.size.width * 94 / 375 : 0;
    double s = bounds.size.width / 375;
    double searchHeight = m_showSearch ? 44 * s : 0;
    m_topBoxView->setFrame(CGRect::make(0, 0, bounds.size.width, 44 * s));
    m_lineView->setFrame(CGRect::make(0, 44 * s - 0.5, bounds.size.width, 0.5));
    m_searchBar->setFrame(CGRect::make(0, 4 * s, bounds.size.width, 36 * s));
    double height = std::max(0.0, bounds.size.height - reservedBottom() - searchHeight);
    m_menu->setFrame(CGRect::make(0, searchHeight, menuWidth, height));
    m_grid->setFrame(CGRect::make(menuWidth, searchHeight, bounds.size.width - menuWidth, height));
    // Hangs below the menu: off the visible area while Bluetooth is on.
    double barTop = searchHeight + height;
    m_bleTipsView->setFrame(CGRect::make(0, barTop, bounds.size.width, s * 76));
    m_bottomView->setFrame(CGRect::make(0, barTop + s * 76 + s * 8, bounds.size.width, JV_ScreenSafeBottom() + 8));
}

double JVActivatorManualViewController::reservedBottom()
{
    if (!m_bleManager || m_bleManager->state() == 5)
        return m_bottomOffset;
    return m_bottomOffset + JV_ScreenSafeBottom() + view()->bounds().size.width * 76 / 375 + 8;
}

long JVActivatorManualViewController::getBleStatus(std::int64_t state)
{
    switch (state) {
    case 3: return 1;
    case 4: return 2;
    case 5: return 3;
    default: return 0;
    }
}

void JVActivatorManualViewController::stateManager_didChangeState(JVBluetoothStateManager&, std::int64_t)
{
    uiUpdateWhenBleStatusChanged();
}

void JVActivatorManualViewController::uiUpdateWhenBleStatusChanged()
{
    if (isViewLoaded())
        view()->setNeedsLayout();
}

void JVActivatorManualViewController::doSomethingWhenAlertClosed()
{
    if (m_bleTipsView)
        m_bleTipsView->setAlpha(1);
}

void JVActivatorManualViewController::tapProduct(const JVDeviceCategoryModel& product, const std::string& groupName)
{
    const auto& level1 = m_viewModel->dataArray();
    std::string category = m_viewModel->selectedMenuIndex() < level1.size() ? level1[m_viewModel->selectedMenuIndex()].name : "";
    std::string parent = groupName == "undefined" ? category : (category.empty() ? groupName : category + "-" + groupName);
    // A product no longer sold says so as a tip, not as an error, and opens nothing.
    if (!product.sale.empty())
        JVProgressHUD::showtipsMessage(product.sale, kSalingIcon, JVProgressHUD::getKeyWindow(), [] { });
    else if (auto error = JVActivatorRouter::gotoActivator(product, true))
        JXProgressUtils::showError(*error);
    JVActivatorAPMDeviceCategory::shareInstance()->productTapped(product, parent);
}

// The next visit's first tap begins a new selection event, and the
// background discovery ends with the page. A page can be let go of only
// after the next visit's page started its own search, or another screen
// started one: that search is not this page's to stop.
JVActivatorManualViewController::~JVActivatorManualViewController()
{
    JVActivatorAPMDeviceCategory::instanceDealloc();
    auto discovery = JVADiscoveryManager::sharedInstance();
    if (discovery->searchesStarted() == m_discoverySearch)
        discovery->stopScan();
    JVLOG(0, "JVActivatorModule", "======= JVActivatorManualViewController dealloc");
}

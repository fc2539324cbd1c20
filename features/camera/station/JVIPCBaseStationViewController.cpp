/*
 * Shows a base station's channels in a table, with the siren and settings in the navigation bar
 * and the multi-view and playback buttons below. Every load of the channel list goes through
 * requestSubDevWithRefresh, whether the page appears or the user pulls, and its success fills
 * m_models, which the table, the grid and the playback page all read. Station reports arrive as
 * the device's delegate and the DP manager's observer, and set the title, the offline header and
 * the siren. Callbacks hold the page weakly, so an answer that comes after it has closed is
 * dropped.
 */
#include "features/camera/station/JVIPCBaseStationViewController.h"

#include "features/camera/grid/JVMultiCameraViewController.h"

#include <iterator>

#include "features/camera/panel/JVCameraBarItemStatus.h"
#include "features/camera/panel/JVCameraPageSetters.h"
#include "features/camera/panel/JVCameraPanelSDK.h"
#include "features/camera/panel/JarvoSmartCameraPanelDelegate.h"
#include "features/camera/station/JVBaseStationRules.h"
#include "features/camera/station/JVCameraMultiPlaybackViewController.h"
#include "features/camera/station/JVIPCBaseStationSubDeviceTableViewCell.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItemMaker.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/refresh/JVRefreshHeader.h"
#include "uikit/refresh/JVRefreshStateHeader.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVIPCBaseStationViewController);
JV_INSTANCE_VARIABLES(JVIPCBaseStationViewController, m_tableView, m_addButton, m_multiButton, m_playbackButton)

namespace {
// The footer is 64 high for a 48-point button, which leaves 16 points under it.
constexpr double kBottomBar = 48, kFooter = 64;
// The siren's frames, shown in turn while it sounds; the last one stands for it at rest.
constexpr const char* kSirenFrames[] = { "Station_Siren1", "Station_Siren2", "Station_Siren3" };
// Added to the bottom bar's height on notch screens. The buttons stay 48 high at the top of the
// bar, so the extra strip lies under them.
double bottomInset() { return JV_IsNotchScreen() ? 34 : 0; }
} // namespace

// Wraps f so that it gets the page as its first argument, followed by the caller's own, and is not
// called at all once the page is gone. It uses sharedFromThis, so it cannot be used from the
// constructor.
template<class F> auto JVIPCBaseStationViewController::weakly(F f)
{
    std::weak_ptr<JVIPCBaseStationViewController> weak = sharedFromThis<JVIPCBaseStationViewController>();
    return [weak, f](auto&&... args) {
        if (auto self = weak.lock())
            f(*self, std::forward<decltype(args)>(args)...);
    };
}

JVIPCBaseStationViewController::JVIPCBaseStationViewController() = default;
JVIPCBaseStationViewController::~JVIPCBaseStationViewController()
{
    // The timer repeats until it is invalidated. Its block holds the page only weakly, so letting
    // go of the page would not stop the ticks.
    if (m_sirenFrames)
        m_sirenFrames->invalidate();
}

const std::shared_ptr<JarvoSmartCameraDPManager>& JVIPCBaseStationViewController::dpManager()
{
    // Made on first use and kept, so devId must be set before the first call.
    if (!m_dpManager)
        m_dpManager = JarvoSmartCameraDPManager::initWithDeviceId(devId());
    return m_dpManager;
}

// Null when there is no device or it has no record, so each caller checks before reading it.
std::shared_ptr<JarvoSmartDeviceModel> JVIPCBaseStationViewController::stationRecord()
{
    auto device = smartDevice();
    return device ? device->deviceModel() : nullptr;
}

void JVIPCBaseStationViewController::viewDidLoad()
{
    JVBaseCameraViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::blackColor());
    // The bar items, table and add button must exist before updateStateWithOnlineState at the end,
    // which sets the siren's state, the table's header and whether the button works. It skips the
    // ones that are null, so run earlier it would leave them in their default state.
    setUpNav();
    setUpUI();
    upgradeFirmwareCheckAuto();
    auto self = sharedFromThis<JVIPCBaseStationViewController>();
    dpManager()->addObserver(self);
    if (auto device = smartDevice())
        device->setDelegate(self);
    updateStateWithOnlineState(smartDevice());
}

void JVIPCBaseStationViewController::viewWillAppear(bool animated)
{
    JVBaseCameraViewController::viewWillAppear(animated);
    // Also runs on return from another page, so channels added or removed there show up. The false
    // says no pull started this load.
    requestSubDevWithRefresh(false);
}

void JVIPCBaseStationViewController::setUpNav()
{
    setStatusBarStyle(1);
    setJv_topBarBackgroundColor(*this, JV_HexColor(0x1B1B1B));
    setJv_topBarSeparatorAlpha(*this, 0);
    if (auto back = jv_naviPresentBackItem(*this)) {
        back->setNormalTintColor(UIColor::whiteColor());
        setJv_topBarBackItem(*this, back);
    }
    auto record = stationRecord();
    std::string title = record ? record->name() : std::string();
    setJv_topBarCenterItem(*this, JVNavigationBarItem::itemWithMaker([&](JVNavigationBarItemMaker& make) {
        make.normalTitle(title).normalTintColor(UIColor::whiteColor()).titleFont(UIFont::systemFontOfSize(17))
            .userInteractionEnabled(false);
    }));
    auto self = sharedFromThis<JVIPCBaseStationViewController>();
    m_moreItem = JVNavigationBarItem::itemWithMaker([&](JVNavigationBarItemMaker& make) {
        if (auto more = jv_ipc_panel_imageNamed("jvsmart_more"))
            make.normalImage(more);
        else
            make.normalTitle(jv_localized("setup"));
        make.normalTintColor(UIColor::whiteColor());
    });
    m_moreItem->setAccessibilityIdentifier("jarvo_ipc_station_more");
    m_moreItem->setAccessibilityLabel(jv_localized("action_more"));
    m_moreItem->setTarget(self);
    // The action captures nothing and gets the page back as its target. The cast relies on
    // setTarget having been given this same class.
    m_moreItem->setAction([](NSObject& target, JVNavigationBarItem&) { static_cast<JVIPCBaseStationViewController&>(target).rightItem2Action(); });
    // Without the siren DP m_sirenItem stays null, and setSirenStatus does nothing from then on.
    if (dpManager()->isSupportDP(kSirenDP)) {
        m_sirenItem = JVNavigationBarItem::itemWithMaker([&](JVNavigationBarItemMaker& make) {
            if (auto siren = jv_ipc_panel_imageNamed(kSirenFrames[2]))
                make.normalImage(siren);
            else
                make.normalTitle(jv_localized("ipc_siren_title"));
            make.normalTintColor(UIColor::whiteColor());
        });
        m_sirenItem->setAccessibilityIdentifier("jarvo_ipc_station_siren");
        m_sirenItem->setAccessibilityLabel(jv_localized("ipc_siren_title"));
        m_sirenItem->setTarget(self);
        m_sirenItem->setAction([](NSObject& target, JVNavigationBarItem&) { static_cast<JVIPCBaseStationViewController&>(target).rightItem1Action(); });
        setJv_topBarRightItems(*this, { m_sirenItem, m_moreItem });
    } else {
        setJv_topBarRightItems(*this, { m_moreItem });
    }
}

void JVIPCBaseStationViewController::setUpUI()
{
    CGRect bounds = view()->bounds();
    double top = JV_StatusBarHeight() + 44;
    double bar = kBottomBar + bottomInset();
    // Fills the space between the navigation bar and the bottom bar. With an 812-point view, a
    // 44-point status bar and a notch, top is 88 and bar is 82, which leaves 642.
    m_tableView = std::make_shared<UITableView>(CGRect { 0, top, bounds.size.width, bounds.size.height - top - bar }, UITableViewStyle::Plain);
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableView->setBackgroundColor(UIColor::blackColor());
    m_tableView->setAccessibilityIdentifier("jarvo_ipc_station_channels");
    auto self = sharedFromThis<JVIPCBaseStationViewController>();
    m_tableView->setDataSource(self);
    m_tableView->setDelegate(self);
    std::weak_ptr<JVIPCBaseStationViewController> weakPage = self;
    // The page owns the table and the table its header, so the block must not hold the page
    // strongly. By the time it runs the header is already refreshing, and initReload goes straight
    // to the request.
    setJv_refreshHeader(*m_tableView, JVRefreshStateHeader::headerWithRefreshingBlock([weakPage] {
        if (auto page = weakPage.lock())
            page->initReload();
    }));
    view()->addSubview(m_tableView);
    setUpTableFooterView();
    setUpMultiCameraView();
}

void JVIPCBaseStationViewController::setUpTableFooterView()
{
    CGRect bounds = view()->bounds();
    auto record = stationRecord();
    // Without a record the rules get an empty category. Where channels cannot be added,
    // m_addButton stays null and the table has no footer.
    if (JVBaseStationRules::canAddChannel(record ? record->category() : std::string())) {
        auto footer = std::make_shared<UIView>(CGRect { 0, 0, bounds.size.width, kFooter });
        footer->setBackgroundColor(UIColor::blackColor());
        m_addButton = std::make_shared<UIButton>(CGRect { 8, 0, bounds.size.width - 16, 48 });
        m_addButton->setTitle(jv_localized("ipc_bases_add_device"), UIControlStateNormal);
        if (auto add = jv_ipc_panel_imageNamed("SubDev_Add"))
            m_addButton->setImage(add, UIControlStateNormal);
        m_addButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        m_addButton->setBackgroundColor(JV_HexColor(0x1B1B1B));
        m_addButton->layer()->setCornerRadius(4);
        m_addButton->layer()->setBorderWidth(1);
        m_addButton->layer()->setBorderColor(UIColor::colorWithWhite(1, 0.4));
        m_addButton->addTarget(weakly([](JVIPCBaseStationViewController& page, UIControl&) { page.addSubDeviceAction(); }),
            UIControlEventTouchUpInside);
        footer->addSubview(m_addButton);
        m_tableView->setTableFooterView(footer);
    }
}

void JVIPCBaseStationViewController::setUpMultiCameraView()
{
    CGRect bounds = view()->bounds();
    double bar = kBottomBar + bottomInset();
    auto barView = std::make_shared<UIView>(CGRect { 0, bounds.size.height - bar, bounds.size.width, bar });
    barView->setBackgroundColor(UIColor::blackColor());
    double half = bounds.size.width / 2;
    m_multiButton = std::make_shared<UIButton>(CGRect { 0, 0, half, kBottomBar });
    m_multiButton->setTitle(jv_localized("ipc_bases_mutli_view"), UIControlStateNormal);
    if (auto multi = jv_ipc_panel_imageNamed("multi_view"))
        m_multiButton->setImage(multi, UIControlStateNormal);
    m_multiButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_multiButton->setBackgroundColor(JV_HexColor(0x1B1B1B));
    m_multiButton->addTarget(weakly([](JVIPCBaseStationViewController& page, UIControl&) { page.pushduoluVC(); }), UIControlEventTouchUpInside);
    barView->addSubview(m_multiButton);
    // Takes the width left after the first half rather than half again, so the two always fill the
    // bar exactly.
    m_playbackButton = std::make_shared<UIButton>(CGRect { half, 0, bounds.size.width - half, kBottomBar });
    m_playbackButton->setTitle(jv_localized("ipc_basic_playback"), UIControlStateNormal);
    m_playbackButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_playbackButton->setBackgroundColor(JV_HexColor(0x1B1B1B));
    m_playbackButton->setAccessibilityIdentifier("jarvo_ipc_station_playback");
    m_playbackButton->addTarget(weakly([](JVIPCBaseStationViewController& page, UIControl&) { page.pushMultiPlayback(); }),
        UIControlEventTouchUpInside);
    barView->addSubview(m_playbackButton);
    view()->addSubview(barView);
}

std::shared_ptr<UIView> JVIPCBaseStationViewController::offlineHeader() const
{
    double w = JV_ScreenWidth();
    auto header = std::make_shared<UIView>(CGRect { 0, 0, w, 54 });
    header->setBackgroundColor(UIColor::blackColor());
    // On a 375 screen the pill is 125 wide and starts at 125. Its text runs from 26 to 109,
    // leaving 16 points at the right as the dot has at the left.
    double pw = w / 3;
    auto pill = std::make_shared<UIView>(CGRect { (w - pw) / 2, 8, pw, 30 });
    pill->setBackgroundColor(JV_HexColor(0x1B1B1B));
    pill->layer()->setCornerRadius(15.5);
    auto dot = std::make_shared<UIView>(CGRect { 16, 12, 6, 6 });
    dot->setBackgroundColor(JV_HexColor(0xF4182C));
    dot->layer()->setCornerRadius(3);
    auto text = std::make_shared<UILabel>(CGRect { 26, 0, pw - 26 - 16, 30 });
    text->setText(jv_localized("ipc_bases_offline"));
    text->setFont(UIFont::systemFontOfSize(12));
    text->setTextColor(UIColor::whiteColor());
    text->setTextAlignment(NSTextAlignment::Center);
    pill->addSubview(dot);
    pill->addSubview(text);
    header->addSubview(pill);
    return header;
}

void JVIPCBaseStationViewController::updateStateWithOnlineState(const std::shared_ptr<JarvoSmartDevice>& device)
{
    auto record = device ? device->deviceModel() : nullptr;
    if (!record)
        return;
    bool online = record->isOnline();
    // The numbers are control states: 0 is normal and 2 is disabled, so the siren cannot be used
    // while the station is offline. Status 2 also ends a running animation, as it is not the
    // sounding state.
    setSirenStatus(online ? 0 : 2);
    m_offlineBanner = !online;
    if (m_tableView) {
        if (online) {
            // Online, a plain 16-point gap takes the place of the offline notice, so setting the
            // header again is also what removes the notice.
            auto spacer = std::make_shared<UIView>(CGRect { 0, 0, JV_ScreenWidth(), 16 });
            spacer->setBackgroundColor(UIColor::blackColor());
            m_tableView->setTableHeaderView(spacer);
        } else {
            m_tableView->setTableHeaderView(offlineHeader());
        }
    }
    // Null for stations that take no added channels.
    if (m_addButton) {
        m_addButton->setEnabled(online);
        m_addButton->setUserInteractionEnabled(online);
    }
}

void JVIPCBaseStationViewController::initReload()
{
    // Not from a pull: put the header into its refreshing state, whose
    // block comes back here with the header refreshing.
    if (auto header = m_tableView ? jv_refreshHeader(*m_tableView) : nullptr; header && !header->isRefreshing()) {
        header->beginRefreshing();
        return;
    }
    // Reached when the header is already refreshing, or when there is no table or header to show
    // it. The true lets endPull stop the header when the answer comes.
    requestSubDevWithRefresh(true);
}

// Only a load started by the header ends it. A load from viewWillAppear passes false, so it does
// not cut short a pull that is still running.
void JVIPCBaseStationViewController::endPull(bool refresh)
{
    if (!refresh || !m_tableView)
        return;
    if (auto header = jv_refreshHeader(*m_tableView))
        header->endRefreshing();
}

void JVIPCBaseStationViewController::requestSubDevWithRefresh(bool refresh)
{
    auto device = smartDevice();
    if (!device) {
        // No request will be made, so no answer would ever stop the header. It has to be ended
        // here.
        endPull(refresh);
        return;
    }
    JVProgressHUD::showDefaultLoadingMessage("", view());
    device->getSubDeviceListFromCloudWithSuccess(weakly([refresh](JVIPCBaseStationViewController& self, const Devices& channels) {
        JVProgressHUD::hideAllHUDFor(self.view());
        self.endPull(refresh);
        auto record = self.stationRecord();
        // m_models stays unset until the first success, which is how the other methods tell "not
        // loaded" from "no channels". A later failure leaves the earlier list on screen.
        self.m_models = JVBaseStationRules::orderedChannels(channels, record ? record->category() : std::string());
        if (self.m_tableView)
            self.m_tableView->reloadData();
    }), weakly([refresh](JVIPCBaseStationViewController& self, const NSError& error) {
        JVProgressHUD::hideAllHUDFor(self.view());
        self.endPull(refresh);
        JXProgressUtils::showError(error);
    }));
}

void JVIPCBaseStationViewController::upgradeFirmwareCheckAuto()
{
    auto record = stationRecord();
    auto responder = JVCameraPanelSDK::sharedInstance()->delegate();
    // The automatic check runs only for a station that is online and not shared with the user, and
    // only when a delegate is there to do it.
    if (record && responder && !record->isShare() && record->isOnline())
        responder->device_checkOTAManual(record, false);
}

// The title item is made anew from the record, since the name may have changed along with the link
// state.
void JVIPCBaseStationViewController::deviceInfoUpdate(JarvoSmartDevice& device)
{
    if (auto record = device.deviceModel())
        setJv_topBarCenterItem(*this, JVNavigationBarItem::itemWithMaker([&](JVNavigationBarItemMaker& make) {
            make.normalTitle(record->name()).normalTintColor(UIColor::whiteColor()).titleFont(UIFont::systemFontOfSize(17))
                .userInteractionEnabled(false);
        }));
    updateStateWithOnlineState(smartDevice());
}

void JVIPCBaseStationViewController::cameraDPDidUpdate(JarvoSmartCameraDPManager&, const Value& dps)
{
    // Reports without the siren DP leave the item alone. The 4 is the selected state, which
    // setSirenStatus takes as sounding, and 0 is normal.
    if (dps.contains(kSirenDP))
        setSirenStatus(dps[kSirenDP].boolValue() ? 4 : 0);
}

void JVIPCBaseStationViewController::setSirenStatus(unsigned status)
{
    if (!m_sirenItem)
        return;
    // The bar may show another handle than the page's own item, so the state goes to the one on
    // screen and the label is copied to m_sirenItem as well.
    JVNavigationBarItemPtr item = jv_camera_shownRightBarItem(*this, m_sirenItem);
    item->setStatus(status);
    // Sounding, the item plays the siren's frames over a second, over and
    // over, and says so to a screen reader.
    bool sounding = status == UIControlStateSelected;
    item->setAccessibilityLabel(jv_localized(sounding ? "ipc_siren_on" : "ipc_siren_title"));
    if (item != m_sirenItem)
        m_sirenItem->setAccessibilityLabel(item->accessibilityLabel());
    // Releasing the timer matters as much as stopping it: the check below takes a timer that is
    // still set as an animation already running.
    if (!sounding && m_sirenFrames) {
        m_sirenFrames->invalidate();
        m_sirenFrames.reset();
    }
    // A repeated report that the siren is on keeps the running animation, instead of starting a
    // second timer or jumping back to the first frame.
    if (!sounding || m_sirenFrames)
        return;
    m_sirenFrame = 0;
    // The bar's handle draws the frame; the page's own item keeps it too.
    std::weak_ptr<JVNavigationBarItem> weakShown = item;
    // Kept by the timer's block, so the shown item is held weakly. The page is passed in on each
    // call rather than captured.
    auto show = [weakShown](JVIPCBaseStationViewController& self) {
        auto frame = jv_ipc_panel_imageNamed(kSirenFrames[self.m_sirenFrame]);
        if (auto shown = weakShown.lock())
            shown->setSelectImage(frame);
        self.m_sirenItem->setSelectImage(frame);
    };
    // The timer first fires after a third of a second, so frame 0 is drawn now.
    show(*this);
    std::weak_ptr<JVIPCBaseStationViewController> weak = sharedFromThis<JVIPCBaseStationViewController>();
    m_sirenFrames = NSTimer::scheduledTimer(1.0 / 3, true, [weak, show] {
        if (auto self = weak.lock()) {
            // Steps 0, 1, 2 and back to 0, one every third of a second, so the index never leaves
            // the frame table.
            self->m_sirenFrame = (self->m_sirenFrame + 1) % int(std::size(kSirenFrames));
            show(*self);
        }
    });
}

// The tap does not change the item itself. The new state is drawn when the station's report
// reaches cameraDPDidUpdate.
void JVIPCBaseStationViewController::rightItem1Action()
{
    if (!dpManager()->valueForDP(kSirenDP).boolValue()) {
        alertSirenAction();
        return;
    }
    // A sounding siren stops without asking.
    if (dpManager()->isSupportDP(kSirenDP))
        dpManager()->setValue_forDP(Value(false), kSirenDP, nullptr, nullptr);
}

void JVIPCBaseStationViewController::alertSirenAction()
{
    JVAlertView::showAlertViewWithTitle_message_contentView_style_buttonTitles_cancelButtonTitle_actionHandler("",
        jv_localized("ipc_alert_siren_dialog"), nullptr, JVAlertViewStyle::Alert, { jv_localized("Confirm") }, jv_localized("cancel"),
        weakly([](JVIPCBaseStationViewController& self, const JVAlertView::Ptr&, long index) {
            // Index 1 is taken as Confirm. Any other answer leaves the siren as it was.
            if (index == 1)
                self.sirenAction();
        }));
}

void JVIPCBaseStationViewController::sirenAction()
{
    // Checked here as well, because the question can be shown without the DP being supported.
    if (dpManager()->isSupportDP(kSirenDP))
        dpManager()->setValue_forDP(Value(true), kSirenDP, nullptr, nullptr);
}

void JVIPCBaseStationViewController::rightItem2Action() { pushSettingVC(); }

// The settings page belongs to the panel's delegate, so without one, or without a station record,
// the tap does nothing.
void JVIPCBaseStationViewController::pushSettingVC()
{
    auto responder = JVCameraPanelSDK::sharedInstance()->delegate();
    if (auto record = stationRecord(); record && responder)
        responder->deviceGotoStationSettingPanel(record);
}

void JVIPCBaseStationViewController::addSubDeviceAction()
{
    // The station's own id goes along as the gateway that the new channel is to join.
    if (auto responder = JVCameraPanelSDK::sharedInstance()->delegate())
        responder->deviceGotoActivatorPanelWithGatewayId(devId(), kChannelProductId);
}

void JVIPCBaseStationViewController::pushduoluVC()
{
    // Nothing opens until a list has loaded. A loaded but empty list still opens the grid, just
    // with no camera selected, since front() needs at least one element.
    if (!m_models)
        return;
    auto grid = JVMultiCameraViewController::initWithDeviceList(*m_models);
    if (!m_models->empty())
        grid->selectCamera(m_models->front()->devId());
    if (auto nav = navigationController())
        nav->pushViewController(grid, true);
}

void JVIPCBaseStationViewController::pushMultiPlayback()
{
    if (!m_models)
        return;
    auto page = std::make_shared<JVCameraMultiPlaybackViewController>();
    page->setDeviceList(*m_models);
    if (auto nav = navigationController())
        nav->pushViewController(page, true);
}

// Creates a page by its registered name, so this file needs no include for it. An unknown name, or
// a page that cannot take a device id through JVPanelScreenSetters, opens nothing. The id is set
// before the push, so the page has it when its view loads.
void JVIPCBaseStationViewController::pushPage(const char* className, const std::string& channelId)
{
    auto page = ClassRegistry::shared().createAs<UIViewController>(className);
    auto setters = std::dynamic_pointer_cast<JVPanelScreenSetters>(page);
    if (!page || !setters)
        return;
    setters->setDevId(channelId);
    if (auto nav = navigationController())
        nav->pushViewController(page, true);
}

void JVIPCBaseStationViewController::handlerAlertWithModel(const std::shared_ptr<JarvoSmartDeviceModel>& model)
{
    if (model)
        pushPage("JVCameraDetectViewController", model->devId());
}

void JVIPCBaseStationViewController::handlerPlayBackWithModel(const std::shared_ptr<JarvoSmartDeviceModel>& model)
{
    if (model)
        pushPage("JVCameraNewPlaybackViewController", model->devId());
}

void JVIPCBaseStationViewController::handlerCloudWithModel(const std::shared_ptr<JarvoSmartDeviceModel>& model)
{
    if (model)
        pushPage("JVCameraCloudViewController", model->devId());
}

// Unlike the other three buttons, settings go through the panel's delegate instead of pushPage.
void JVIPCBaseStationViewController::handlerSettingWithModel(const std::shared_ptr<JarvoSmartDeviceModel>& model)
{
    if (auto responder = JVCameraPanelSDK::sharedInstance()->delegate(); responder && model)
        responder->deviceGotoSettingPanel(model);
}

long JVIPCBaseStationViewController::tableView_numberOfRowsInSection(UITableView&, long)
{
    // Zero before the first list arrives, which also keeps tableView_cellForRowAtIndexPath from
    // reading an unset m_models.
    return m_models ? long(m_models->size()) : 0;
}

std::shared_ptr<UITableViewCell> JVIPCBaseStationViewController::tableView_cellForRowAtIndexPath(UITableView& table,
    const NSIndexPath& indexPath)
{
    // The cast gives null both when the table has no cell to reuse and when the cell is of another
    // class, and either way a new one is made.
    auto cell = std::dynamic_pointer_cast<JVIPCBaseStationSubDeviceTableViewCell>(
        table.dequeueReusableCellWithIdentifier(JVIPCBaseStationSubDeviceTableViewCell::kClassName));
    if (!cell)
        cell = std::make_shared<JVIPCBaseStationSubDeviceTableViewCell>();
    // The row is not checked here. It relies on the table having counted its rows from this same
    // list, which is why the table is reloaded as soon as m_models is replaced.
    cell->setModel((*m_models)[std::size_t(indexPath.row())]);
    // The blocks get the channel from the cell at the time of the tap, so they capture only the
    // page, and weakly, because the page owns the table that holds the cells.
    cell->setAlertBtnActionBlock(weakly([](JVIPCBaseStationViewController& s, const auto& m) { s.handlerAlertWithModel(m); }));
    cell->setPlayBackBtnActionBlock(weakly([](JVIPCBaseStationViewController& s, const auto& m) { s.handlerPlayBackWithModel(m); }));
    cell->setCloudBtnActionBlock(weakly([](JVIPCBaseStationViewController& s, const auto& m) { s.handlerCloudWithModel(m); }));
    cell->setSettingBtnActionBlock(weakly([](JVIPCBaseStationViewController& s, const auto& m) { s.handlerSettingWithModel(m); }));
    return cell;
}

std::optional<double> JVIPCBaseStationViewController::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    // The cell lays itself out from the main screen's width, so the height is worked out from the
    // screen too and not from the table.
    return JVIPCBaseStationSubDeviceTableViewCell::rowHeight(JV_ScreenWidth());
}

void JVIPCBaseStationViewController::tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    // Deselected at once, so the row is not still marked when the user comes back from the
    // channel's page.
    table.deselectRowAtIndexPath_animated(indexPath, false);
    // Checked again here, so a tap on a row the current list no longer has is ignored instead of
    // reading past its end.
    if (!m_models || std::size_t(indexPath.row()) >= m_models->size())
        return;
    pushPage("JVCameraViewController", (*m_models)[std::size_t(indexPath.row())]->devId());
}

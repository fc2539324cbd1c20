/*
 * Runs a recorder station's cloud-disk page: a capacity bar, an entry to the plan's service page
 * and a switch for each channel. An appearance asks for the plan's state; an active plan leads on
 * to the capacity and then the channels, while an expired or absent one brings up the state view
 * over the table. Sections gather in m_modelArr in that order, and handlerResult hands them to the
 * table at the end of the chain. Requests go through call, which shows the progress and drops
 * answers for a closed page. Switch changes are shown at once and settled by the answer.
 */
#include "features/camera/station/JVIPCBaseStationCloudDiskViewController.h"

#include "features/camera/settings/JarvoSmartCameraSettingManager.h"
#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
#include "features/camera/station/JVCloudDiskRules.h"
#include "features/camera/station/JVCloudDiskValueAddedServiceViewController.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVIPCBaseStationCloudDiskViewController);
JV_REGISTER_CLASS(JVIPCBaseStationCloudDiskStateView);
JV_REGISTER_CLASS(JVCloudDiskStorageTableViewCell);

namespace {
constexpr std::uint32_t kUsedColour = 0x3F51B5, kFreeColour = 0xCACACA;
std::shared_ptr<UILabel> label(double size, bool bold, UIColorPtr colour)
{
    auto l = std::make_shared<UILabel>();
    l->setFont(bold ? UIFont::boldSystemFontOfSize(size) : UIFont::systemFontOfSize(size));
    l->setTextColor(std::move(colour));
    return l;
}
} // namespace

// --- State view --------------------------------------------------------------

JVIPCBaseStationCloudDiskStateView::JVIPCBaseStationCloudDiskStateView(const CGRect& frame)
    : UIView(frame)
    , m_imageView(std::make_shared<UIImageView>())
    , m_stateLabel(label(18, false, UIColor::whiteColor()))
    , m_explainLabel(label(14, false, UIColor::whiteColor()))
    , m_button(std::make_shared<UIButton>())
{
    setBackgroundColor(JarvoSmartCameraSettingPanelConfig::sharedConfig()->themeColor());
    m_imageView->setBackgroundColor(UIColor::grayColor());
    for (const auto& l : { m_stateLabel, m_explainLabel }) {
        l->setTextAlignment(NSTextAlignment::Center);
        // Zero lines means no limit, so a long translation wraps instead of being cut after one
        // line.
        l->setNumberOfLines(0);
    }
    m_button->titleLabel()->setFont(UIFont::boldSystemFontOfSize(14));
    m_button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_button->setBackgroundColor(JV_HexColor(0xFC5F35));
    m_button->layer()->setCornerRadius(30);
    // Stays hidden until setServiceState has a title for it.
    m_button->setHidden(true);
    m_button->setAccessibilityIdentifier("jarvo_ipc_cloud_disk_buy");
    addSubview(m_imageView);
    addSubview(m_stateLabel);
    addSubview(m_explainLabel);
    addSubview(m_button);
}

void JVIPCBaseStationCloudDiskStateView::setBtnActionBlock(std::function<void()> block)
{
    // The tap handler reads m_action when it fires, so a later block replaces the earlier one
    // without adding a second target, which would run the action twice per tap.
    m_action = std::move(block);
    // Wired once the view is shared, so a button kept past its view does nothing.
    if (!m_buttonWired) {
        m_button->addTarget(sharedFromThis<JVIPCBaseStationCloudDiskStateView>(), [](JVIPCBaseStationCloudDiskStateView& view, UIControl&) {
            if (view.m_action)
                view.m_action();
        }, UIControlEventTouchUpInside);
        m_buttonWired = true;
    }
}

void JVIPCBaseStationCloudDiskStateView::setServiceState(long state)
{
    m_state = state;
    struct Look {
        const char *state, *explain, *image, *button;
    };
    // Indexed by the state number: 0 for no plan, 1 for an expired one. handlerNoService and
    // handlerExpireService pass these numbers, so the order here must match them.
    static const Look looks[] = {
        { "ipc_cloud_disk_service_unactivated", "ipc_cloud_disk_service_unactivated_hint",
            "JVCameraSettingModule.bundle/ipc_setting_basestation_clouddisk_unactivated", "ipc_cloud_subscribe_now" },
        { "ipc_cloud_disk_service_expired", "ipc_cloud_disk_service_expired_hint",
            "JVCameraSettingModule.bundle/ipc_setting_basestation_clouddisk_expired", "ipc_cstorage_button_renew" },
    };
    // Guards the index below; another value is recorded in m_state but leaves the look unchanged.
    if (state != 0 && state != 1)
        return;
    const Look& look = looks[state];
    m_stateLabel->setText(jv_localized(look.state));
    m_explainLabel->setText(jv_localized(look.explain));
    // A picture that can't be found leaves the image view as it was, with its grey background from
    // the constructor.
    if (auto image = UIImage::imageNamed(look.image))
        m_imageView->setImage(image);
    m_button->setTitle(jv_localized(look.button), UIControlStateNormal);
    m_button->setHidden(false);
    setNeedsLayout();
}

void JVIPCBaseStationCloudDiskStateView::layoutSubviews()
{
    UIView::layoutSubviews();
    double w = bounds().size.width, h = bounds().size.height;
    // The picture keeps a 16:9 shape by the screen's width. At 360 points wide it is 202.5 high,
    // which puts the state text at 227.5 and the explanation at 264.5.
    double imageH = JV_ScreenWidth() * 9 / 16;
    m_imageView->setFrame({ 0, 0, w, imageH });
    m_stateLabel->setFrame({ 0, imageH + 25, w, 24 });
    m_explainLabel->setFrame({ 16, imageH + 25 + 24 + 13, w - 32, 40 });
    // Pinned to the bottom edge, not to the texts: in a view 600 high the button starts at 529 and
    // ends 21 points above the edge.
    m_button->setFrame({ 13, h - 21 - 50, w - 26, 50 });
}

// --- Capacity cell -----------------------------------------------------------

JVCloudDiskStorageTableViewCell::JVCloudDiskStorageTableViewCell()
    : UITableViewCell(UITableViewCellStyle::Default, JVIPCBaseStationCloudDiskViewController::kCapacityCell)
{
    // Everything that stays the same for the cell's life is set here; figures arrive in
    // setServiceDic and frames in layoutSubviews.
    auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setBackgroundColor(config->contentColor());
    m_name = label(14, true, config->textColor());
    m_usage = label(10, true, config->subTextColor());
    m_usage->setTextAlignment(NSTextAlignment::Right);
    m_used = std::make_shared<UIView>();
    m_used->setBackgroundColor(JV_HexColor(kUsedColour));
    m_free = std::make_shared<UIView>();
    m_free->setBackgroundColor(JV_HexColor(kFreeColour));
    // Half of the 7-point side set in layoutSubviews, so the square is drawn as a circle; change
    // both together.
    auto dot = [](std::uint32_t colour) {
        auto v = std::make_shared<UIView>();
        v->setBackgroundColor(JV_HexColor(colour));
        v->layer()->setCornerRadius(3.5);
        return v;
    };
    m_usedDot = dot(kUsedColour);
    m_freeDot = dot(kFreeColour);
    m_usedLegend = label(9, true, config->textColor());
    m_usedLegend->setText(jv_localized("ipc_cloud_disk_used"));
    m_freeLegend = label(9, true, config->textColor());
    m_freeLegend->setText(jv_localized("ipc_cloud_disk_unused"));
    for (const auto& v : std::initializer_list<std::shared_ptr<UIView>> { m_name, m_usage, m_free, m_used, m_usedDot, m_usedLegend,
             m_freeDot, m_freeLegend })
        contentView()->addSubview(v);
    // The bar's two outer ends are round, once the cell has settled.
    std::weak_ptr<UIView> used = m_used, free = m_free;
    // Held weakly because the cell may be gone before the delay ends.
    DispatchQueue::main()->after(0.1, [used, free] {
        if (auto bar = used.lock()) {
            bar->layer()->setCornerRadius(5);
            // The used part rounds its left corners and the free part its right ones, so the joint
            // between them stays straight.
            bar->layer()->setMaskedCorners(kCALayerMinXMinYCorner | kCALayerMinXMaxYCorner);
        }
        if (auto bar = free.lock()) {
            bar->layer()->setCornerRadius(5);
            bar->layer()->setMaskedCorners(kCALayerMaxXMinYCorner | kCALayerMaxXMaxYCorner);
        }
    });
}

void JVCloudDiskStorageTableViewCell::setServiceDic(const Value& capacity)
{
    m_name->setText(jv_string(capacity["serviceName"]).value_or(""));
    // The figures join after the localised word, never inside it.
    m_usage->setText(jv_localized("ipc_cloud_disk_used") + " " + JVCloudDiskRules::gigabytes(capacity["usedCapacity"]) + "/"
        + JVCloudDiskRules::gigabytes(capacity["capacity"]));
    // The share is stored instead of a width, because the width is worked out in layoutSubviews;
    // the layout request below makes a changed share visible.
    m_share = JVCloudDiskRules::usedShare(capacity["usedCapacity"], capacity["capacity"]);
    setNeedsLayout();
}

void JVCloudDiskStorageTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    // Measured from the screen, not from the cell's own bounds.
    double w = JV_ScreenWidth();
    m_name->setFrame({ 16, 6, w / 2, 20 });
    m_usage->setFrame({ w / 2, 6, w / 2 - 16, 20 });
    // The two parts together fill the bar. On a 375-point screen the bar is 343 wide; a share of
    // 0.25 gives a used part of 85.75, and the free part starts at 101.75 with the remaining
    // 257.25.
    double bar = w - 32, used = m_share * bar;
    m_used->setFrame({ 16, 31, used, 22 });
    m_free->setFrame({ 16 + used, 31, bar - used, 22 });
    // The legend starts at 64.5, below the bar's end at 53, and has to fit in the row height of 80
    // set in handlerHeadViewWithResult.
    double legendY = 31 + 22 + 11.5, x = 16;
    for (const auto& [square, text] : { std::pair { m_usedDot, m_usedLegend }, std::pair { m_freeDot, m_freeLegend } }) {
        // Measured for each word, as the translations differ in length and the second pair is
        // placed after the first.
        CGSize size = text->sizeThatFits({ w, 20 });
        square->setFrame({ x, legendY, 7, 7 });
        // Centres the text on its dot: the dot's middle is 3.5 below its top, and half the text's
        // height is taken off from there.
        text->setFrame({ x + 7 + 4, legendY + 3.5 - size.height / 2, size.width, size.height });
        // Moves past dot, gap and text, then 13 more: a first word 30 wide puts the second dot at
        // 16 + 7 + 4 + 30 + 13 = 70.
        x += 7 + 4 + size.width + 13;
    }
}

// --- Page --------------------------------------------------------------------

void JVIPCBaseStationCloudDiskViewController::viewDidLoad()
{
    JarvoSmartCameraBaseSettingViewController::viewDidLoad();
    setPageTitle(jv_localized("ipc_cloudstorage_entry"));
    // Registered before any row names this identifier, so the table can make the capacity cell
    // when the usage row asks for it.
    registerCell<JVCloudDiskStorageTableViewCell>(kCapacityCell);
}

void JVIPCBaseStationCloudDiskViewController::viewWillAppear(bool animated)
{
    JarvoSmartCameraBaseSettingViewController::viewWillAppear(animated);
    // Asked on each appearance, so coming back from the shop or the service page picks up a
    // changed plan.
    requestCloudDiskState();
}

const std::shared_ptr<JVIPCBaseStationCloudDiskStateView>& JVIPCBaseStationCloudDiskViewController::stateView()
{
    // Made on first use and then kept. The frame is taken from the page's view at that moment and
    // leaves the status bar and 44 points below it free.
    if (!m_stateView) {
        double top = JV_StatusBarHeight() + 44;
        CGRect b = view()->bounds();
        m_stateView = std::make_shared<JVIPCBaseStationCloudDiskStateView>(CGRect { 0, top, b.size.width, b.size.height - top });
        // It would cover the table, so it starts hidden and showState reveals it.
        m_stateView->setHidden(true);
        // The page owns the state view, which owns this block; a strong pointer here would close a
        // cycle and keep both alive.
        std::weak_ptr<JVIPCBaseStationCloudDiskViewController> weak = sharedFromThis<JVIPCBaseStationCloudDiskViewController>();
        m_stateView->setBtnActionBlock([weak] {
            if (auto self = weak.lock())
                self->gotoBuyCloud();
        });
        view()->addSubview(m_stateView);
    }
    return m_stateView;
}

void JVIPCBaseStationCloudDiskViewController::busy(bool on)
{
    // Counts calls under way, with a floor of zero so that an extra end can't make the count
    // negative.
    m_loading = std::max(0, m_loading + (on ? 1 : -1));
    if (on)
        JVProgressHUD::showHUDAddedTo(view());
    else
        JVProgressHUD::hideAllHUDFor(view());
}

void JVIPCBaseStationCloudDiskViewController::warn(const std::string& text) { jv_showWarning(text); }

// The common path for the page's requests: it adds the device id, marks the page busy and runs one
// of the two handlers when the answer comes. The handlers receive the live page by reference, so
// they need no weak pointer of their own, but must not keep that reference beyond the call.
void JVIPCBaseStationCloudDiskViewController::call(const char* api, const char* version, Value params,
    std::function<void(JVIPCBaseStationCloudDiskViewController&, const Value&)> done,
    std::function<void(JVIPCBaseStationCloudDiskViewController&, const NSError&)> failed)
{
    params.set("devId", devId());
    busy(true);
    // A closed page isn't kept alive by its request; its answer then runs neither handler.
    std::weak_ptr<JVIPCBaseStationCloudDiskViewController> weak = sharedFromThis<JVIPCBaseStationCloudDiskViewController>();
    auto request = std::make_shared<JarvoSmartRequest>();
    request->requestWithApiName(api, params, version,
        [request, weak, done](const Value& result) {
            if (auto self = weak.lock()) {
                // Ended before the handler runs, because a handler may start the next call, as the
                // capacity answer does. In the other order this end would hide the progress that
                // the new call had just shown.
                self->busy(false);
                done(*self, result);
            }
        },
        [request, weak, failed](const NSError& error) {
            if (auto self = weak.lock()) {
                self->busy(false);
                failed(*self, error);
            }
        });
}

void JVIPCBaseStationCloudDiskViewController::handlerNoService() { showState(0); }

void JVIPCBaseStationCloudDiskViewController::handlerExpireService() { showState(1); }

void JVIPCBaseStationCloudDiskViewController::showState(long state)
{
    stateView()->setServiceState(state);
    stateView()->setHidden(false);
    // Raised each time, so views added to the page since the last showing don't cover it.
    view()->bringSubviewToFront(stateView().get());
}

void JVIPCBaseStationCloudDiskViewController::requestCloudDiskState()
{
    // The handlers append to this list, so without the clearing a second appearance would show the
    // sections twice.
    m_modelArr.clear();
    call("jarvo.m.ipc.serve.status.get", "2.0", Value::dict({ { "type", "nvrStor" } }),
        [](JVIPCBaseStationCloudDiskViewController& self, const Value& status) {
            if (!status.isDictionary())
                return;
            // None also covers a status text that planOf doesn't know, so such a plan is shown as
            // not activated.
            switch (JVCloudDiskRules::planOf(status)) {
            case JVCloudDiskRules::Plan::Active:
                self.requestCloudDiskCapacity();
                break;
            case JVCloudDiskRules::Plan::Expired:
                self.handlerExpireService();
                break;
            case JVCloudDiskRules::Plan::None:
                self.handlerNoService();
                break;
            }
        },
        [](JVIPCBaseStationCloudDiskViewController& self, const NSError& error) { self.warn(error.localizedDescription()); });
}

void JVIPCBaseStationCloudDiskViewController::requestCloudDiskCapacity()
{
    // Shared by both calls of the chain: the cloud can report a missing order here although the
    // state call said active, and the page then offers the subscription instead of a warning.
    // Other errors are just shown.
    auto missingOrder = [](JVIPCBaseStationCloudDiskViewController& self, const NSError& error) {
        if (JVCloudDiskRules::refusalOf(error.stringCode()) == JVCloudDiskRules::Refusal::NoPlan)
            self.handlerNoService();
        else
            self.warn(error.localizedDescription());
    };
    call("jarvo.m.cloud.disk.capacity.get", "1.0", Value::dict(),
        [missingOrder](JVIPCBaseStationCloudDiskViewController& self, const Value& capacity) {
            // An earlier visit may have left the state view up, for instance before a renewal.
            self.stateView()->setHidden(true);
            self.handlerHeadViewWithResult(capacity);
            // Asked from within the capacity answer, so the storage section is in m_modelArr
            // before the channels are added after it.
            self.call("jarvo.m.cloud.disk.property.get", "1.0", Value::dict(),
                [](JVIPCBaseStationCloudDiskViewController& page, const Value& channels) { page.handlerResult(channels); }, missingOrder);
        },
        missingOrder);
}

void JVIPCBaseStationCloudDiskViewController::requestCloudDiskProperty()
{
    call("jarvo.m.cloud.disk.property.get", "1.0", Value::dict(),
        [](JVIPCBaseStationCloudDiskViewController& page, const Value& channels) { page.handlerResult(channels); },
        [](JVIPCBaseStationCloudDiskViewController& self, const NSError& error) { self.warn(error.localizedDescription()); });
}

void JVIPCBaseStationCloudDiskViewController::handlerHeadViewWithResult(const Value& capacity)
{
    // Without a dictionary the storage section is left out, while the caller still goes on to the
    // channels.
    if (!capacity.isDictionary())
        return;
    // Kept for configCell, which fills the capacity cell later; the usage row itself carries no
    // figures.
    m_serviceDic = capacity;
    auto usage = JarvoSmartCameraSettingRowModel::modelWithLeftText_rightText(std::nullopt, std::nullopt);
    // Ties this row to the cell class registered in viewDidLoad.
    usage->setReuseIdentifier(std::string(kCapacityCell));
    usage->setRowHeight(80);
    // The date is an empty text when the plan has no end time, leaving just the title and the
    // arrow.
    auto service = JarvoSmartCameraSettingRowModel::arrowModelWithLeftText_rightText(jv_localized("ipc_cloud_disk_service_manage"),
        JVCloudDiskRules::dateOf(capacity["expireData"]));
    service->setAction(JarvoSmartCameraSettingRowModel::weakAction(sharedFromThis<JVIPCBaseStationCloudDiskViewController>(),
        &JVIPCBaseStationCloudDiskViewController::pushCloudDiskValueAddedServiceVC));
    m_modelArr.push_back(JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels(jv_localized("ipc_cloud_disk_storage"), { usage, service }));
}

void JVIPCBaseStationCloudDiskViewController::handlerResult(const Value& channels)
{
    std::vector<RowPtr> rows;
    auto self = sharedFromThis<JVIPCBaseStationCloudDiskViewController>();
    if (channels.isDictionary())
        for (const auto& node : channels["propertyList"].arrayValue()) {
            auto row = JarvoSmartCameraSwitchRowModel::switchModelWithLeftText_switchOn(jv_string(node["nodeName"]).value_or(""), jv_bool(node["openStatus"]));
            // The channel's id travels with the row, and nodeModelSwitchAction reads it back to
            // tell the cloud which channel to switch.
            row->setExtData(Value(jv_string(node["nodeId"]).value_or("")));
            row->setAction(JarvoSmartCameraSettingRowModel::weakAction(self, &JVIPCBaseStationCloudDiskViewController::nodeModelSwitchAction));
            rows.push_back(row);
        }
    // The plan's sections show even without channels to switch.
    if (!rows.empty()) {
        // Channels in use over the total, so 3 and 8 read "3/8" at the right of the header.
        std::string count = std::to_string(jv_int(channels["usedDeviceCount"])) + "/" + std::to_string(jv_int(channels["deviceCount"]));
        m_modelArr.push_back(JarvoSmartCameraSettingSectionModel::modelWithHeaderLeftTitle_headerRightTitle_rowModels(jv_localized("ipc_cloud_disk_active_ch"), count, rows));
    }
    // The point where the gathered sections reach the table; the handlers before it just fill the
    // list.
    setDatas(m_modelArr);
    tableView()->reloadData();
}

void JVIPCBaseStationCloudDiskViewController::nodeModelSwitchAction(JarvoSmartCameraSettingRowModel& row)
{
    // Row actions receive the base row type, so the switch has to be recovered; another kind of
    // row is ignored.
    auto* toggle = dynamic_cast<JarvoSmartCameraSwitchRowModel*>(&row);
    if (!toggle)
        return;
    std::string node = jv_string(row.extData()).value_or("");
    // A second flip while the first is asked would ask again: the switch
    // keeps showing the answer awaited.
    if (m_switching.contains(node)) {
        tableView()->reloadData();
        return;
    }
    // Marks the channel as being asked. Each way an answer ends must erase it again, or further
    // flips of this switch would be ignored for as long as the page lives.
    m_switching.insert(node);
    // Remembered before the row changes, as the answer needs both values: from off, was is false,
    // the cloud is asked for true, and a failure puts false back.
    bool was = toggle->switchOn;
    // The row shows the choice while it is asked, whatever reloads the table meanwhile.
    toggle->switchOn = !was;
    // Shares ownership of the row, since the list may be rebuilt while the call runs and the
    // reference passed in could then be dangling.
    auto kept = std::static_pointer_cast<JarvoSmartCameraSwitchRowModel>(toggle->shared_from_this());
    // Ends one change: frees the channel for the next flip, fixes the switch at the given value
    // and redraws.
    auto settle = [kept, node](JVIPCBaseStationCloudDiskViewController& self, bool on) {
        self.m_switching.erase(node);
        kept->switchOn = on;
        self.tableView()->reloadData();
    };
    call("jarvo.m.cloud.disk.status.set", "1.0",
        Value::dict({ { "nodeId", node }, { "openStatus", !was } }),
        [settle, was, kept, node](JVIPCBaseStationCloudDiskViewController& self, const Value& answer) {
            // An answer that can't be read counts as a failure, and the switch goes back.
            if (!answer.isDictionary()) {
                settle(self, was);
                return;
            }
            // A call that succeeds can still carry a refusal, so the switch keeps the new value
            // just when businessResult is true.
            if (jv_bool(answer["businessResult"])) {
                settle(self, !was);
                return;
            }
            // The refusal handler below sets the switch and reloads by itself, so only the mark is
            // removed here and settle isn't used.
            self.m_switching.erase(node);
            self.handlerErrorCodeWithErrorCodeStr_withRowModel_withSwitchState(
                jv_string(answer["errorCode"]).value_or(""), *kept, !was);
        },
        [settle, was](JVIPCBaseStationCloudDiskViewController& self, const NSError& error) {
            self.warn(error.localizedDescription());
            settle(self, was);
        });
}

// Tells the user why a change was refused, then takes it back. The value requested is passed in
// instead of read from the row, so the result doesn't depend on what the row shows at that moment.
void JVIPCBaseStationCloudDiskViewController::handlerErrorCodeWithErrorCodeStr_withRowModel_withSwitchState(
    const std::string& code, JarvoSmartCameraSwitchRowModel& row, bool requested)
{
    switch (JVCloudDiskRules::refusalOf(code)) {
    case JVCloudDiskRules::Refusal::NoPlan:
        handlerNoService();
        break;
    case JVCloudDiskRules::Refusal::Overrun:
        showAlert();
        break;
    case JVCloudDiskRules::Refusal::Other:
        // The cloud's own code is all there is to tell; without one, a plain refusal.
        warn(code.empty() ? jv_localized("ipc_errmsg_cloud_disk_switch_failed") : code);
        break;
    }
    // Refused: the switch shows what the station still does.
    row.switchOn = !requested;
    tableView()->reloadData();
}

void JVIPCBaseStationCloudDiskViewController::showAlert()
{
    JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(jv_localized("fail"),
        jv_localized("ipc_errmsg_cloud_disk_limit_ch"), nullptr, JVAlertViewStyle::Alert, {}, jv_localized("Confirm"), nullptr);
}

void JVIPCBaseStationCloudDiskViewController::configCell(UITableViewCell& cell, const RowPtr& row)
{
    // The capacity cell takes its content from the stored answer, not from its row, so it skips
    // the base class's filling; other cells go through it.
    if (auto* capacity = dynamic_cast<JVCloudDiskStorageTableViewCell*>(&cell)) {
        capacity->setServiceDic(m_serviceDic);
        return;
    }
    JarvoSmartCameraBaseSettingViewController::configCell(cell, row);
}

void JVIPCBaseStationCloudDiskViewController::gotoBuyCloud()
{
    auto delegate = JarvoSmartCameraSettingManager::sharedManager()->delegate();
    // The delegate needs the device's record, so a page without a device ignores the tap.
    auto record = device() ? device()->deviceModel() : nullptr;
    if (delegate && record && delegate->respondsTo(JarvoSmartCameraSettingOperation::ValueAddedService))
        delegate->deviceGotoValueAddedServicePanel(record);
}

void JVIPCBaseStationCloudDiskViewController::pushCloudDiskValueAddedServiceVC()
{
    auto page = std::make_shared<JVCloudDiskValueAddedServiceViewController>();
    // Set before the push, because the new page sends its request with this id as soon as it
    // appears.
    page->setDevId(devId());
    page->setDpManager(dpManager());
    // Outside a navigation controller the new page is simply released.
    if (auto nav = navigationController())
        nav->pushViewController(page, true);
}

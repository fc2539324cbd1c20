#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiFlowPages.h"

#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
#include "features/camera/settings/JarvoSmartCameraSettingImages.h"
#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiItemCell.h"
#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiViewController.h"
#include "features/pairing/JVActivatorProtocol.h"
#include "features/panel/JVPanelMediator.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "foundation/blocks/UIControlBlocksKit.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UITextField.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JarvoSmartCameraSwitchWifiListViewController);
JV_REGISTER_CLASS(JarvoSmartCameraSwitchWifiPwdViewController);
JV_REGISTER_CLASS(JarvoSmartCameraSwitchWifiConnectionViewController);

namespace {

void wifiAlert(const std::string& title, const std::string& message, std::vector<std::string> buttons,
    const std::string& cancel, std::function<void(long)> handler)
{
    JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(
        jv_localized(title), message, nullptr, JVAlertViewStyle::Alert, std::move(buttons), cancel,
        [handler](const JVAlertView::Ptr&, long index) {
            if (handler)
                handler(index);
        });
}

std::string twoTexts(const char* a, const char* b)
{
    return jv_localized(a) + " \n \n " + jv_localized(b);
}

} // namespace

// ---- the networks the camera sees ----------------------------------------

void JarvoSmartCameraSwitchWifiListViewController::viewDidLoad()
{
    JarvoSmartCameraBaseSettingViewController::viewDidLoad();
    setPageTitle(jv_localized("ipc_settings_switch_wf"));
    registerCell<JarvoSmartCameraSwitchWifiItemCell>(JarvoSmartCameraSwitchWifiItemCell::kReuseIdentifier);
    rebuildRows();
}

void JarvoSmartCameraSwitchWifiListViewController::configCell(UITableViewCell& cell, const RowPtr& row)
{
    auto item = dynamic_cast<JarvoSmartCameraSwitchWifiItemCell*>(&cell);
    if (!item)
        return JarvoSmartCameraBaseSettingViewController::configCell(cell, row);
    const Value& data = row->extData();
    JarvoSmartCameraWifiListItemModel network;
    network.ssid = data["ssid"].stringValue();
    network.signal = data["signal"].intValue();
    item->setIsSelected(data["selected"].boolValue());
    item->setIsManual(data["manual"].boolValue());
    item->render(network);
}

void JarvoSmartCameraSwitchWifiListViewController::viewWillAppear(bool animated)
{
    JarvoSmartCameraBaseSettingViewController::viewWillAppear(animated);
    auto helper = m_helper.lock();
    if (!helper)
        return;
    helper->setDelegate(weakFromThis<JarvoSmartCameraSwitchWifiListViewController>().lock());
    m_isLoading = true;
    JXProgressUtils::showMessag("", view());
    helper->fetchCurrentWifiInfoSuccess(nullptr, nullptr);
    std::weak_ptr<JarvoSmartCameraSwitchWifiListViewController> weak = weakFromThis<JarvoSmartCameraSwitchWifiListViewController>();
    helper->fetchAvaliableWifiListSuccess(nullptr, [weak](const NSError&) {
        if (auto self = weak.lock()) {
            self->m_isLoading = false;
            JXProgressUtils::hideHUDForView(self->view(), false);
        }
    });
}

void JarvoSmartCameraSwitchWifiListViewController::refreshWifiList()
{
    auto helper = m_helper.lock();
    if (m_isLoading || !helper)
        return;
    m_isLoading = true;
    JXProgressUtils::showMessag("", view());
    helper->fetchAvaliableWifiListSuccess(nullptr, nullptr);
}

void JarvoSmartCameraSwitchWifiListViewController::wifihelper_didReceiveWifiInfo(JarvoSmartCameraSwitchWifiHelper& helper,
    const JarvoSmartCameraWifiListItemModel& info)
{
    m_wifiInfo = info;
    helper.setOriginSsid(info.ssid);
    rebuildRows();
}

void JarvoSmartCameraSwitchWifiListViewController::wifihelper_didReceiveWifiList(JarvoSmartCameraSwitchWifiHelper&,
    const JarvoSmartCameraWifiListModel& list)
{
    m_wifiData = list.list;
    m_isLoading = false;
    JXProgressUtils::hideHUDForView(view(), false);
    rebuildRows();
}

void JarvoSmartCameraSwitchWifiListViewController::rebuildRows()
{
    using Row = JarvoSmartCameraSettingRowModel;
    // Each row is drawn by the network cell from what its data holds.
    auto networkRow = [](const std::string& ssid, std::int64_t signal, bool selected, bool manual) {
        auto row = Row::model(ssid, manual ? std::nullopt : std::optional(JarvoSmartCameraSwitchWifiInput::signalText(signal)));
        row->setReuseIdentifier(JarvoSmartCameraSwitchWifiItemCell::kReuseIdentifier);
        row->setRowHeight(48);
        row->setExtData(Value::dict({ { "ssid", ssid }, { "signal", signal }, { "selected", selected }, { "manual", manual } }));
        return row;
    };
    std::vector<RowPtr> current;
    auto now = networkRow(m_wifiInfo ? m_wifiInfo->ssid : std::string(), m_wifiInfo ? m_wifiInfo->signal : 0, true, false);
    now->setAutoPerformAction(false);
    current.push_back(now);
    std::vector<RowPtr> seen;
    std::weak_ptr<JarvoSmartCameraSwitchWifiListViewController> weak = weakFromThis<JarvoSmartCameraSwitchWifiListViewController>();
    for (const auto& network : m_wifiData) {
        auto row = networkRow(network.ssid, network.signal, false, false);
        row->setAction(std::function<void()>([weak, network] {
            if (auto self = weak.lock())
                self->choose(network);
        }));
        seen.push_back(row);
    }
    auto manual = networkRow(jv_localized("ipc_settings_switch_wf_manual_add"), 0, false, true);
    manual->setAction(std::function<void()>([weak] {
        if (auto self = weak.lock())
            self->choose(std::nullopt);
    }));
    seen.push_back(manual);
    auto first = JarvoSmartCameraSettingSectionModel::make(jv_localized("ipc_settings_switch_wf_current"), current);
    auto second = JarvoSmartCameraSettingSectionModel::make(jv_localized("ipc_settings_switch_wf_list"), seen);
    setDatas({ first, second });
    if (tableView())
        tableView()->reloadData();
}

void JarvoSmartCameraSwitchWifiListViewController::choose(std::optional<JarvoSmartCameraWifiListItemModel> network)
{
    auto page = std::make_shared<JarvoSmartCameraSwitchWifiPwdViewController>();
    page->setDevId(devId());
    page->setWifiHelper(m_helper.lock());
    if (network)
        page->setTargetWifiInfo(*network);
    else
        page->setIsManual(true);
    if (auto nav = navigationController())
        nav->pushViewController(page, true);
}

// ---- name and password ---------------------------------------------------

void JarvoSmartCameraSwitchWifiPwdViewController::viewDidLoad()
{
    JarvoSmartCameraBaseSettingViewController::viewDidLoad();
    setPageTitle(jv_localized("ipc_settings_switch_wf_connect_title"));
    auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
    double top = JV_NaviBarHeight() + 16, width = JV_ScreenWidth();
    auto note = std::make_shared<UILabel>();
    note->setText(m_isManual ? jv_localized("ipc_settings_switch_wf_connect_manual_content") : m_ssidName);
    note->setTextColor(config->subTextColor());
    note->setFont(UIFont::systemFontOfSize(14));
    note->setFrame(CGRect { 16, top, width - 32, 30 });
    view()->addSubview(note);
    top += 40;
    auto field = [&](const std::string& placeholder, bool secure) {
        auto f = std::make_shared<UITextField>();
        f->setPlaceholder(jv_localized(placeholder));
        f->setSecureTextEntry(secure);
        f->setTextColor(config->textColor());
        f->setBackgroundColor(config->contentColor());
        f->setFont(UIFont::systemFontOfSize(16));
        f->setFrame(CGRect { 0, top, width, 48 });
        view()->addSubview(f);
        top += 49;
        return f;
    };
    if (m_isManual) {
        m_nameField = field("wifi_ssid_hint_name", false);
        m_nameField->setAccessibilityIdentifier("wifi_switch_name");
    }
    m_passwordField = field("wifi_ssid_hint_password", true);
    m_passwordField->setAccessibilityIdentifier("wifi_switch_password");
    // The eye shows the password while it is selected.
    CGRect passwordFrame = m_passwordField->frame();
    m_passwordField->setFrame(CGRect { passwordFrame.origin.x, passwordFrame.origin.y, width - 56, passwordFrame.size.height });
    auto eyeBack = std::make_shared<UIView>();
    eyeBack->setBackgroundColor(config->contentColor());
    eyeBack->setFrame(CGRect { width - 56, passwordFrame.origin.y, 56, passwordFrame.size.height });
    view()->addSubview(eyeBack);
    m_showPwdButton = std::make_shared<UIButton>();
    m_showPwdButton->setImage(ipc_setting_imageNamed("ipc_wifi_pwd_hidden"), UIControlStateNormal);
    m_showPwdButton->setImage(ipc_setting_imageNamed("ipc_wifi_pwd_show"), UIControlStateSelected);
    m_showPwdButton->setFrame(CGRect { width - 16 - 24, passwordFrame.origin.y + (passwordFrame.size.height - 24) / 2, 24, 24 });
    m_showPwdButton->setAccessibilityIdentifier("wifi_switch_show_password");
    bk_addEventHandler(*m_showPwdButton, [weak = weakFromThis<JarvoSmartCameraSwitchWifiPwdViewController>()](UIControl&) {
        if (auto self = weak.lock())
            self->switchSecureTextEntry();
    }, UIControlEventTouchUpInside);
    view()->addSubview(m_showPwdButton);
    m_confirmButton = std::make_shared<UIButton>();
    m_confirmButton->setTitle(jv_localized("ipc_settings_switch_wf_connect_action"), 0);
    m_confirmButton->setTitleColor(JV_HexColor(0x2C76E7), 0);
    m_confirmButton->setBackgroundColor(config->contentColor());
    m_confirmButton->setFrame(CGRect { 0, top + 24, width, 48 });
    m_confirmButton->setAccessibilityIdentifier("wifi_switch_connect");
    std::weak_ptr<JarvoSmartCameraSwitchWifiPwdViewController> weak = weakFromThis<JarvoSmartCameraSwitchWifiPwdViewController>();
    bk_addEventHandler(*m_confirmButton, [weak](UIControl&) {
        if (auto self = weak.lock())
            self->connectionAction();
    }, UIControlEventTouchUpInside);
    view()->addSubview(m_confirmButton);
}

void JarvoSmartCameraSwitchWifiPwdViewController::switchSecureTextEntry()
{
    m_showPwdButton->setSelected(!m_showPwdButton->isSelected());
    m_passwordField->setSecureTextEntry(!m_showPwdButton->isSelected());
}

const std::string& JarvoSmartCameraSwitchWifiPwdViewController::ssidName() const
{
    return m_isManual && m_nameField ? m_nameField->text() : m_ssidName;
}

void JarvoSmartCameraSwitchWifiPwdViewController::connectionAction()
{
    using Check = JarvoSmartCameraSwitchWifiInput::Check;
    std::string password = m_passwordField ? m_passwordField->text() : std::string();
    auto check = JarvoSmartCameraSwitchWifiInput::check(ssidName(), password);
    if (check == Check::Ok)
        return connect();
    showCheck(check);
}

void JarvoSmartCameraSwitchWifiPwdViewController::showCheck(JarvoSmartCameraSwitchWifiInput::Check check)
{
    using Check = JarvoSmartCameraSwitchWifiInput::Check;
    std::weak_ptr<JarvoSmartCameraSwitchWifiPwdViewController> weak = weakFromThis<JarvoSmartCameraSwitchWifiPwdViewController>();
    switch (check) {
    case Check::NameMissing:
        return wifiAlert("jv_simple_confirm_title", jv_localized("ipc_settings_switch_wf_connect_manual_content"),
            { jv_localized("ipc_confirm_sure") }, "", nullptr);
    case Check::PasswordEmpty:
        return wifiAlert("jv_simple_confirm_title", jv_localized("jv_add_network_nocode"),
            { jv_localized("action_back"), jv_localized("ipc_confirm_sure") }, "", [weak](long index) {
                auto self = weak.lock();
                if (!self || index != 1)
                    return;
                // Joining without a password: the name's length still counts.
                auto again = JarvoSmartCameraSwitchWifiInput::check(self->ssidName(), "", true);
                if (again == JarvoSmartCameraSwitchWifiInput::Check::Ok)
                    self->connect();
                else
                    self->showCheck(again);
            });
    case Check::PasswordShort:
        return wifiAlert("jv_simple_confirm_title", jv_localized("ipc_settings_switch_wf_connecting_invalid_code_1"), {},
            jv_localized("action_cancel"), nullptr);
    case Check::PasswordLong:
        return wifiAlert("jv_simple_confirm_title", jv_localized("ipc_settings_switch_wf_connecting_invalid_code_2"), {},
            jv_localized("action_cancel"), nullptr);
    case Check::NameLong:
        return wifiAlert("jv_simple_confirm_title", jv_localized("ipc_settings_switch_wf_connecting_invalid_ssid"), {},
            jv_localized("action_cancel"), nullptr);
    case Check::Ok:
        return;
    }
}

void JarvoSmartCameraSwitchWifiPwdViewController::connect()
{
    auto helper = m_helper.lock();
    if (!helper)
        return;
    auto page = std::make_shared<JarvoSmartCameraSwitchWifiConnectionViewController>();
    page->setDevId(devId());
    page->start(helper, ssidName());
    std::weak_ptr<JarvoSmartCameraSwitchWifiConnectionViewController> weakPage = page;
    std::string password = m_passwordField ? m_passwordField->text() : std::string();
    helper->connectWifiWithssid(ssidName(), password, nullptr, [weakPage](const NSError&) {
        if (auto p = weakPage.lock())
            p->publishFailed();
    });
    if (auto nav = navigationController())
        nav->pushViewController(page, true);
}

// ---- the wait for the result ---------------------------------------------

void JarvoSmartCameraSwitchWifiConnectionViewController::start(const std::shared_ptr<JarvoSmartCameraSwitchWifiHelper>& helper,
    const std::string& connectingSsid)
{
    m_helper = helper;
    m_connectingSsid = connectingSsid;
    std::weak_ptr<JarvoSmartCameraSwitchWifiConnectionViewController> weak
        = weakFromThis<JarvoSmartCameraSwitchWifiConnectionViewController>();
    m_attempt = JarvoSmartCameraSwitchWifiConnectAttempt::make(connectingSsid, helper ? helper->originSsid() : "",
        [weak](JarvoSmartCameraSwitchWifiConnectAttempt::State state) {
            if (auto self = weak.lock())
                self->attemptChanged(state);
        });
    if (helper)
        helper->setDelegate(weakFromThis<JarvoSmartCameraSwitchWifiConnectionViewController>().lock());
    m_attempt->start();
}

void JarvoSmartCameraSwitchWifiConnectionViewController::viewDidLoad()
{
    JarvoSmartCameraBaseSettingViewController::viewDidLoad();
    setPageTitle(jv_localized("ipc_settings_switch_wf_connecting_titile"));
    // The camera is between networks: only the quit alert may take the user away.
    setJv_topBarPopGestureType(*this, 0);
    auto back = JVNavigationBarItem::backItem();
    back->setNormalTintColor(JarvoSmartCameraSettingPanelConfig::sharedConfig()->textColor());
    back->setTargetAction(sharedFromThis<JarvoSmartCameraSwitchWifiConnectionViewController>(),
        &JarvoSmartCameraSwitchWifiConnectionViewController::popBackAction);
    setJv_topBarBackItem(*this, back);
    auto label = std::make_shared<UILabel>();
    label->setText(jv_localized("ipc_settings_switch_wf_connecting_content"));
    label->setTextColor(JarvoSmartCameraSettingPanelConfig::sharedConfig()->textColor());
    label->setTextAlignment(NSTextAlignment::Center);
    label->setFrame(CGRect { 0, JV_ScreenHeight() / 2 + 25, JV_ScreenWidth(), 24 });
    view()->addSubview(label);
}

void JarvoSmartCameraSwitchWifiConnectionViewController::viewDidAppear(bool animated)
{
    JarvoSmartCameraBaseSettingViewController::viewDidAppear(animated);
    m_appeared = true;
    if (auto pending = m_pending) {
        m_pending.reset();
        attemptChanged(*pending);
    }
}

void JarvoSmartCameraSwitchWifiConnectionViewController::viewWillDisappear(bool animated)
{
    JarvoSmartCameraBaseSettingViewController::viewWillDisappear(animated);
    m_appeared = false;
}

void JarvoSmartCameraSwitchWifiConnectionViewController::publishFailed()
{
    if (m_attempt)
        m_attempt->publishFailed();
}

void JarvoSmartCameraSwitchWifiConnectionViewController::wifihelper_didReceiveWifiConnectResult(
    JarvoSmartCameraSwitchWifiHelper&, const JarvoSmartCameraWifiConnectResultModel& result)
{
    if (m_attempt)
        m_attempt->handleResult(result);
}

void JarvoSmartCameraSwitchWifiConnectionViewController::attemptChanged(JarvoSmartCameraSwitchWifiConnectAttempt::State state)
{
    using State = JarvoSmartCameraSwitchWifiConnectAttempt::State;
    if (!m_appeared) {
        m_pending = state;
        return;
    }
    std::weak_ptr<JarvoSmartCameraSwitchWifiConnectionViewController> weak
        = weakFromThis<JarvoSmartCameraSwitchWifiConnectionViewController>();
    switch (state) {
    case State::Succeeded:
        popToWifiInfoPage();
        break;
    case State::Failed:
        wifiAlert("ipc_settings_switch_wf_connecting_error_title",
            twoTexts("ipc_settings_switch_wf_connecting_error_reason", "ipc_settings_switch_wf_connecting_error_content"),
            { jv_localized("ipc_confirm_sure") }, "", [weak](long) {
                if (auto self = weak.lock())
                    self->popToWifiList();
            });
        break;
    case State::TimedOut:
        wifiAlert("ipc_settings_switch_wf_connecting_timeout_title",
            twoTexts("ipc_settings_switch_wf_connecting_error_reason", "ipc_settings_switch_wf_connecting_timeout_content"),
            { jv_localized("ipc_settings_switch_wf_connecting_timeout_config") }, jv_localized("ipc_confirm_cancel"),
            [weak](long index) {
                auto self = weak.lock();
                if (!self)
                    return;
                if (index == 1 && self->goAddDevice())
                    return;
                self->popToDeviceSettingPage();
            });
        break;
    case State::Waiting:
        break;
    }
}

template<class Page> void JarvoSmartCameraSwitchWifiConnectionViewController::popToLowest()
{
    auto nav = navigationController();
    if (!nav)
        return;
    for (const auto& vc : nav->viewControllers())
        if (std::dynamic_pointer_cast<Page>(vc)) {
            nav->popToViewController(vc, true);
            return;
        }
}

void JarvoSmartCameraSwitchWifiConnectionViewController::popToWifiInfoPage()
{
    auto nav = navigationController();
    if (!nav)
        return;
    for (const auto& vc : nav->viewControllers())
        if (auto info = std::dynamic_pointer_cast<JarvoSmartCameraSwitchWifiViewController>(vc))
            info->setIfNeedShowSuccess(true);
    popToLowest<JarvoSmartCameraSwitchWifiViewController>();
}

bool JarvoSmartCameraSwitchWifiConnectionViewController::goAddDevice()
{
    // The camera may have lost its network for good: pairing it again is the way back.
    auto pairing = JVPanelMediator::serviceOfProtocol<JVActivatorProtocol>();
    if (!pairing || !pairing->goActivatorRootView("", 0)) {
        JXProgressUtils::showWarning(jv_localized("jv_function_not_available"), view(), nullptr);
        return false;
    }
    // Out of the stack below the add-device page: this page and the password page.
    if (auto nav = navigationController()) {
        std::vector<std::shared_ptr<UIViewController>> kept;
        for (const auto& vc : nav->viewControllers())
            if (!std::dynamic_pointer_cast<JarvoSmartCameraSwitchWifiConnectionViewController>(vc)
                && !std::dynamic_pointer_cast<JarvoSmartCameraSwitchWifiPwdViewController>(vc))
                kept.push_back(vc);
        nav->setViewControllers(kept, false);
    }
    return true;
}

void JarvoSmartCameraSwitchWifiConnectionViewController::popBackAction(JVNavigationBarItem&)
{
    showQuitAlert();
}

void JarvoSmartCameraSwitchWifiConnectionViewController::showQuitAlert()
{
    std::weak_ptr<JarvoSmartCameraSwitchWifiConnectionViewController> weak
        = weakFromThis<JarvoSmartCameraSwitchWifiConnectionViewController>();
    wifiAlert("jv_simple_confirm_title", jv_localized("ipc_settings_switch_wf_connecting_exit"),
        { jv_localized("ipc_confirm_sure") }, jv_localized("ipc_confirm_cancel"), [weak](long index) {
            auto self = weak.lock();
            if (self && index == 1)
                self->popToDeviceSettingPage();
        });
}

void JarvoSmartCameraSwitchWifiConnectionViewController::popToWifiList()
{
    popToLowest<JarvoSmartCameraSwitchWifiListViewController>();
}

void JarvoSmartCameraSwitchWifiConnectionViewController::popToDeviceSettingPage()
{
    auto nav = navigationController();
    if (!nav)
        return;
    // The main settings page is the page below the switch's first page.
    auto stack = nav->viewControllers();
    for (std::size_t i = 0; i < stack.size(); ++i)
        if (std::dynamic_pointer_cast<JarvoSmartCameraSwitchWifiViewController>(stack[i])) {
            if (i > 0)
                nav->popToViewController(stack[i - 1], true);
            return;
        }
}

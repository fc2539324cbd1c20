/*
 * Takes the user through moving a camera to another Wi-Fi network, in three pages pushed one on
 * another. The list page asks the helper for the camera's current network and the ones it sees,
 * and rebuilds its rows from each answer; a tapped row opens the password page, which checks the
 * input and opens the connection page. That page hands the helper's results to an attempt object
 * and turns the attempt's states into an alert or a pop. The helper carries what the pages share:
 * its delegate, which the list page and the connection page each take for themselves, and the name
 * of the network being left. Each page must be given its data before it is pushed, because
 * viewDidLoad reads it.
 */
#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiFlowPages.h"

#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
#include "features/camera/settings/JarvoSmartCameraSettingImages.h"
#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiInputCell.h"
#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiItemCell.h"
#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiViewController.h"
#include "features/pairing/JVActivatorProtocol.h"
#include "features/panel/JVPanelMediator.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "foundation/blocks/UIControlBlocksKit.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIActivityIndicatorView.h"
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

// Shows one alert for the pages below. Only the title is a localization key that is looked up
// here; the message, buttons and cancel text must arrive already localized.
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

// Looks up two keys and joins the texts with an empty line between them, for alerts that give a
// reason and then some advice.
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
    auto refresh = JVNavigationBarItem::itemWithTitle(jv_localized("toolbar_menu_refresh"));
    refresh->setNormalTintColor(JarvoSmartCameraSettingPanelConfig::sharedConfig()->textColor());
    refresh->setTitleFont(UIFont::systemFontOfSize(15));
    refresh->setTargetAction(sharedFromThis<JarvoSmartCameraSwitchWifiListViewController>(),
        &JarvoSmartCameraSwitchWifiListViewController::refreshTapped);
    setJv_topBarRightItems(*this, { refresh });
    // The cell type has to be registered before rebuildRows, whose rows name this reuse identifier
    // and may be drawn by the reload.
    registerCell<JarvoSmartCameraSwitchWifiItemCell>(JarvoSmartCameraSwitchWifiItemCell::kReuseIdentifier);
    rebuildRows();
}

void JarvoSmartCameraSwitchWifiListViewController::refreshTapped(JVNavigationBarItem&)
{
    refreshWifiList();
}

void JarvoSmartCameraSwitchWifiListViewController::configCell(UITableViewCell& cell, const RowPtr& row)
{
    // Rows drawn by some other cell type are left to the base class; the network cell takes its
    // content from the row's data dictionary alone.
    auto item = dynamic_cast<JarvoSmartCameraSwitchWifiItemCell*>(&cell);
    if (!item)
        return JarvoSmartCameraBaseSettingViewController::configCell(cell, row);
    const Value& data = row->extData();
    // The camera's own network stays blank until the camera names it.
    if (data.contains("known") && !data["known"].boolValue())
        return item->renderNothing();
    JarvoSmartCameraWifiListItemModel network;
    network.ssid = data["ssid"].stringValue();
    network.signal = data["signal"].intValue();
    item->setIsSelected(data["selected"].boolValue());
    item->setIsManual(data["manual"].boolValue());
    item->render(network);
}

// Runs on the first showing and again on each return from a later page, so both the current
// network and the list are asked for anew. Taking the delegate back here matters after a failed
// attempt, because the connection page had made itself the delegate in start().
void JarvoSmartCameraSwitchWifiListViewController::viewWillAppear(bool animated)
{
    JarvoSmartCameraBaseSettingViewController::viewWillAppear(animated);
    auto helper = m_helper.lock();
    if (!helper)
        return;
    helper->setDelegate(weakFromThis<JarvoSmartCameraSwitchWifiListViewController>().lock());
    // Set whatever its value was, unlike in refreshWifiList: coming back to the page starts a new
    // load. It is set before the fetch so that a failure reported during the call itself would
    // still be able to clear it.
    m_isLoading = true;
    JXProgressUtils::showMessag("", view());
    // No failure callback is given for this request: without an answer the first row just stays as
    // it is. The progress display and m_isLoading follow the list request only.
    helper->fetchCurrentWifiInfoSuccess(nullptr, nullptr);
    helper->fetchAvaliableWifiListSuccess(nullptr, listRequestFailed());
}

// Asks for the list alone, not for the current network. A tap while a load is running is dropped,
// so taps in a row don't pile up requests; the flag is cleared by the list's arrival or by
// listRequestFailed.
void JarvoSmartCameraSwitchWifiListViewController::refreshWifiList()
{
    auto helper = m_helper.lock();
    if (m_isLoading || !helper)
        return;
    m_isLoading = true;
    JXProgressUtils::showMessag("", view());
    helper->fetchAvaliableWifiListSuccess(nullptr, listRequestFailed());
}

// Builds the failure callback used by both list requests. It ends the loading state as an arriving
// list would, but leaves m_wifiData alone, so networks found earlier stay on the page. The weak
// pointer lets the page go away while the request is still out.
std::function<void(const NSError&)> JarvoSmartCameraSwitchWifiListViewController::listRequestFailed()
{
    // A request that never left gets no answer: the page must not wait for one.
    std::weak_ptr<JarvoSmartCameraSwitchWifiListViewController> weak = weakFromThis<JarvoSmartCameraSwitchWifiListViewController>();
    return [weak](const NSError&) {
        if (auto self = weak.lock()) {
            self->m_isLoading = false;
            JXProgressUtils::hideHUDForView(self->view(), false);
        }
    };
}

void JarvoSmartCameraSwitchWifiListViewController::wifihelper_didReceiveWifiInfo(JarvoSmartCameraSwitchWifiHelper& helper,
    const JarvoSmartCameraWifiListItemModel& info)
{
    m_wifiInfo = info;
    // The connection page reads this name back in start(), so that its attempt can recognise
    // results about the network being left. The progress display stays up, since the list may
    // still be on its way.
    helper.setOriginSsid(info.ssid);
    rebuildRows();
}

void JarvoSmartCameraSwitchWifiListViewController::wifihelper_didReceiveWifiList(JarvoSmartCameraSwitchWifiHelper&,
    const JarvoSmartCameraWifiListModel& list)
{
    // Replaces the earlier scan instead of merging into it, so networks no longer seen disappear.
    // With an empty list the second section holds only the manual row.
    m_wifiData = list.list;
    m_isLoading = false;
    JXProgressUtils::hideHUDForView(view(), false);
    rebuildRows();
}

// Builds both sections from scratch out of m_wifiInfo and m_wifiData: first the camera's current
// network alone, then the scanned networks followed by the manual entry. It can run with either of
// them still missing, and is called after each answer.
void JarvoSmartCameraSwitchWifiListViewController::rebuildRows()
{
    using Row = JarvoSmartCameraSettingRowModel;
    // Each row is drawn by the network cell from what its data holds.
    auto networkRow = [](const std::string& ssid, std::int64_t signal, bool selected, bool manual) {
        auto row = Row::modelWithLeftText_rightText(ssid, manual ? std::nullopt : std::optional(JarvoSmartCameraSwitchWifiInput::signalText(signal)));
        row->setReuseIdentifier(JarvoSmartCameraSwitchWifiItemCell::kReuseIdentifier);
        row->setRowHeight(JV_ScreenAdaptionLength(48));
        row->setExtData(Value::dict({ { "ssid", ssid }, { "signal", signal }, { "selected", selected }, { "manual", manual } }));
        return row;
    };
    std::vector<RowPtr> current;
    // Before the camera has answered, the row gets an empty name and signal 0 as fillers. "known"
    // is then false, and configCell draws nothing instead of showing them as a real network.
    auto now = networkRow(m_wifiInfo ? m_wifiInfo->ssid : std::string(), m_wifiInfo ? m_wifiInfo->signal : 0, true, false);
    // The data is copied, extended and set again, since networkRow doesn't write "known" for the
    // other rows.
    Value nowData = now->extData();
    nowData.set("known", m_wifiInfo.has_value());
    now->setExtData(nowData);
    now->setAutoPerformAction(false);
    current.push_back(now);
    std::vector<RowPtr> seen;
    std::weak_ptr<JarvoSmartCameraSwitchWifiListViewController> weak = weakFromThis<JarvoSmartCameraSwitchWifiListViewController>();
    for (const auto& network : m_wifiData) {
        auto row = networkRow(network.ssid, network.signal, false, false);
        // The network is captured by value because m_wifiData is replaced when a new list arrives.
        // The page is captured weakly: it holds the rows, so a strong pointer in a row's action
        // would keep both alive for good.
        row->setAction(std::function<void()>([weak, network] {
            if (auto self = weak.lock())
                self->choose(network);
        }));
        seen.push_back(row);
    }
    auto manual = networkRow(jv_localized("ipc_settings_switch_wf_manual_add"), 0, false, true);
    manual->setAction(std::function<void()>([weak] {
        // No network means manual entry; choose() tells the two cases apart by the empty optional.
        if (auto self = weak.lock())
            self->choose(std::nullopt);
    }));
    seen.push_back(manual);
    auto first = JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels(jv_localized("ipc_settings_switch_wf_current"), current);
    auto second = JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels(jv_localized("ipc_settings_switch_wf_list"), seen);
    for (const auto& section : { first, second })
        section->setHeaderHeight(JV_ScreenAdaptionLength(42));
    setDatas({ first, second });
    if (tableView())
        tableView()->reloadData();
}

// Draws the section title near the bottom edge of its header. An index outside the sections still
// gets a view in the theme colour, but without a label.
std::shared_ptr<UIView> JarvoSmartCameraSwitchWifiListViewController::tableView_viewForHeaderInSection(UITableView&, long section)
{
    auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
    auto view = std::make_shared<UIView>();
    view->setBackgroundColor(config->themeColor());
    if (section < 0 || std::size_t(section) >= datas().size())
        return view;
    const auto& model = datas()[std::size_t(section)];
    double height = model->headerHeight(), left = JV_ScreenAdaptionLength(16);
    auto label = std::make_shared<UILabel>();
    label->setText(model->headerTitle().value_or(""));
    label->setFont(UIFont::systemFontOfSize(JV_ScreenAdaptionLength(12)));
    label->setTextColor(config->textColor()->colorWithAlphaComponent(0.5));
    // The text is measured first because its height decides the label's top: with a header of 42,
    // a gap of 8 and a line of 14, the label starts at 42 - 8 - 14 = 20.
    double lineHeight = label->sizeThatFits({ JV_ScreenWidth() - 2 * left, height }).height;
    label->setFrame({ left, height - JV_ScreenAdaptionLength(8) - lineHeight, JV_ScreenWidth() - 2 * left, lineHeight });
    view->addSubview(label);
    return view;
}

// Opens the password page for a listed network, or for a name typed by hand when there is none.
// The page gets everything before the push, because its viewDidLoad picks the rows and the header
// text from these values.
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

namespace {

constexpr const char* kConfirmCell = "confirmCell";

// Scales a length laid out for a screen 375 points wide to the actual width: 48 stays 48 at 375
// and becomes 52.992 at 414.
double scaled(double points)
{
    return points * JV_ScreenWidth() / 375.0;
}

// The network's name in place of the text's one "%@".
std::string withNetworkName(const std::string& format, const std::string& ssid)
{
    // With "Join %@ now" and "Office", the mark is found at 5, so the result is the first 5
    // characters, the name, and the rest from 7: "Join Office now". A text without the mark is
    // returned unchanged, and a name that itself contains "%@" isn't expanded again.
    auto at = format.find("%@");
    return at == std::string::npos ? format : format.substr(0, at) + ssid + format.substr(at + 2);
}

} // namespace

void JarvoSmartCameraSwitchWifiPwdViewController::viewDidLoad()
{
    JarvoSmartCameraBaseSettingViewController::viewDidLoad();
    setPageTitle(jv_localized("ipc_settings_switch_wf_connect_title"));
    // Comes before setSsidName, which can only enable or disable the button once it exists. The
    // cells must also be there before the reload at the end, since the table is given these same
    // objects.
    buildCells();
    if (m_targetWifiInfo)
        setSsidName(m_targetWifiInfo->ssid);
    else
        setSsidName(m_ssidName);
    using Row = JarvoSmartCameraSettingRowModel;
    auto inputRow = [](bool password) {
        auto row = Row::modelWithLeftText_rightText(std::nullopt, std::nullopt);
        row->setReuseIdentifier(JarvoSmartCameraSwitchWifiInputCell::kReuseIdentifier);
        row->setRowHeight(scaled(48));
        // This flag is all that tells the two input rows apart; the table methods use it to pick
        // the password cell or the name cell.
        row->setExtData(Value::dict({ { "password", password } }));
        return row;
    };
    std::vector<RowPtr> inputs;
    // Uses the same condition as buildCells does for m_nameCell. The two must stay in step, or a
    // row would ask for a cell that was never made.
    if (m_isManual)
        inputs.push_back(inputRow(false));
    inputs.push_back(inputRow(true));
    auto confirm = Row::modelWithLeftText_rightText(std::nullopt, std::nullopt);
    confirm->setReuseIdentifier(std::string(kConfirmCell));
    confirm->setRowHeight(scaled(48));
    auto first = JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels(m_isManual
            ? jv_localized("ipc_settings_switch_wf_connect_manual_content")
            : withNetworkName(jv_localized("ipc_settings_switch_wf_connect_content"), m_ssidName),
        inputs);
    auto second = JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels(jv_localized("ipc_settings_switch_wf_connect_tip"), { confirm });
    for (const auto& section : { first, second })
        section->setHeaderHeight(scaled(42));
    setDatas({ first, second });
    tableView()->reloadData();
}

void JarvoSmartCameraSwitchWifiPwdViewController::buildCells()
{
    std::weak_ptr<JarvoSmartCameraSwitchWifiPwdViewController> weak = weakFromThis<JarvoSmartCameraSwitchWifiPwdViewController>();
    // Made once, so what was typed stays when the table draws the rows again.
    m_passwordCell = std::make_shared<JarvoSmartCameraSwitchWifiInputCell>();
    m_passwordCell->setIsPassword(true);
    // Each change is copied to m_passWord, and connectionAction reads that copy, not the text
    // field. The capture is weak because the page owns the cell and the cell owns this callback.
    m_passwordCell->setOnTextChanged([weak](const std::string& text) {
        if (auto self = weak.lock())
            self->m_passWord = text;
    });
    m_passwordCell->inputTextField()->setAccessibilityIdentifier("wifi_switch_password");
    m_passwordCell->showPwdButton()->setAccessibilityIdentifier("wifi_switch_show_password");
    if (m_isManual) {
        m_nameCell = std::make_shared<JarvoSmartCameraSwitchWifiInputCell>();
        // Goes through setSsidName and not straight to the member, so the connect button follows
        // each keystroke.
        m_nameCell->setOnTextChanged([weak](const std::string& text) {
            if (auto self = weak.lock())
                self->setSsidName(text);
        });
        m_nameCell->inputTextField()->setAccessibilityIdentifier("wifi_switch_name");
    }
    auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
    m_confirmCell = std::make_shared<UITableViewCell>();
    m_confirmCell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_confirmCell->setBackgroundColor(config->contentColor());
    m_confirmCell->contentView()->setBackgroundColor(config->contentColor());
    m_confirmButton = std::make_shared<UIButton>();
    m_confirmButton->setTitle(jv_localized("ipc_settings_switch_wf_connect_action"), UIControlStateNormal);
    m_confirmButton->titleLabel()->setFont(UIFont::systemFontOfSize(scaled(16)));
    m_confirmButton->setTitleColor(JV_HexColor(0x2C76E7), UIControlStateNormal);
    // The same blue at 40 % opacity shows that the button can't be used while the name is empty.
    m_confirmButton->setTitleColor(JV_HexColor(0x2C76E7)->colorWithAlphaComponent(0.4), UIControlStateDisabled);
    m_confirmButton->setFrame(CGRect { 0, 0, JV_ScreenWidth(), scaled(48) });
    // The frame above is only a starting size; with this mask the button grows and shrinks with
    // the cell's content view, so the whole row stays tappable.
    m_confirmButton->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    m_confirmButton->setAccessibilityIdentifier("wifi_switch_connect");
    // Weak for the same reason as the text callbacks: the page holds the button, which holds this
    // block.
    bk_addEventHandler(*m_confirmButton, [weak](UIControl&) {
        if (auto self = weak.lock())
            self->connectionAction();
    }, UIControlEventTouchUpInside);
    m_confirmCell->contentView()->addSubview(m_confirmButton);
}

// Hands out the cells the page made itself instead of dequeuing them, so there is exactly one of
// each. An index path without a row gets a blank cell.
std::shared_ptr<UITableViewCell> JarvoSmartCameraSwitchWifiPwdViewController::tableView_cellForRowAtIndexPath(
    UITableView&, const NSIndexPath& indexPath)
{
    auto row = rowModelAtIndexPath(indexPath);
    if (!row)
        return std::make_shared<UITableViewCell>();
    if (row->reuseIdentifier() == std::optional<std::string>(kConfirmCell))
        return m_confirmCell;
    // m_nameCell is null unless the page is manual, but only a manual page has a row with
    // "password" false, so the cell used next exists.
    auto cell = row->extData()["password"].boolValue() ? m_passwordCell : m_nameCell;
    cell->render();
    return cell;
}

std::shared_ptr<UIView> JarvoSmartCameraSwitchWifiPwdViewController::tableView_viewForHeaderInSection(UITableView&, long section)
{
    auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
    auto view = std::make_shared<UIView>();
    view->setBackgroundColor(config->themeColor());
    if (section < 0 || std::size_t(section) >= datas().size())
        return view;
    auto label = std::make_shared<UILabel>();
    label->setText(datas()[std::size_t(section)]->headerTitle().value_or(""));
    label->setFont(UIFont::systemFontOfSize(scaled(12)));
    label->setTextColor(config->textColor()->colorWithAlphaComponent(0.5));
    double height = scaled(42), line = label->font()->lineHeight();
    // The line's bottom edge sits 8 above the header's. At a width of 375, a line of 14 gives y =
    // 42 - 8 - 14 = 20 and a width of 375 - 16 - 15 = 344.
    label->setFrame(CGRect { scaled(16), height - scaled(8) - line, JV_ScreenWidth() - scaled(16) - scaled(15), line });
    view->addSubview(label);
    return view;
}

void JarvoSmartCameraSwitchWifiPwdViewController::tableView_didSelectRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath_animated(indexPath, true);
    // A tap on the row's label, not only on the entry, takes the typing.
    auto row = rowModelAtIndexPath(indexPath);
    // The confirm row stops here, as its button handles its own taps.
    if (!row || row->reuseIdentifier() != std::optional<std::string>(JarvoSmartCameraSwitchWifiInputCell::kReuseIdentifier))
        return;
    auto cell = row->extData()["password"].boolValue() ? m_passwordCell : m_nameCell;
    if (cell)
        cell->inputTextField()->becomeFirstResponder();
}

// Null on a page for a listed network, which has no name cell, and on any page whose cells haven't
// been built.
std::shared_ptr<UITextField> JarvoSmartCameraSwitchWifiPwdViewController::nameField() const
{
    return m_nameCell ? m_nameCell->inputTextField() : nullptr;
}

std::shared_ptr<UITextField> JarvoSmartCameraSwitchWifiPwdViewController::passwordField() const
{
    return m_passwordCell ? m_passwordCell->inputTextField() : nullptr;
}

std::shared_ptr<UIButton> JarvoSmartCameraSwitchWifiPwdViewController::showPwdButton() const
{
    return m_passwordCell ? m_passwordCell->showPwdButton() : nullptr;
}

// The one place where the name changes after loading, which keeps the button's state tied to it:
// "Home" enables the button, clearing the field disables it again. Before buildCells only the name
// is stored.
void JarvoSmartCameraSwitchWifiPwdViewController::setSsidName(const std::string& name)
{
    m_ssidName = name;
    if (m_confirmButton)
        m_confirmButton->setEnabled(!m_ssidName.empty());
}

// Runs the input check and either connects or shows the alert for the first problem reported. The
// length cases pass an index into the text table of showPwdOrSsidLengthIllegal, so the numbers
// here and the order there belong together.
void JarvoSmartCameraSwitchWifiPwdViewController::connectionAction()
{
    using Check = JarvoSmartCameraSwitchWifiInput::Check;
    switch (JarvoSmartCameraSwitchWifiInput::check(m_ssidName, m_passWord)) {
    case Check::Ok:
        return connect();
    case Check::NameMissing:
        return showNameEmptyAlert();
    case Check::PasswordEmpty:
        return showPwdEmptyAlert();
    case Check::PasswordShort:
        return showPwdOrSsidLengthIllegal(0);
    case Check::PasswordLong:
        return showPwdOrSsidLengthIllegal(1);
    case Check::NameLong:
        return showPwdOrSsidLengthIllegal(2);
    }
}

void JarvoSmartCameraSwitchWifiPwdViewController::showNameEmptyAlert()
{
    wifiAlert("jv_simple_confirm_title", jv_localized("ipc_settings_switch_wf_connect_manual_content"),
        { jv_localized("ipc_confirm_sure") }, "", nullptr);
}

// Asks before connecting without a password, since that is right for an open network but may also
// be an oversight.
void JarvoSmartCameraSwitchWifiPwdViewController::showPwdEmptyAlert()
{
    std::weak_ptr<JarvoSmartCameraSwitchWifiPwdViewController> weak = weakFromThis<JarvoSmartCameraSwitchWifiPwdViewController>();
    wifiAlert("jv_simple_confirm_title", jv_localized("jv_add_network_nocode"),
        { jv_localized("action_back"), jv_localized("ipc_confirm_sure") }, "", [weak](long index) {
            auto self = weak.lock();
            // There is no cancel button here, so index 0 is "back" and index 1 is the
            // confirmation. The check runs again with an empty password allowed, and a name that
            // doesn't pass it stops the connection without a further alert.
            if (self && index == 1
                && JarvoSmartCameraSwitchWifiInput::check(self->m_ssidName, "", true) == JarvoSmartCameraSwitchWifiInput::Check::Ok)
                self->connect();
        });
}

void JarvoSmartCameraSwitchWifiPwdViewController::showPwdOrSsidLengthIllegal(int code)
{
    // The index is one less than the number in the first two keys: 0 gives "..._code_1" for a
    // short password, 1 gives "..._code_2" for a long one, and 2 gives the text for a long name.
    static constexpr const char* kTexts[] = { "ipc_settings_switch_wf_connecting_invalid_code_1",
        "ipc_settings_switch_wf_connecting_invalid_code_2", "ipc_settings_switch_wf_connecting_invalid_ssid" };
    if (code < 0 || code > 2)
        return;
    wifiAlert("jv_simple_confirm_title", jv_localized(kTexts[code]), {}, jv_localized("action_cancel"), nullptr);
}

// Starts the wait, sends the request and then shows the page, in that order. If the helper is
// gone, nothing is sent and no page opens.
void JarvoSmartCameraSwitchWifiPwdViewController::connect()
{
    auto helper = m_helper.lock();
    if (!helper)
        return;
    auto page = std::make_shared<JarvoSmartCameraSwitchWifiConnectionViewController>();
    page->setDevId(devId());
    // Before the request, so that the page is already the delegate and the attempt is running when
    // the first answer or a failure arrives.
    page->start(helper, m_ssidName);
    std::weak_ptr<JarvoSmartCameraSwitchWifiConnectionViewController> weakPage = page;
    // The failure may come before the page is on screen; dealResult then keeps it until
    // viewDidAppear. The weak pointer means a page that has been left is not kept alive by a
    // pending request.
    helper->connectWifiWithssid(m_ssidName, m_passWord, nullptr, [weakPage](const NSError&) {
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
    // Needs the page to be owned by a shared_ptr already, so start() can't be called from a
    // constructor; connect() makes the page with make_shared first.
    std::weak_ptr<JarvoSmartCameraSwitchWifiConnectionViewController> weak
        = weakFromThis<JarvoSmartCameraSwitchWifiConnectionViewController>();
    // The attempt gets both names because the camera may report on the network it joins or on the
    // one it leaves. The page owns the attempt, so the callback holds the page weakly.
    m_attempt = JarvoSmartCameraSwitchWifiConnectAttempt::make(connectingSsid, helper ? helper->originSsid() : "",
        [weak](JarvoSmartCameraSwitchWifiConnectAttempt::State state) {
            if (auto self = weak.lock())
                self->dealResult(state);
        });
    // From here on the helper's answers come to this page; the list page takes the delegate again
    // when it next appears.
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
    auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
    // White on the dark theme, grey on the light one.
    m_indicatorView = std::make_shared<UIActivityIndicatorView>(
        config->theme() == 1 ? UIActivityIndicatorViewStyle::Gray : UIActivityIndicatorViewStyle::White);
    double side = scaled(20);
    // The frame is set before the scaling, because UIKit doesn't define the frame of a transformed
    // view. Scaling keeps the centre, 60 above the middle: on a 375 by 667 screen a side of 20
    // drawn at 4 times fills y 233.5 to 313.5, clear of the label at 358.5.
    m_indicatorView->setFrame(CGRect { (JV_ScreenWidth() - side) / 2, JV_ScreenHeight() / 2 - 60 - side / 2, side, side });
    m_indicatorView->setTransform(CGAffineTransform::makeScale(4, 4));
    // The spinner starts only in viewDidAppear; this keeps it visible, standing still, while the
    // page slides in.
    m_indicatorView->setHidesWhenStopped(false);
    view()->addSubview(m_indicatorView);
    auto label = std::make_shared<UILabel>();
    label->setText(jv_localized("ipc_settings_switch_wf_connecting_content"));
    label->setFont(UIFont::systemFontOfSize(17));
    label->setTextColor(JarvoSmartCameraSettingPanelConfig::sharedConfig()->textColor());
    label->setTextAlignment(NSTextAlignment::Center);
    label->setFrame(CGRect { 0, JV_ScreenHeight() / 2 + 25, JV_ScreenWidth(), 24 });
    view()->addSubview(label);
}

void JarvoSmartCameraSwitchWifiConnectionViewController::viewDidAppear(bool animated)
{
    JarvoSmartCameraBaseSettingViewController::viewDidAppear(animated);
    // Must be set before the kept state is dealt with, or dealResult would just store it again.
    m_appeared = true;
    m_indicatorView->startAnimating();
    if (auto pending = m_pending) {
        // Cleared before use, so the same outcome isn't handled a second time when the page
        // appears again.
        m_pending.reset();
        dealResult(*pending);
    }
}

void JarvoSmartCameraSwitchWifiConnectionViewController::viewWillDisappear(bool animated)
{
    JarvoSmartCameraBaseSettingViewController::viewWillDisappear(animated);
    // From the moment the page starts to leave, outcomes are kept and not shown, so no alert or
    // pop runs in the middle of a transition.
    m_appeared = false;
}

// Passes the failed request on to the attempt, which decides what state follows; the page hears of
// it through dealResult like any other outcome.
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

// Turns a state of the attempt into what the user sees. Success needs no alert here: the page that
// is returned to reports it.
void JarvoSmartCameraSwitchWifiConnectionViewController::dealResult(JarvoSmartCameraSwitchWifiConnectAttempt::State state)
{
    using State = JarvoSmartCameraSwitchWifiConnectAttempt::State;
    if (!m_appeared) {
        // Only the latest state is kept: if TimedOut is followed by Succeeded while the page is
        // off screen, the user sees the success alone.
        m_pending = state;
        return;
    }
    switch (state) {
    case State::Succeeded:
        popToWifiInfoPage();
        break;
    case State::Failed:
        showFailureAlert();
        break;
    case State::TimedOut:
        showOverTimeAlert();
        break;
    case State::Waiting:
        break;
    }
}

void JarvoSmartCameraSwitchWifiConnectionViewController::showFailureAlert()
{
    std::weak_ptr<JarvoSmartCameraSwitchWifiConnectionViewController> weak
        = weakFromThis<JarvoSmartCameraSwitchWifiConnectionViewController>();
    wifiAlert("ipc_settings_switch_wf_connecting_error_title",
        twoTexts("ipc_settings_switch_wf_connecting_error_reason", "ipc_settings_switch_wf_connecting_error_content"),
        { jv_localized("ipc_confirm_sure") }, "", [weak](long) {
            // Back to the list, where viewWillAppear loads the networks again and another one can
            // be tried.
            if (auto self = weak.lock())
                self->popToWifiList();
        });
}

void JarvoSmartCameraSwitchWifiConnectionViewController::showOverTimeAlert()
{
    std::weak_ptr<JarvoSmartCameraSwitchWifiConnectionViewController> weak
        = weakFromThis<JarvoSmartCameraSwitchWifiConnectionViewController>();
    wifiAlert("ipc_settings_switch_wf_connecting_timeout_title",
        twoTexts("ipc_settings_switch_wf_connecting_error_reason", "ipc_settings_switch_wf_connecting_timeout_content"),
        { jv_localized("ipc_settings_switch_wf_connecting_timeout_config") }, jv_localized("ipc_confirm_cancel"),
        [weak](long index) {
            auto self = weak.lock();
            if (!self)
                return;
            // Index 1 is the button for pairing again and index 0 is cancel. If the pairing page
            // can't be opened, the user still leaves this page by the same way as after a cancel.
            if (index == 1 && self->goAddDevice())
                return;
            self->popToDeviceSettingPage();
        });
}

// Pops to the page of the given type nearest the root: the stack runs from the root upwards, so
// the first match is the lowest. Without a match, or without a navigation controller, nothing
// moves.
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
    // Done only once the pairing page has opened; after a failure the stack is left whole for the
    // pop that follows.
    removeViewControllersBetweenWifiList();
    return true;
}

void JarvoSmartCameraSwitchWifiConnectionViewController::removeViewControllersBetweenWifiList()
{
    // Out of the stack below the add-device page: this page and the password page.
    auto nav = navigationController();
    if (!nav)
        return;
    std::vector<std::shared_ptr<UIViewController>> kept;
    // The other pages keep their order, the list page among them, so going back from the
    // add-device page leads to the list and not to an ended wait.
    for (const auto& vc : nav->viewControllers())
        if (!std::dynamic_pointer_cast<JarvoSmartCameraSwitchWifiConnectionViewController>(vc)
            && !std::dynamic_pointer_cast<JarvoSmartCameraSwitchWifiPwdViewController>(vc))
            kept.push_back(vc);
    nav->setViewControllers(kept, false);
}

void JarvoSmartCameraSwitchWifiConnectionViewController::popBackAction(JVNavigationBarItem&)
{
    showQuitAlert();
}

// Asks before leaving the wait. Cancelling changes nothing, so the attempt goes on; confirming
// pops the page without telling the camera to stop.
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

// Finds the settings page by its place in the stack, so its type needn't be known here.
void JarvoSmartCameraSwitchWifiConnectionViewController::popToDeviceSettingPage()
{
    auto nav = navigationController();
    if (!nav)
        return;
    // The main settings page is the page below the switch's first page.
    auto stack = nav->viewControllers();
    for (std::size_t i = 0; i < stack.size(); ++i)
        if (std::dynamic_pointer_cast<JarvoSmartCameraSwitchWifiViewController>(stack[i])) {
            // With the stack home, settings, switch page, list, password, connection, the match is
            // at 2 and the pop goes to 1, the settings page. A switch page at the root has nothing
            // below it, so the stack stays as it is.
            if (i > 0)
                nav->popToViewController(stack[i - 1], true);
            return;
        }
}

/*
 * Lists a device's facts, such as its id, network details and time zone, one per table row. The
 * cached device record and the cloud's hardware answer are turned into m_lines, which reload
 * draws. Once that answer is in, the page asks the device for its signal strength and, for a
 * camera, looks up the owner; each result edits m_lines and reloads. The answer has to be stored
 * before those two start, because storing it replaces the whole list.
 */
#include "features/devicedetail/ui/JVDeviceInfoViewController.h"

#include <algorithm>
#include <charconv>

#include "features/devicedetail/model/JVDeviceInfoService.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/pasteboard/UIPasteboard.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartHomeDeviceShare.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewCell.h"
#include "uikit/table/JVTableViewMaker.h"
#include "uikit/table/JVTableViewManager.h"
#include "uikit/table/JVTableViewManagerDelegate.h"

namespace {

// The device's own signal report fills this line. Its key differs from the "jv_wifi_strength" line
// taken from the cloud's answer, so replacing one leaves the other alone.
constexpr const char* kSignalKey = "wifi_signal_strength";
// The cell sends this name and InfoActions compares against it, so both sides must use the same
// constant.
constexpr const char* kCopyAction = "copy_virtual_id";

// One line, "title:  value"; the id's line carries the copy button.
class JVDeviceInfoLineCell : public JVTableViewCell {
    JV_CLASS(JVDeviceInfoLineCell, JVTableViewCell)
public:
    void initView() override
    {
        setSelectionStyle(UITableViewCellSelectionStyle::None);
        m_text = std::make_shared<UILabel>();
        m_text->setFont(UIFont::systemFontOfSize(16));
        auto theme = JVTheme::theme();
        m_text->setTextColor(theme ? theme->list_primary_color() : JV_HexColor(0x22242C));
        m_text->setLineBreakMode(NSLineBreakMode::ByTruncatingTail);
        contentView()->addSubview(m_text);
    }

    void cellWillAppear() override
    {
        auto row = item();
        if (!row)
            return;
        const Value& data = row->customData();
        m_text->setText(data["title"].stringValue() + ":  " + data["value"].stringValue());
        contentView()->setAccessibilityIdentifier(row->accessibilityIdentifier());
        // Cells are reused, so the accessory is set for each row; otherwise a copy button could
        // stay on a line that has nothing to copy.
        setAccessoryView(data["copy"].boolValue() ? copyButton() : nullptr);
        auto content = contentView();
        // Remaking replaces the constraints of the last appearance, where making them again would
        // pile up duplicates.
        m_text->mas_remakeConstraints([&](ConstraintMaker& make) {
            make.left().equalTo(content).offset(16);
            make.right().equalTo(content).offset(-8);
            make.centerY().equalTo(content);
        });
    }

private:
    // The button is created on first use and kept, so a reused cell doesn't add a second handler.
    std::shared_ptr<UIButton> copyButton()
    {
        if (m_copy)
            return m_copy;
        m_copy = UIButton::buttonWithType(UIButtonType::System);
        m_copy->setTitle(jv_localized("jv_copy"), UIControlStateNormal);
        auto theme = JVTheme::theme();
        m_copy->setTitleColor(theme ? theme->primary_button_bg_color() : JV_HexColor(0x3D7EFF), UIControlStateNormal);
        m_copy->setAccessibilityIdentifier("info_copy");
        m_copy->sizeToFit();
        CGRect frame = m_copy->frame();
        // A long translation may take at most 40 percent of the screen, 150 points of 375, which
        // leaves room for the text.
        frame.size.width = std::min(frame.size.width, UIScreen::mainScreen()->bounds().size.width * 0.4);
        m_copy->setFrame(frame);
        // The cell owns the button, so the handler refers back to it weakly to avoid a reference
        // cycle.
        std::weak_ptr<JVDeviceInfoLineCell> weak = weakFromThis<JVDeviceInfoLineCell>();
        m_copy->addTarget([weak](UIControl&) {
            if (auto self = weak.lock())
                self->sendActionWithName(kCopyAction, Value());
        }, UIControlEventTouchUpInside);
        return m_copy;
    }

    std::shared_ptr<UILabel> m_text;
    std::shared_ptr<UIButton> m_copy;
};

JV_REGISTER_CLASS(JVDeviceInfoLineCell);
JV_REGISTER_CLASS(JVDeviceInfoViewController);

// The page as the table's delegate, for the copy button's action; it keeps
// no owner alive.
class InfoActions : public JVTableViewManagerDelegate {
public:
    explicit InfoActions(std::weak_ptr<JVDeviceInfoViewController> page) : m_page(std::move(page)) { }
    bool respondsToInvokeAction() const override { return true; }
    void tableView_invokeActionWithName_param(UITableView&, const std::string& name, const Value&) override
    {
        if (auto page = m_page.lock(); page && name == kCopyAction)
            page->copyVirtualId();
    }

private:
    std::weak_ptr<JVDeviceInfoViewController> m_page;
};

} // namespace

// Builds the lines in display order and leaves out those with an empty value. Types 6 and 12 take
// the mesh path, which shows the Wi-Fi facts even for a camera and ends with an online state. A
// camera of another type gets neither strength nor MAC address, so with an id, an IP address and a
// time zone it has three lines.
std::vector<JVDeviceInfoViewController::Line> JVDeviceInfoViewController::linesFor(const std::string& devId,
    std::uint64_t deviceType, bool online, bool meshBleOnline, const std::string& recordTimezone, const Value& answer,
    bool camera)
{
    const bool mesh = deviceType == 6 || deviceType == 12;
    const bool wifiFacts = mesh || !camera;
    std::vector<Line> lines;
    auto add = [&](const char* key, const std::string& value) {
        if (!value.empty())
            lines.push_back({ key, value });
    };
    add("virtual_dev_id", devId);
    if (wifiFacts)
        add("jv_wifi_strength", answer["extProperties"]["netStrength"].stringValue());
    add("jv_ip_addr", answer["ip"].stringValue());
    // The answer's top-level MAC address wins; the one in extProperties is used when that is
    // empty.
    std::string mac = answer["mac"].stringValue();
    if (wifiFacts)
        add("jv_mac_addr", mac.empty() ? answer["extProperties"]["mac"].stringValue() : mac);
    // A mesh device's time zone comes from the cloud's answer, any other device's from the cached
    // record.
    add("jv_panel_device_tz", mesh ? answer["timezoneId"].stringValue() : recordTimezone);
    if (mesh)
        add("jv_device_detail_mesh_online", jv_localized(!online ? "devicelist_offline_remind"
                                                           : meshBleOnline ? "jv_mesh_ble_status_local_online"
                                                                           : "jv_mesh_ble_status_cloud_online"));
    return lines;
}

// Turns a raw report into text with a unit: zero and below are read as dBm, 1 to 98 as a
// percentage. "-55" gives "-55dBm" and "80" gives "80%". An empty result means there is no line to
// show.
std::string JVDeviceInfoViewController::signalText(const std::string& signal)
{
    if (signal.empty())
        return "";
    long long n = 0;
    // from_chars stops at the first character that doesn't fit, so the end is checked too; without
    // that "80x" would pass as 80.
    auto [end, ec] = std::from_chars(signal.data(), signal.data() + signal.size(), n);
    // A report that is not a whole number tells no strength.
    if (ec != std::errc() || end != signal.data() + signal.size())
        return "";
    if (n <= 0)
        return signal + "dBm";
    if (n <= 98)
        return signal + "%";
    return "";
}

// Replaces the signal line and puts the new one last. An empty report changes nothing, while one
// that signalText can't use removes the old line and adds none.
std::vector<JVDeviceInfoViewController::Line> JVDeviceInfoViewController::withSignal(std::vector<Line> lines,
    const std::string& signal)
{
    if (signal.empty())
        return lines;
    auto old = std::find_if(lines.begin(), lines.end(), [](const Line& l) { return l.titleKey == kSignalKey; });
    if (old != lines.end())
        lines.erase(old);
    if (std::string value = signalText(signal); !value.empty())
        lines.push_back({ kSignalKey, value });
    return lines;
}

void JVDeviceInfoViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("jv_equipment_information")));
    m_tableView = std::make_shared<JVTableView>(CGRect {}, UITableViewStyle::Plain);
    m_tableView->jv_config_bundle([](JVTableViewMaker& m) { m.cls("line", JVDeviceInfoLineCell::kClassName); },
        "JVDeviceDetail");
    // The page keeps the forwarder, which points back only weakly, so the two don't keep each
    // other alive.
    m_actions = std::make_shared<InfoActions>(weakFromThis<JVDeviceInfoViewController>());
    m_tableView->manager()->setDelegate(m_actions);
    view()->addSubview(m_tableView);
    auto device = m_devId.empty() ? nullptr : JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(m_devId);
    // Without a cached record there is nothing to ask the cloud about; the page counts as loaded
    // and its table stays empty.
    if (!device) {
        m_loaded = true;
        return;
    }
    JXProgressUtils::showMessagBelowTopbarView(jv_localized("loading"), view());
    m_service = std::make_shared<JVDeviceInfoService>();
    std::weak_ptr<JVDeviceInfoViewController> weak = weakFromThis<JVDeviceInfoViewController>();
    // The callbacks hold the page weakly, so leaving it doesn't keep it alive until the answer.
    // The device record is held strongly because its type, online state and time zone are read
    // only then.
    m_service->hardwareInfoWithDeviceModel(*device,
        [weak, device](const Value& answer) {
            auto self = weak.lock();
            if (!self)
                return;
            JVProgressHUD::hideAllHUDFor(self->view());
            self->m_lines = linesFor(self->m_devId, device->deviceType(), device->isOnline(), device->isMeshBleOnline(),
                device->timezoneId(), answer, self->m_isCamera);
            self->m_loaded = true;
            // Must follow the assignment to m_lines: a signal line added earlier would be
            // overwritten. The same holds for the owner that getDevShared inserts.
            self->getSignal();
            self->reload();
            self->getDevShared();
        },
        [weak](const NSError& e) {
            // On failure the table stays empty, and neither the signal nor the owner is requested.
            // The error is shown even if the page has gone.
            if (auto self = weak.lock()) {
                JVProgressHUD::hideAllHUDFor(self->view());
                self->m_loaded = true;
            }
            JXProgressUtils::showError(e);
        });
}

void JVDeviceInfoViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect bounds = view()->bounds();
    // The table starts 16 points below the navigation bar, and its height is kept from going
    // negative while the view is still small.
    double top = JV_NaviBarHeight() + 16;
    m_tableView->setFrame({ 0, top, bounds.size.width, std::max(0.0, bounds.size.height - top) });
}

// Asks the device to report its signal. The value arrives through device_signal and not the
// success callback, so the delegate is set before the request and both callbacks are empty. A
// failed request just leaves the line out.
void JVDeviceInfoViewController::getSignal()
{
    if (!m_device)
        m_device = JarvoSmartDevice::deviceWithDeviceId(m_devId);
    if (!m_device)
        return;
    m_device->setDelegate(std::dynamic_pointer_cast<JarvoSmartDeviceDelegate>(shared_from_this()));
    m_device->getWifiSignalStrengthWithSuccess([] { }, [](const NSError&) { });
}

// Can run more than once; each non-empty report replaces the last one's line.
void JVDeviceInfoViewController::device_signal(JarvoSmartDevice&, const std::string& signal)
{
    if (signal.empty())
        return;
    m_lines = withSignal(std::move(m_lines), signal);
    reload();
}

// Adds the owner for cameras only. A device that isn't a received share, or is no longer cached,
// shows the signed-in user's name; for a share, the cloud is asked who shared it.
void JVDeviceInfoViewController::getDevShared()
{
    if (!m_isCamera)
        return;
    auto device = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(m_devId);
    if (!device || !device->isShare()) {
        auto user = JarvoSmartUser::sharedInstance();
        insertOwner(user ? user->userName() : "");
        return;
    }
    auto share = std::make_shared<JarvoSmartHomeDeviceShare>();
    std::weak_ptr<JVDeviceInfoViewController> weak = weakFromThis<JVDeviceInfoViewController>();
    // Both callbacks capture the share object so that it outlives this function while the request
    // runs.
    share->getShareInfoWithDevId(m_devId,
        [weak, share](const JarvoSmartReceivedShareUserModel& owner) {
            auto self = weak.lock();
            if (!self)
                return;
            // Takes the first non-empty of name, mobile and email, and the return ends the
            // callback so that one owner line is added. If all three are empty, there is none.
            for (const std::string* text : { &owner.name, &owner.mobile, &owner.email })
                if (!text->empty())
                    return self->insertOwner(*text);
        },
        [share](const NSError&) { });
}

void JVDeviceInfoViewController::insertOwner(const std::string& owner)
{
    if (owner.empty())
        return;
    // Goes in front, so the owner stands above the device id.
    m_lines.insert(m_lines.begin(), { "pps_owner", owner });
    reload();
}

void JVDeviceInfoViewController::copyVirtualId()
{
    // Copies the id from the page and not from the label, whose text includes the title and may be
    // cut off.
    UIPasteboard::generalPasteboard().setString(m_devId);
    JVProgressHUD::showSuccessMessage(jv_localized("devid_copy_success"), view(), [] { });
}

// Rebuilds the section from m_lines, so it has to follow each change to them. Titles are
// translated here, while values are shown as stored. The line keyed "virtual_dev_id" alone gets
// the copy flag, and its accessibility identifier becomes "info_virtual_dev_id".
void JVDeviceInfoViewController::reload()
{
    m_tableView->jv_setup([&](JVTableViewMaker& m) {
        m.section("lines");
        for (const auto& line : m_lines)
            m.cell("line").height(56).accessibilityIdentifier("info_" + line.titleKey)
                .customData(Value::dict({ { "title", jv_localized(line.titleKey) }, { "value", line.value },
                    { "copy", line.titleKey == "virtual_dev_id" } }));
    });
}

JV_INSTANCE_VARIABLES(JVDeviceInfoViewController, m_tableView)

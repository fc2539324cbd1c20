/*
 * Fills a read-only list of facts about one camera in stages, as each answer arrives. The device
 * record comes first: its success callback runs initData, which sets the base rows and only then
 * starts the signal query and the owner lookup. Those two add their rows to the existing section
 * through insertRow_atIndex, the owner at the top and the signal at the end, in whichever order
 * they answer. If the record fails, neither of them is started.
 */
#include "features/camera/settings/pages/JarvoSmartCameraDetailViewController.h"

#include "features/camera/settings/JarvoSmartCopiableLabel.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartHomeDeviceShare.h"
#include "features/camera/settings/JarvoSmartCameraTableViewCell.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JarvoSmartCameraDetailViewController);

namespace {

using Row = JarvoSmartCameraSettingRowModel;

Row::RowPtr factRow(const char* key, const std::string& value)
{
    auto row = Row::modelWithLeftText_rightText(jv_localized(key), value);
    row->setAutoPerformAction(false);
    return row;
}

} // namespace

// Keeps the reported text and adds a unit chosen by sign: "-60" becomes "-60dBm", "0" becomes
// "0dBm" and "98" becomes "98%", while "99" gives nothing.
std::optional<std::string> JarvoSmartCameraDetailViewController::signalText(const std::string& reported)
{
    if (reported.empty())
        return std::nullopt;
    long value = 0;
    try {
        value = std::stol(reported);
    } catch (...) {
        // std::stol throws both for text that does not start with a number and for one too large
        // for a long; either way there is no signal to show.
        return std::nullopt;
    }
    if (value > 98)
        return std::nullopt;
    return reported + (value <= 0 ? "dBm" : "%");
}

// Returns an empty string when all three are empty, which the caller must check before making a
// row.
std::string JarvoSmartCameraDetailViewController::ownerText(const std::string& name, const std::string& mobile,
    const std::string& email)
{
    return !name.empty() ? name : !mobile.empty() ? mobile : email;
}

void JarvoSmartCameraDetailViewController::viewDidLoad()
{
    JarvoSmartCameraBaseSettingViewController::viewDidLoad();
    setPageTitle(jv_localized("jv_equipment_information"));
    getDeviceInfo();
}

void JarvoSmartCameraDetailViewController::getDeviceInfo()
{
    // The page may be closed before the answer comes. A weak pointer lets it go, and a late answer
    // is then dropped.
    std::weak_ptr<JarvoSmartCameraDetailViewController> weak = weakFromThis<JarvoSmartCameraDetailViewController>();
    JXProgressUtils::showMessag("", view());
    auto request = std::make_shared<JarvoSmartRequest>();
    // Both callbacks capture the request, so it stays alive after this function returns for as
    // long as one of them is held.
    request->requestWithApiName("jarvo.m.device.get", Value::dict({ { "gwId", devId() }, { "devId", devId() } }), "1.0",
        [request, weak](const Value& info) {
            auto self = weak.lock();
            if (!self)
                return;
            JXProgressUtils::hideHUDForView(self->view(), false);
            self->initData(info);
        },
        [request, weak](const NSError& error) {
            // Nothing is shown without the device's record.
            if (auto self = weak.lock()) {
                JXProgressUtils::hideHUDForView(self->view(), false);
                self->jv_showToast(error.localizedDescription());
            }
        });
}

// The id row is always there; address and time zone get a row only when they are not empty.
void JarvoSmartCameraDetailViewController::initData(const Value& info)
{
    std::vector<RowPtr> rows { factRow("virtual_dev_id", devId()) };
    std::string ip = jv_string(info["ip"]).value_or("");
    if (!ip.empty())
        rows.push_back(factRow("jv_ip_addr", ip));
    auto object = device();
    auto model = object ? object->deviceModel() : nullptr;
    if (model && !model->timezoneId().empty())
        rows.push_back(factRow("jv_panel_device_tz", model->timezoneId()));
    // Replaces the whole list, so it must come before the two lookups below, whose rows would
    // otherwise be lost.
    setDatas({ JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels(std::nullopt, rows) });
    if (tableView())
        tableView()->reloadData();
    getSignal();
    getDevShared();
}

void JarvoSmartCameraDetailViewController::getSignal()
{
    auto object = device();
    if (!object)
        return;
    // The answer comes back as a signal report to the device's delegate.
    object->getWifiSignalStrengthWithSuccess(nullptr, nullptr);
    object->setDelegate(std::dynamic_pointer_cast<JarvoSmartDeviceDelegate>(shared_from_this()));
}

// Can run many times. The first readable report adds the row and later ones change its text, so
// the signal never appears twice; an unreadable report leaves the last text standing.
void JarvoSmartCameraDetailViewController::device_signal(JarvoSmartDevice&, const std::string& signal)
{
    auto text = signalText(signal);
    if (!text)
        return;
    if (m_wifiRowModel) {
        m_wifiRowModel->setRightText(*text);
    } else {
        m_wifiRowModel = factRow("wifi_signal_strength", *text);
        // Goes after the last row of the first section, or to position 0 of a new one if there is
        // no section yet.
        insertRow_atIndex(m_wifiRowModel, datas().empty() ? 0 : datas()[0]->rowModels.size());
    }
    if (tableView())
        tableView()->reloadData();
}

void JarvoSmartCameraDetailViewController::getDevShared()
{
    auto object = device();
    auto model = object ? object->deviceModel() : nullptr;
    if (!model)
        return;
    // For the user's own camera the owner is the signed-in user, known without a request. A shared
    // camera has to ask the service for the sharer.
    if (!model->isShare()) {
        auto user = JarvoSmartUser::sharedInstance();
        insertRow_atIndex(factRow("pps_owner", user ? user->userName() : std::string()), 0);
        if (tableView())
            tableView()->reloadData();
        return;
    }
    if (!m_shareService)
        m_shareService = std::make_shared<JarvoSmartHomeDeviceShare>();
    std::weak_ptr<JarvoSmartCameraDetailViewController> weak = weakFromThis<JarvoSmartCameraDetailViewController>();
    m_shareService->getShareInfoWithDevId(devId(),
        [weak](const JarvoSmartReceivedShareUserModel& sharer) {
            auto self = weak.lock();
            std::string owner = ownerText(sharer.name, sharer.mobile, sharer.email);
            if (!self || owner.empty())
                return;
            self->insertRow_atIndex(factRow("pps_owner", owner), 0);
            if (self->tableView())
                self->tableView()->reloadData();
        },
        nullptr);
}

// Does not refresh the table, so each caller reloads it afterwards.
void JarvoSmartCameraDetailViewController::insertRow_atIndex(const RowPtr& row, std::size_t index)
{
    auto sections = datas();
    if (sections.empty())
        sections.push_back(JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels(std::nullopt, {}));
    // The copied list still points to the same section objects, so the row goes into the live
    // section; setDatas matters when the section was created just above.
    auto& rows = sections[0]->rowModels;
    // An index past the end is cut to the row count: 9 in a section of 3 rows inserts at 3.
    rows.insert(rows.begin() + long(std::min(index, rows.size())), row);
    setDatas(sections);
}

std::shared_ptr<UITableViewCell> JarvoSmartCameraDetailViewController::tableView_cellForRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& indexPath)
{
    auto cell = JarvoSmartCameraBaseSettingViewController::tableView_cellForRowAtIndexPath(tableView, indexPath);
    // Every value may be copied.
    if (auto standard = std::dynamic_pointer_cast<JarvoSmartCameraTableViewCell>(cell))
        standard->setCopiable(true);
    return cell;
}

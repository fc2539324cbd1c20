/*
 * Lets the user tick devices, grouped by home, and reports the full selection to the delegate
 * after every tap. The homes are read once when the view loads; the answer fills m_homeDeviceArray
 * and either the table or the empty view is shown. The selection lives apart from the homes, as a
 * list of device ids in m_selectArray, and reloadRows derives the ticks from it each time. There
 * is no confirming step, so a tap takes effect at once.
 */
#include "features/messages/dnd/JVMessageDNDSelectDeviceViewController.h"

#include <algorithm>

#include "features/messages/dnd/JVDNDService.h"
#include "features/messages/dnd/JVMessageItemSelectCell.h"
#include "features/messages/dnd/JVMessageSectionHeaderView.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIViewJVEmptyView.h"
#include "uikit/empty/JVEmptyView.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewMaker.h"

JV_REGISTER_CLASS(JVMessageDNDSelectDeviceViewController);
JV_INSTANCE_VARIABLES(JVMessageDNDSelectDeviceViewController, m_table, m_empty)

void JVMessageDNDSelectDeviceViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF5F6F8));
    setJv_topBarCenterItems(*this, { JVNavigationBarItem::centerItem(jv_localized("message_dnd_device")) });
    m_table = std::make_shared<JVTableView>(CGRect {}, UITableViewStyle::Grouped);
    m_table->setAccessibilityIdentifier("dnd_devices");
    m_table->jv_config_bundle([](JVTableViewMaker& m) { m.cls("SelectCell", JVMessageItemSelectCell::kClassName); },
        "JVMessageCenterModule");
    view()->addSubview(m_table);
    m_empty = std::make_shared<JVEmptyView>();
    m_empty->setImage(UIImage::imageNamed(imageNameForEmptyView().value_or("jv_list_empty")));
    m_empty->setTitle(titleForEmptyView().value_or(""));
    // The empty view must be attached before loadDevices runs, since showEmpty shows or hides it
    // when the answer comes.
    setJv_emptyView(*view(), m_empty);
    loadDevices();
}

std::optional<std::string> JVMessageDNDSelectDeviceViewController::titleForEmptyView()
{
    return jv_localized("devicelist_nodevice");
}

void JVMessageDNDSelectDeviceViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    const CGRect b = view()->bounds();
    const double top = JV_NaviBarHeight();
    m_table->setFrame({ 0, top, b.size.width, std::max(0.0, b.size.height - top) });
}

// Both outcomes set m_loaded and take the spinner down. The callbacks hold the page weakly, and an
// answer for a closed page is dropped, except that the error message still appears.
void JVMessageDNDSelectDeviceViewController::loadDevices()
{
    showProgressView();
    std::weak_ptr<JVMessageDNDSelectDeviceViewController> weak = weakFromThis<JVMessageDNDSelectDeviceViewController>();
    JVDNDService::getDNDDeviceListSuccess(
        [weak](std::vector<JVDNDFamilyModel> homes) {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_loaded = true;
            // The homes are stored first because both showEmpty and reloadRows work from them.
            self->m_homeDeviceArray = std::move(homes);
            self->showEmpty(self->m_homeDeviceArray.empty());
            self->reloadRows();
            self->hideProgressView();
        },
        [weak](const NSError& error) {
            JXProgressUtils::showError(error);
            auto self = weak.lock();
            if (!self)
                return;
            self->m_loaded = true;
            self->hideProgressView();
            self->showEmpty(true);
        });
}

// Table and empty view exclude each other; changing one without the other would show both or
// neither.
void JVMessageDNDSelectDeviceViewController::showEmpty(bool empty)
{
    m_table->setHidden(empty);
    if (empty)
        jv_showEmptyView(*view(), false);
    else
        jv_hideEmptyView(*view(), false);
}

void JVMessageDNDSelectDeviceViewController::reloadRows()
{
    std::weak_ptr<JVMessageDNDSelectDeviceViewController> weak = weakFromThis<JVMessageDNDSelectDeviceViewController>();
    m_table->jv_setup([&](JVTableViewMaker& m) {
        for (std::size_t k = 0; k < m_homeDeviceArray.size(); ++k) {
            const auto& home = m_homeDeviceArray[k];
            // The section name uses the index of the home, which stays distinct even when two
            // homes have the same name.
            m.section("home-" + std::to_string(k)).headerClass(JVMessageSectionHeaderView::kClassName)
                .data(Value::dict({ { "title", home.locationName } }))
                .headerHeight(k == 0 ? kFirstHeaderHeight : kHeaderHeight);
            for (std::size_t r = 0; r < home.devices.size(); ++r) {
                const auto& device = home.devices[r];
                // Ticks go by device id, not by position, so a selection made earlier finds its
                // rows in whatever order the devices arrive.
                const bool ticked = std::find(m_selectArray.begin(), m_selectArray.end(), device.devId) != m_selectArray.end();
                m.cell("SelectCell").height(52).accessibilityIdentifier("info_device")
                    .rawModel(JVMessageItemSelectCell::Row { device.deviceName, ticked })
                    .selectBlock([weak, k, r](const auto&) {
                        if (auto self = weak.lock())
                            self->tapDevice(k, r);
                    });
            }
        }
    });
}

// A tap toggles: with "a" and "b" selected, tapping "b" leaves "a", and tapping it again appends
// "b" at the end.
void JVMessageDNDSelectDeviceViewController::tapDevice(std::size_t home, std::size_t row)
{
    // The indexes date from when the rows were built, so they are checked against the homes held
    // now.
    if (home >= m_homeDeviceArray.size() || row >= m_homeDeviceArray[home].devices.size())
        return;
    const std::string devId = m_homeDeviceArray[home].devices[row].devId;
    // Selected ids that no listed device has are left alone here, so they stay in the selection
    // and are reported with it.
    if (std::find(m_selectArray.begin(), m_selectArray.end(), devId) != m_selectArray.end())
        std::erase(m_selectArray, devId);
    else
        m_selectArray.push_back(devId);
    // The rows hold their tick as a plain value, so they are rebuilt to show the change, before
    // the delegate hears of it.
    reloadRows();
    if (auto delegate = m_delegate.lock())
        delegate->devicesChanged(m_selectArray);
}

/*
 * Shows a two-section table built from one stored answer about the plan. Each appearance starts a
 * request; a dictionary answer is kept in m_serviceInfoDic, and initData rebuilds both sections
 * from it. The two section builders test the same status text, so the facts shown and the actions
 * offered stay in step. The actions leave the page through the settings manager's delegate, which
 * opens the shop or the orders.
 */
#include "features/camera/station/JVCloudDiskValueAddedServiceViewController.h"

#include "features/camera/settings/JarvoSmartCameraSettingManager.h"
#include "features/camera/station/JVCloudDiskRules.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/core/JVProgressHUD.h"

JV_REGISTER_CLASS(JVCloudDiskValueAddedServiceViewController);

namespace {
using Page = JVCloudDiskValueAddedServiceViewController;
// Compared in both section builders; change one and the other must follow, or the page could offer
// a renewal for a plan it calls inactive.
constexpr const char* kNeverBought = "non-existent";

std::string statusText(const std::string& status)
{
    if (status == "activated")
        return jv_localized("ipc_ai_fr_service_activated");
    if (status == "nonactivated")
        return jv_localized("ipc_ai_fr_service_expried");
    return "";
}
} // namespace

void Page::viewDidLoad()
{
    JarvoSmartCameraBaseSettingViewController::viewDidLoad();
    setPageTitle(jv_localized("ipc_cloud_disk_service_manage"));
}

void Page::viewWillAppear(bool animated)
{
    JarvoSmartCameraBaseSettingViewController::viewWillAppear(animated);
    requestCloudDiskState();
}

void Page::requestCloudDiskState()
{
    // One question at a time: a second appearance while one runs waits for it.
    if (m_loading)
        return;
    // Both callbacks clear this before doing anything else with the page; a path that left it set
    // would stop later appearances from asking again.
    m_loading = true;
    JVProgressHUD::showHUDAddedTo(view());
    // Held weakly so that a running request doesn't keep a closed page alive; the callbacks simply
    // return once it is gone.
    std::weak_ptr<Page> weak = sharedFromThis<Page>();
    auto request = std::make_shared<JarvoSmartRequest>();
    // The callbacks capture the request itself, which keeps it alive for as long as they are held,
    // since the local pointer ends with this method.
    request->requestWithApiName("jarvo.m.ipc.serve.status.get", Value::dict({ { "devId", devId() }, { "type", "nvrStor" } }), "2.0",
        [request, weak](const Value& status) {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_loading = false;
            JVProgressHUD::hideAllHUDFor(self->view());
            // An answer of another shape leaves the stored plan and the rows as they were.
            if (!status.isDictionary())
                return;
            self->m_serviceInfoDic = status;
            self->initData();
        },
        [request, weak](const NSError& error) {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_loading = false;
            self->jv_showWarning(error.localizedDescription());
        });
}

void Page::initData()
{
    // The new sections go in before the reload, so the table reads the fresh rows.
    setDatas({ serviceInfoSectionModel(), serviceOrderSectionModel() });
    tableView()->reloadData();
}

Page::SectionPtr Page::serviceInfoSectionModel() const
{
    std::string status = jv_string(m_serviceInfoDic["ServedStatus"]).value_or("");
    std::vector<RowPtr> rows;
    // Just the exact never-bought text gives the single-row form. A missing or unknown status
    // takes the other branch, where statusText yields an empty text and absent fields show blank.
    if (status == kNeverBought) {
        rows.push_back(JarvoSmartCameraSettingRowModel::modelWithLeftText_rightText(jv_localized("ipc_ai_fr_service_status"), jv_localized("ipc_ai_fr_service_inactive")));
    } else {
        rows.push_back(JarvoSmartCameraSettingRowModel::modelWithLeftText_rightText(jv_localized("ipc_ai_fr_service_name"),
            jv_string(m_serviceInfoDic["ServedName"]).value_or("")));
        rows.push_back(JarvoSmartCameraSettingRowModel::modelWithLeftText_rightText(jv_localized("ipc_ai_fr_service_status"), statusText(status)));
        rows.push_back(JarvoSmartCameraSettingRowModel::modelWithLeftText_rightText(jv_localized("ipc_ai_fr_expried_date"),
            JVCloudDiskRules::dateOf(m_serviceInfoDic["ServedEnd"])));
    }
    return JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels(std::nullopt, rows);
}

Page::SectionPtr Page::serviceOrderSectionModel()
{
    // Needs the page to be owned by a shared_ptr, as sharedFromThis has nothing to share
    // otherwise.
    auto self = sharedFromThis<Page>();
    // Builds one centred button row; the action is a member function of this page, so both
    // branches below differ just in title key and target.
    auto centred = [&](const char* key, void (Page::*action)()) {
        auto row = JarvoSmartCameraCenterTitleRowModel::modelWithCenterTitleText(jv_localized(key));
        row->setReuseIdentifier(JarvoSmartCameraCenterTitleRowModel::kOperationCell);
        row->setAction(JarvoSmartCameraSettingRowModel::weakAction(self, action));
        return RowPtr(row);
    };
    std::vector<RowPtr> rows;
    if (jv_string(m_serviceInfoDic["ServedStatus"]).value_or("") == kNeverBought) {
        rows.push_back(centred("ipc_ai_fr_subscribe_now", &Page::buyCloud));
    } else {
        rows.push_back(centred("ipc_cloud_disk_order_check", &Page::gotoCloudOrder));
        rows.push_back(centred("ipc_ai_fr_renewal", &Page::buyCloud));
    }
    return JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels(std::nullopt, rows);
}


void Page::buyCloud()
{
    auto delegate = JarvoSmartCameraSettingManager::sharedManager()->delegate();
    // Without a device there is no record to hand over, and the tap then does nothing.
    auto record = device() ? device()->deviceModel() : nullptr;
    // The delegate is asked first whether it handles this operation, so a host app without a shop
    // ignores the tap. Renewal and first purchase both come through here.
    if (delegate && record && delegate->respondsTo(JarvoSmartCameraSettingOperation::ValueAddedService))
        delegate->deviceGotoValueAddedServicePanel(record);
}

void Page::gotoCloudOrder()
{
    auto delegate = JarvoSmartCameraSettingManager::sharedManager()->delegate();
    auto record = device() ? device()->deviceModel() : nullptr;
    if (delegate && record && delegate->respondsTo(JarvoSmartCameraSettingOperation::ValueAddedOrderService))
        delegate->deviceGotoValueAddedOrderServicePanel(record);
}

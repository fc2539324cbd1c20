#pragma once
// JXDeviceDetailNetworkViewController: the network check of one device: a
// header with the check's progress or verdict and a retry button, the
// three steps while the check runs, then the device's facts or the card
// that says why it could not be reached. The check starts when the page
// loads (JXDeviceDetailNetworkServiceModel).
//
// Thread-safety: main queue only.

#include <memory>
#include <string>

#include "features/devicedetail/network/JXDeviceDetailNetworkServiceModel.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVTableView;
class JXDeviceDetailNetworkHeaderView;

class JXDeviceDetailNetworkViewController : public JXBaseViewController {
    JV_CLASS(JXDeviceDetailNetworkViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    void setDevId(std::string v) { m_devId = std::move(v); }
    const std::string& devId() const { return m_devId; }
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    std::shared_ptr<JXDeviceDetailNetworkServiceModel> serviceModel() const { return m_model; }
    std::shared_ptr<JXDeviceDetailNetworkHeaderView> headerView() const { return m_header; }
    std::shared_ptr<JVTableView> tableView() const { return m_tableView; }
    void retry();
    // The header's text for a verdict.
    static std::string verdictKey(JXDeviceDetailNetworkServiceModel::Verdict verdict);

private:
    void refresh();

    std::string m_devId;
    std::shared_ptr<JXDeviceDetailNetworkServiceModel> m_model;
    std::shared_ptr<JVTableView> m_tableView;
    std::shared_ptr<JXDeviceDetailNetworkHeaderView> m_header;
};

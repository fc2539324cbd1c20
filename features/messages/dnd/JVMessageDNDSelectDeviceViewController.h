#pragma once
// JVMessageDNDSelectDeviceViewController: the devices a do-not-disturb
// period covers, grouped by home as the cloud lists them, each row ticked
// while chosen. Every tap reports the whole choice to the delegate at
// once, in the order the devices were chosen (those given first). A
// chosen device no home lists stays chosen. A failed or empty read shows
// the "no devices" view.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "features/messages/dnd/JVDNDTimerModel.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVEmptyView;
class JVTableView;

class JVMessageDNDSelectDeviceDelegate {
public:
    virtual ~JVMessageDNDSelectDeviceDelegate() = default;
    virtual void devicesChanged(const std::vector<std::string>& devIds) = 0;
};

class JVMessageDNDSelectDeviceViewController : public JXBaseViewController {
    JV_CLASS(JVMessageDNDSelectDeviceViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr double kFirstHeaderHeight = 55.5;
    static constexpr double kHeaderHeight = 38;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    std::optional<std::string> titleForEmptyView() override;

    void setDevIds(const std::vector<std::string>& devIds) { m_selectArray = devIds; }
    const std::vector<std::string>& selectArray() const { return m_selectArray; }
    const std::vector<JVDNDFamilyModel>& homeDeviceArray() const { return m_homeDeviceArray; }
    bool loaded() const { return m_loaded; }
    void setDelegate(std::weak_ptr<JVMessageDNDSelectDeviceDelegate> delegate) { m_delegate = std::move(delegate); }
    void tapDevice(std::size_t home, std::size_t row);

private:
    void loadDevices();
    void reloadRows();
    void showEmpty(bool empty);

    std::vector<std::string> m_selectArray;
    std::vector<JVDNDFamilyModel> m_homeDeviceArray;
    bool m_loaded { false };
    std::weak_ptr<JVMessageDNDSelectDeviceDelegate> m_delegate;
    std::shared_ptr<JVTableView> m_table;
    std::shared_ptr<JVEmptyView> m_empty;
};

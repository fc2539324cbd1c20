#pragma once
// JVLoginSelectRegionViewController: chooses the cloud region of the
// account: the regions the cloud offers for a country code ("area_list"
// rows, the recommended one marked), the current one ticked, and after a
// confirmation the chosen region is stored as the login region and the
// delegate is told. From registration (isRegister) the screen closes on
// confirmation; signed in, the login service switches the account's region.
// Changing the region needs the agreement tick below the list.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/lists/UITableView.h"
#include "sdk/base/account/JVRegionModel.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVAgreementAndPrivacyView;
class JVLoginModuleRequestBiz;

class JVLoginSelectRegionDelegate {
public:
    virtual ~JVLoginSelectRegionDelegate() = default;
    virtual void regionDidChanged(const JVRegionModel& model) = 0;
};

class JVLoginSelectRegionViewController : public JXBaseViewController,
                                          public UITableViewDataSource,
                                          public UITableViewDelegate {
    JV_CLASS(JVLoginSelectRegionViewController, JXBaseViewController)
public:
    // The empty space above the first region.
    static constexpr double kHeaderHeight = 16;
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    explicit JVLoginSelectRegionViewController(std::string countryCode = {}, std::string selectServer = {});

    void viewDidLoad() override;
    void setIsRegister(bool v) { m_isRegister = v; }
    bool isRegister() const { return m_isRegister; }
    void setDelegate(std::weak_ptr<JVLoginSelectRegionDelegate> d) { m_delegate = std::move(d); }
    const std::vector<JVRegionModel>& dataSource() const { return m_dataSource; }
    std::shared_ptr<JVAgreementAndPrivacyView> apView() const { return m_apView; }
    std::shared_ptr<UITableView> tableView() const { return m_tableView; }

    // The text of a row: the name, with the recommendation for the default.
    static std::string rowText(const JVRegionModel& model);
    void selectRow(std::size_t row);
    void switchRegion(const JVRegionModel& model);

    long tableView_numberOfRowsInSection(UITableView&, long) override { return long(m_dataSource.size()); }
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& t, const NSIndexPath& ip) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 56.0; }
    void tableView_didSelectRowAtIndexPath(UITableView& t, const NSIndexPath& ip) override;

private:
    void loadRegions();

    std::string m_countryCode;
    std::string m_selectServer;
    bool m_isRegister { false };
    std::weak_ptr<JVLoginSelectRegionDelegate> m_delegate;
    std::vector<JVRegionModel> m_dataSource;
    std::shared_ptr<JVLoginModuleRequestBiz> m_service;
    std::shared_ptr<UITableView> m_tableView;
    std::shared_ptr<JVAgreementAndPrivacyView> m_apView;
};

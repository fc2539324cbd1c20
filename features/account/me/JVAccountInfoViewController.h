#pragma once
// JVAccountInfoViewController: the account information page ("user",
// "profiles"): head portrait, nickname, the way to account security,
// temperature unit and time zone, from the cloud's profile. The table is
// built once the profile and the time-zone list have both arrived; until
// then the page is empty, and a failure is shown as an error.
//
// Thread-safety: main thread only.

#include <memory>

#include "features/account/me/JVTimeZoneSearchViewController.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVTableView;

class JVAccountInfoViewController : public JXBaseViewController, public JVTimeZoneSearchViewControllerDelegate {
    JV_CLASS(JVAccountInfoViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    ~JVAccountInfoViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void loadData();
    // The unit sheet from the cloud's list, then the user's choice saved.
    void loadUnitData();
    void didSelectTempRow(const Value& result);
    void reloadData(const Value& unit);
    void editNickname();
    void updateNickname(const std::string& nickname);
    void openTimeZones();
    void didSelectTimeZone(JVTimeZoneSearchViewController& page, const JVTimeZoneModel& model) override;

    std::shared_ptr<JVTableView> tableView();
    bool isLoaded() const { return m_loaded; }

private:
    void build(const std::optional<std::string>& display);

    std::shared_ptr<JVTableView> m_tableView;
    std::shared_ptr<JarvoSmartRequest> m_request;
    std::optional<std::string> m_chosenDisplay;
    bool m_loaded { false };
};

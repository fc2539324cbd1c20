#pragma once
// JVJXAboutViewController: the about screen ("about"): rate us, the
// maker's page, privacy policy, service agreement, licences, log upload,
// the version and, once a check found a newer version, "Check for
// updates"; the company name at the bottom. Rows are built once per
// opening.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVTableView;
class UILabel;

class JVJXAboutViewController : public JXBaseViewController {
    JV_CLASS(JVJXAboutViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    std::shared_ptr<JVTableView> tableView();
    void loadData();

    // "1.2.0 (45)", or the short version alone without a build number.
    static std::string versionText(const std::string& shortVersion, const std::string& build);

private:
    std::shared_ptr<JVTableView> m_tableView;
    std::shared_ptr<UILabel> m_companyLabel;
};

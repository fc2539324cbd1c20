#pragma once
// JVSceneSiriShortcutManageViewController: the home's tap-to-run scenes as
// coloured cards, each to get a voice shortcut from the voice-shortcut
// provider (JVSiriShortcutProtocol), or show the phrase it has. Without a
// provider, as in this app, the cards show their names only and taps do
// nothing. Opened by the route "jv_goto_siri_shortcut".
//
//   nav->pushViewController(std::make_shared<JVSceneSiriShortcutManageViewController>(), true);
//
// The scenes are those the tab last loaded, read once; the provider's
// "JVSceneShortcutDidUpdateData" redraws the cards.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "modulekit/navigation/JVNavigationBarItem.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/view/UIInstanceNames.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "uikit/base/JXBaseViewController.h"

inline constexpr const char* kNotificationSceneShortcutDidUpdateData = "JVSceneShortcutDidUpdateData";

class JVSceneSiriShortcutManageViewController : public JXBaseViewController, public UITableViewDataSource,
                                                 public UITableViewDelegate {
    JV_CLASS(JVSceneSiriShortcutManageViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    ~JVSceneSiriShortcutManageViewController() override;
    void viewDidLoad() override;

    const std::vector<std::shared_ptr<JarvoSmartSceneModel>>& sceneList() const { return m_sceneList; }
    const std::shared_ptr<UITableView>& tableView() const { return m_tableView; }

    long tableView_numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForHeaderInSection(UITableView& tableView, long section) override;
    std::optional<double> tableView_heightForFooterInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> tableView_viewForFooterInSection(UITableView& tableView, long section) override;

private:
    void initData();
    void initView();
    void receiveShortcutUpdateNotification();
    void checkIfHasSiriHelp();
    void addNavRightHelpItem();
    void siriHelplinkButtonAction(JVNavigationBarItem& item);

    std::vector<std::shared_ptr<JarvoSmartSceneModel>> m_sceneList;
    std::shared_ptr<UITableView> m_tableView;
    std::shared_ptr<int> m_observer = std::make_shared<int>(0);
};

#pragma once
// JVSelectAutoViewController: marks the home's automations for enabling or
// disabling when the edited rule runs, each a
// JVSceneSelectAutoTableViewCell card. A tap on an unmarked automation
// asks which (a sheet), a tap on a marked one unmarks it, and one with a
// geofence condition is refused with an alert. Next brings the rule's
// "ruleEnable" and "ruleDisable" actions into line in place: a kept
// automation's action is replaced where it stands, unmarked ones are
// removed, new ones are appended in the list's order (in the guide, the
// new ones go to the guide).
//
// Thread-safety: main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modulekit/navigation/JVNavigationBarItem.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "platform/uikit/view/UIInstanceNames.h"
#include "uikit/base/JXBaseViewController.h"

class JVTableView;

class JVSelectAutoViewController : public JXBaseViewController {
    JV_CLASS(JVSelectAutoViewController, JXBaseViewController)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    void viewDidLoad() override;
    // The automations the edited rule already switches, and how.
    void initData();
    // The title and Next.
    void initNavigation();
    // The home's automations as the scene tab last loaded them; none: no Next.
    void loadData();
    std::optional<std::string> titleForEmptyView() override;
    const std::shared_ptr<JVTableView>& tableView();

    const std::vector<std::shared_ptr<JarvoSmartSceneModel>>& autoLists() const { return m_autos; }
    // Scene id -> "ruleEnable" or "ruleDisable".
    const std::map<std::string, std::string>& selectedDict() const { return m_marks; }
    // What a tap on the row does (may open the choice sheet).
    void chooseAutoActionForAuto(const std::shared_ptr<JarvoSmartSceneModel>& automation);
    // The sheet's choice: "ruleEnable", "ruleDisable" or "" (cancel).
    void mark(const std::string& sceneId, const std::string& executor);
    void next();
    // Brings the edited rule's switch actions into line with the marks.
    static void applyMarks(const std::vector<std::shared_ptr<JarvoSmartSceneModel>>& autos,
        const std::map<std::string, std::string>& marks);
    // The in-place part of it: kept switches replaced where they stand,
    // unmarked ones removed; the switches left to add, in the list's order.
    static std::vector<std::shared_ptr<JarvoSmartSceneActionModel>> replaceAndRemove(
        const std::vector<std::shared_ptr<JarvoSmartSceneModel>>& autos, const std::map<std::string, std::string>& marks);

private:
    void rebuild();
    void nextItemAction(JVNavigationBarItem& item);

    std::vector<std::shared_ptr<JarvoSmartSceneModel>> m_autos;
    std::map<std::string, std::string> m_marks;
    std::shared_ptr<JVTableView> m_tableView;
};

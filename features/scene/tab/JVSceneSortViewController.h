#pragma once
// JVSceneSortViewController: the ordering page of one of the tab's pages
// (tap-to-run scenes, or automations with setEditAutomations(true)). The
// user moves rows; "save" sends the new order once, with a progress HUD,
// and closes the page; a refused order is shown and the page stays for
// another try. There is no voice-shortcut entry: no provider exists.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "modulekit/navigation/JVNavigationBarItem.h"
#include "uikit/base/JXBaseViewController.h"

class JarvoSmartSceneModel;
class UILabel;

class JVSceneSortViewController : public JXBaseViewController {
    JV_CLASS(JVSceneSortViewController, JXBaseViewController)
public:
    void setEditAutomations(bool automations) { m_automations = automations; }
    bool editsAutomations() const { return m_automations; }

    void viewDidLoad() override;
    // Moves a row; indexes past the end do nothing.
    void move(std::size_t from, std::size_t to);
    void save();
    std::vector<std::string> order() const;
    bool saving() const { return m_saving; }

private:
    void saveItemAction(JVNavigationBarItem& item);
    void layoutRows();

    bool m_automations { false };
    bool m_saving { false };
    std::vector<std::shared_ptr<JarvoSmartSceneModel>> m_rules;
    std::vector<std::shared_ptr<UILabel>> m_rows;
    JVNavigationBarItemPtr m_save;
};

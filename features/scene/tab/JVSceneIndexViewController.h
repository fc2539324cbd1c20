#pragma once
// JVSceneIndexViewController: the "Smart" tab's page: the current home's
// tap-to-run scenes and automations on two pages (JVSceneLists), from the
// list store (JVSceneListStore). A tap on a scene card runs it with its run
// card; an automation card's switch turns it on or off (back again, with
// the error, when the cloud refuses); the menu opens ordering and the
// execution log; the add button opens the guide. The title follows the
// current home, and the page reloads when the home changes, when a rule
// is saved, and when another phone changes one (MQTT 401).
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "modulekit/navigation/JVNavigationBarItem.h"
#include "uikit/base/JXBaseViewController.h"

class JarvoSmartSceneModel;
class UIButton;
class UIControl;
class UILabel;
class UIScrollView;
class JVSmartRefreshHeader;

class JVSceneIndexViewController : public JXBaseViewController {
    JV_CLASS(JVSceneIndexViewController, JXBaseViewController)
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void loadData();
    // 0 the tap-to-run page, 1 automations; other values are ignored.
    void selectPage(std::int64_t index);
    std::int64_t selectedPage() const { return m_page; }
    // Runs the own scene at `row` of the tap-to-run page; past the end: nothing.
    void tapScene(std::size_t row);
    // Opens the template at `row` of a template section (1 or 2).
    void openTemplate(std::size_t section, std::size_t row);
    // Switches the own automation at `row`; past the end: nothing.
    void tapAutomationSwitch(std::size_t row);
    // Opens the row's rule of the shown page in the editor.
    void editRule(std::size_t row);
    // The menu under its button: ordering of the page shown, and the log.
    void showMenu();
    void hideMenu();
    void addRule();

    // The current home's name, as the bar shows it.
    const std::string& titleText() const { return m_titleText; }
    // The cards on screen (tests).
    const std::vector<std::shared_ptr<UIControl>>& cards() const { return m_cards; }

    // The pull-to-refresh header above the cards.
    const std::shared_ptr<JVSmartRefreshHeader>& refreshHeader() const { return m_refresh; }

private:
    void addItemAction(JVNavigationBarItem& item);
    void rebuild();
    void refreshTitle();
    std::shared_ptr<UIControl> makeCard(const std::shared_ptr<JarvoSmartSceneModel>& scene, bool automation,
        std::size_t row, double y, bool isTemplate = false);

    std::int64_t m_page { 0 };
    std::string m_titleText;
    JVNavigationBarItemPtr m_titleItem, m_addItem;
    std::shared_ptr<UIButton> m_scenesTab, m_autosTab, m_menu;
    std::shared_ptr<UIScrollView> m_scroll;
    std::shared_ptr<JVSmartRefreshHeader> m_refresh;
    std::shared_ptr<UILabel> m_empty;
    std::vector<std::shared_ptr<UIControl>> m_cards;
    std::shared_ptr<UIControl> m_menuLayer;
};

#pragma once
// JVSceneLogDetailView: the pop-up that explains one run of the log: a card
// in a window of its own at the alert level, dimmed black at 70 %, with the
// run's title, a table of its actions (one JVLogDetailTableViewCell each)
// and a confirm button; the window fades in and out over 0.3 s. A tap on an
// underlined message (an action not done, with sub-results) closes the
// pop-up and presents them (JVSceneLogErrorDetailViewController). Touches
// outside the card do nothing.
//
//   view->showWithTitle_actList(run.execResultMsg, details);
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "features/scene/log/JVLogDetailTableViewCell.h"
#include "features/scene/run/JVSceneExecuteViewProtocol.h"
#include "platform/uikit/lists/UITableView.h"
#include "sdk/scene/Model/JarvoSmartSceneLogModel.h"

class UIControl;
class UIWindow;

class JVSceneLogDetailView : public UIView, public JVSceneExecuteViewProtocol, public UITableViewDataSource,
                             public UITableViewDelegate {
    JV_CLASS(JVSceneLogDetailView, UIView)
public:
    static constexpr double kFadeSeconds = 0.3;

    // 278, 350 or 422 points for one, two or any other number of actions.
    static double cardHeight(std::size_t actions);
    // 300 on a 320-point screen, else the width less 60.
    static double cardWidth(double screenWidth);
    static bool isActionable(const JarvoSmartSceneLogDetailModel& action) { return JVLogDetailTableViewCell::isActionable(action); }

    void showWithTitle_actList(const std::string& title, const std::vector<JarvoSmartSceneLogDetailModel>& actions) override;
    // A past run's pop-up has no live state to follow.
    void updateCellStateWithDevId_dps(const std::string&, const Value&) override {}
    // Fades the window out; it and the card go once the fade has ended.
    void hide();
    // Shown and not yet told to hide.
    bool isShowing() const { return m_showing; }
    // The pop-up's own window while it is on screen or fading out.
    const std::shared_ptr<UIWindow>& window() const { return m_window; }
    const std::shared_ptr<UIView>& card() const { return m_card; }
    // The tap on an action's message: its sub-results, when it has some.
    void showDetail(std::size_t index);

    const std::vector<JarvoSmartSceneLogDetailModel>& dataSource() const { return m_dataSource; }
    // The actions' table of the last showing.
    const std::shared_ptr<UITableView>& tableView() const { return m_tableView; }

    long tableView_numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
    void dropWindow();

    std::vector<JarvoSmartSceneLogDetailModel> m_dataSource;
    std::shared_ptr<UITableView> m_tableView;
    std::shared_ptr<UIWindow> m_window;
    std::shared_ptr<UIControl> m_touchLayer;
    std::shared_ptr<UIView> m_card;
    std::weak_ptr<UIWindow> m_previousKey;
    bool m_showing { false };
};

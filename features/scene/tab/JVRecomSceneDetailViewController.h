#pragma once
// JVRecomSceneDetailViewController: one recommended or collected template:
// its name, what it watches and what it does, with "add" (the editor opens
// with the template; the page closes once the editor saved or deleted it)
// and, for a recommendation, "not interested" (the cloud leaves it out
// from then on, the page closes and the tab refreshes). Both need the
// right to change the home's rules; a failure is shown. The page is a
// table of two cards on the template's colour: JVSceneRecomDescTableViewCell
// and JVSceneRecomDetailTableViewCell.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "features/scene/tab/JVSceneRecomDescTableViewCell.h"
#include "features/scene/tab/JVSceneRecomDetailTableViewCell.h"
#include "features/scene/tab/JVSceneRecomDescView.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "platform/uikit/view/UIInstanceNames.h"
#include "uikit/base/JXBaseViewController.h"
#include "uikit/table/JVTableViewManagerDelegate.h"

struct JarvoSmartSceneModel;
class JVSceneRecomDetailItemCell;
class JVTableView;
class UIButton;

class JVRecomSceneDetailViewController : public JXBaseViewController, public JVTableViewManagerDelegate {
    JV_CLASS(JVRecomSceneDetailViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    void setSceneModel(std::shared_ptr<JarvoSmartSceneModel> model) { m_model = std::move(model); }
    const std::shared_ptr<JarvoSmartSceneModel>& sceneModel() const { return m_model; }

    ~JVRecomSceneDetailViewController() override;
    void viewDidLoad() override;
    // Pops back to the page below this one, without animation.
    void goback();
    void addTemplate();
    void notInterested();
    bool busy() const { return m_busy; }
    // Builds the two cards' rows.
    void loadData();
    std::shared_ptr<JVSceneRecomDescTableViewCell> descCell() const;
    std::shared_ptr<JVSceneRecomDetailTableViewCell> detailCell() const;
    // The rows as shown: conditions, then actions.
    std::vector<std::string> rowTexts() const
    {
        auto cell = detailCell();
        return cell ? cell->rowTexts() : std::vector<std::string> {};
    }
    // The entry rows, conditions first (tests).
    std::vector<std::shared_ptr<JVSceneRecomDetailItemCell>> rows() const
    {
        auto cell = detailCell();
        return cell ? cell->rows() : std::vector<std::shared_ptr<JVSceneRecomDetailItemCell>> {};
    }
    std::shared_ptr<JVSceneRecomDescView> headView() const
    {
        auto cell = descCell();
        return cell ? cell->descView() : nullptr;
    }
    // The cards scroll above the bar, so a long template is never cut off.
    std::shared_ptr<UIScrollView> scrollView() const;
    // The top bar's alpha in the template's colour: 0 at the top.
    double topBarAlpha() const { return m_topBarAlpha; }
    void scrolled(double y);

    bool respondsToInvokeAction() const override { return true; }
    void tableView_invokeActionWithName_param(UITableView& tableView, const std::string& name, const Value& param) override;

private:
    void finished();
    std::shared_ptr<JVTableView> m_tableview;
    std::shared_ptr<int> m_observerOwner = std::make_shared<int>(0);
    double m_headerHeight { 0 };
    double m_topBarAlpha { 0 };

    std::shared_ptr<JarvoSmartSceneModel> m_model;
    bool m_busy { false };
};

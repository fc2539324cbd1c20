#pragma once
// JVRecomSceneDetailViewController: one recommended or collected template:
// its name, what it watches and what it does, with "add" (the editor opens
// with the template; the page closes once the editor saved or deleted it)
// and, for a recommendation, "not interested" (the cloud leaves it out
// from then on, the page closes and the tab refreshes). Both need the
// right to change the home's rules; a failure is shown.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/scroll/UIScrollView.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

struct JarvoSmartSceneModel;
class JVSceneRecomDetailItemCell;
class UIButton;
class JVSceneRecomDescView;

class JVRecomSceneDetailViewController : public JXBaseViewController {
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
    // The rows as shown: conditions, then actions.
    std::vector<std::string> rowTexts() const { return m_rowTexts; }
    // The entry rows, conditions first (tests).
    const std::vector<std::shared_ptr<JVSceneRecomDetailItemCell>>& rows() const { return m_rows; }
    const std::shared_ptr<JVSceneRecomDescView>& headView() const { return m_head; }
    // The head and the entries scroll above the bar, so a long template
    // is never cut off.
    const std::shared_ptr<UIScrollView>& scrollView() const { return m_scroll; }
    // The top bar's alpha in the template's colour: 0 at the top.
    double topBarAlpha() const { return m_topBarAlpha; }
    void scrolled(double y);

private:
    class Fade : public UIScrollViewDelegate {
    public:
        explicit Fade(std::weak_ptr<JVRecomSceneDetailViewController> page)
            : m_page(std::move(page))
        {
        }
        void scrollViewDidScroll(UIScrollView& scrollView) override;

    private:
        std::weak_ptr<JVRecomSceneDetailViewController> m_page;
    };
    void finished();
    std::shared_ptr<UIScrollView> m_scroll;
    std::shared_ptr<Fade> m_fade;
    double m_headerHeight { 0 };
    double m_topBarAlpha { 0 };

    std::shared_ptr<JarvoSmartSceneModel> m_model;
    std::shared_ptr<JVSceneRecomDescView> m_head;
    std::vector<std::string> m_rowTexts;
    std::vector<std::shared_ptr<JVSceneRecomDetailItemCell>> m_rows;
    bool m_busy { false };
};

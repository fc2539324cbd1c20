#pragma once
// JVAddSmartGuidViewController: the two-step guide that starts a new
// scene or automation: first what makes it run (a condition), then what
// it does (a task). Each category opens its picker, which hands its records
// back through JVAddSceneGuideManager; once both steps have one, the guide
// goes back to the root of its stack and opens the editor with an unsaved
// rule of the chosen condition and task. The guide itself saves nothing.
// Under the pages sits the sheet of the home's recommended templates, when
// there are any.
//
//   JVSceneScreens::push(std::make_shared<JVAddSmartGuidViewController>());
//
// Step two is reached only by choosing a condition; swiping back to step
// one clears it. Destroying the guide clears the selection.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "features/scene/guide/JVAddSceneGuideManager.h"
#include "features/scene/guide/JVAddSceneGuidRecommendView.h"
#include "modulekit/paging/JVTabPagingContainerProtocols.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVAddSceneGuidContentViewController;
class JVAddSceneGuidHeadView;
class JVTabPagingContainer;
struct JVSceneItemTypeModel;

class JVAddSmartGuidViewController : public JXBaseViewController,
                                     public JVTabPagingContainerDataSource,
                                     public JVTabPagingContainerDelegate,
                                     public JVAddSceneGuidRecommendViewDelegate,
                                     public JVAddSceneGuideManagerDataChangeDelegate {
    JV_CLASS(JVAddSmartGuidViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    // The waits before step two: a tap-to-run condition comes without a picker.
    static constexpr double kManualJumpSeconds = 0.1;
    static constexpr double kPickerJumpSeconds = 0.5;

    ~JVAddSmartGuidViewController() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    const std::shared_ptr<JVAddSceneGuidHeadView>& headView() const { return m_head; }
    const std::shared_ptr<JVTabPagingContainer>& pagingView() const { return m_paging; }
    // nullptr when the home has no recommended templates.
    const std::shared_ptr<JVAddSceneGuidRecommendView>& recommendView() const { return m_recommend; }
    const std::shared_ptr<UIView>& dimView() const { return m_dim; }
    const std::shared_ptr<JVAddSceneGuidContentViewController>& page(std::size_t index) const;
    long currentPage() const;

    void didSelcteConditionIn(const JVSceneItemTypeModel& item);
    void didSelcteActionIn(const JVSceneItemTypeModel& item);
    static std::string titleStringFromConditionModel(const JarvoSmartSceneConditionModel& condition);

    // JVTabPagingContainerDataSource / Delegate
    std::optional<std::size_t> numOfitemForPagingContainer(JVTabPagingContainer& container) override;
    std::shared_ptr<NSObject> itemForPagingContainer_atIndex(JVTabPagingContainer& container, std::size_t index) override;
    void tabPaingContainer_willDisplayItem_forItemAtIndex(JVTabPagingContainer& container,
        const std::shared_ptr<NSObject>& item, std::size_t index) override;
    void tabPaingContainer_currentItemDidChange_forItemAtIndex(JVTabPagingContainer& container,
        const std::shared_ptr<NSObject>& item, std::size_t index) override;
    // JVAddSceneGuidRecommendViewDelegate
    void JVAddSceneGuidRecommendViewshouldShowBlackDimView(JVAddSceneGuidRecommendView& sheet) override;
    void JVAddSceneGuidRecommendViewshouldHideBlackDimView(JVAddSceneGuidRecommendView& sheet) override;
    // JVAddSceneGuideManagerDataChangeDelegate
    void JVAddSceneGuideManager_didChangeConditions(JVAddSceneGuideManager& manager, const std::optional<Conditions>& conditions) override;
    void JVAddSceneGuideManager_didChangeActions(JVAddSceneGuideManager& manager, const std::optional<Actions>& actions) override;

private:
    void initUI();
    void goback();
    void appBecomeActive();
    void setNavigationBarTouchable(bool touchable);

    std::shared_ptr<JVAddSceneGuidHeadView> m_head;
    std::shared_ptr<JVTabPagingContainer> m_paging;
    std::shared_ptr<JVAddSceneGuidRecommendView> m_recommend;
    std::shared_ptr<UIView> m_dim;
    std::vector<std::shared_ptr<JVAddSceneGuidContentViewController>> m_pages;
};

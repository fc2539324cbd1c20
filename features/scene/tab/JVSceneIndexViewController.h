#pragma once
// JVSceneIndexViewController: the "Smart" tab's page: the current home's
// tap-to-run scenes and automations on two pages side by side (a paging
// container: swipe between them, or tap the segment above), each pulled
// down to load again, from the list store (JVSceneListStore). A tap on a
// scene card runs it with its run card; a tap on an automation card opens
// its sheet (edit, switch on or off) and its switch turns it directly,
// the cloud's refusal shown; the corner buttons open the editor, a
// template's with the template. The top bar shows the home's name (the
// switcher) or the user's avatar, and the camera grid, speech and add
// buttons; the menu opens ordering and the execution log. The page
// reloads when the home changes, when a rule is saved (and moves to the
// new rule's page), and when another phone changes one (MQTT 401).
//
// Thread-safety: main thread only.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/home/switcher/JVHomeManagerDelegate.h"
#include "modulekit/paging/JVTabPagingContainerProtocols.h"
#include "modulekit/transition/JVSceneIndexAnimationProtocol.h"
#include "modulekit/transition/JVTransitionProtocol.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "uikit/base/JXBaseViewController.h"
#include "uikit/segment/JVSegmentedControl.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JarvoSmartSceneModel;
class JVSceneIndexNaviBarLeftView;
class JVSceneIndexNaviBarRightView;
class JVSmartRefreshHeader;
class JVTabPagingContainer;
class UIButton;
class UIControl;
class UIImageView;
class UILabel;
class UIScrollView;

class JVSceneIndexViewController : public JXBaseViewController,
                                   public JVSegmentControlDelegate,
                                   public JVTabPagingContainerDataSource,
                                   public JVTabPagingContainerDelegate,
                                   public JVHomeManagerDelegate,
                                   public JarvoSmartHomeDelegate,
                                   public UIScrollViewDelegate,
                                   public JVTransitionProtocol,
                                   public JVSceneIndexAnimationProtocol {
    JV_CLASS(JVSceneIndexViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr double kSegmentHeight = 52;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void loadData();
    // 0 the tap-to-run page, 1 automations; other values are ignored.
    void selectPage(std::int64_t index);
    std::int64_t selectedPage() const { return m_page; }
    // Runs the own scene at `row` of the tap-to-run page; past the end: nothing.
    void tapScene(std::size_t row);
    // The sheet of the own automation at `row`: edit, and switch on or off.
    void tapAutomation(std::size_t row);
    // Opens the template at `row` of a template section (1 or 2) of the page shown.
    void openTemplate(std::size_t section, std::size_t row);
    // A template's "+": the editor with it, unless its devices are not all chosen.
    void addTemplate(std::size_t section, std::size_t row);
    // Switches the own automation at `row`; past the end: nothing.
    void tapAutomationSwitch(std::size_t row);
    // Opens the row's rule of the shown page in the editor.
    void editRule(std::size_t row);
    // The menu under its button: ordering of the page shown, and the log.
    void showMenu();
    // The chooser of a new tap-to-run scene or automation.
    void addRule();
    // The top bar's left and right for who the user is now.
    void refreshHomeContent();

    // The current home's name, as the bar shows it.
    const std::string& titleText() const { return m_titleText; }
    // The cards of the page shown (tests).
    const std::vector<std::shared_ptr<UIControl>>& cards() const { return m_cards[std::size_t(m_page)]; }
    // The pull-to-refresh header of the page shown.
    const std::shared_ptr<JVSmartRefreshHeader>& refreshHeader() const { return m_refresh[std::size_t(m_page)]; }
    const std::shared_ptr<JVSceneIndexNaviBarLeftView>& leftNavView() const { return m_leftNav; }
    const std::shared_ptr<JVSceneIndexNaviBarRightView>& rightNavView() const { return m_rightNav; }
    const std::shared_ptr<JVTabPagingContainer>& pagingView() const { return m_paging; }

    // Pages and segment.
    std::optional<std::size_t> numOfitemForPagingContainer(JVTabPagingContainer& container) override;
    std::shared_ptr<NSObject> itemForPagingContainer_atIndex(JVTabPagingContainer& container, std::size_t index) override;
    void tabPaingContainer_currentItemDidChange_forItemAtIndex(JVTabPagingContainer& container,
        const std::shared_ptr<NSObject>& item, std::size_t index) override;
    void segmentedControl_didSelectAtIndex(JVSegmentedControl& control, long index) override;
    // The lists' scrolling.
    void scrollViewDidScroll(UIScrollView& list) override;
    void scrollViewDidEndDecelerating(UIScrollView& list) override;
    // The card of the rule an editor pushed over the tab edits, as shown
    // now (the page may have been rebuilt meanwhile); null when it is gone.
    std::shared_ptr<UIView> animationView() const override;

    // The user picked another home.
    bool respondsToChangeCurrentHome() const override { return true; }
    void homeManager_changeCurrentHome(JVHomeDataManager& manager, const std::shared_ptr<JarvoSmartHomeModel>& home) override;
    // A device added to or removed from the current home while the page
    // shows: the camera grid button follows the home's cameras.
    void home_didAddDeivice(JarvoSmartHome& home, const Device& device) override;
    void home_didRemoveDeivice(JarvoSmartHome& home, const std::string& devId) override;
    const std::shared_ptr<JarvoSmartHome>& currentHome() const { return m_currentHome; }
    // The current home holds enough cameras for the grid (the kept switch
    // and threshold decide).
    bool shouldShowIPC() const;

private:
    void rebuild();
    // The page watches the current home's own object, moved on each switch.
    void configureCurrentHomeDelegate();
    void updateCameraButton();
    std::optional<std::size_t> pageIndexOf(const UIScrollView& list) const;
    void rebuildPage(std::size_t page);
    void showPagesInView();
    void handleCreated(const Value& userInfo);
    std::shared_ptr<JarvoSmartSceneModel> templateAt(bool scenePage, std::size_t section, std::size_t row) const;
    // Names the card and its corner button by page, list and row, and
    // routes a tap on the card; returns what the corner button does.
    std::function<void()> wireCard(UIControl& card, UIView& corner, bool scenePage, std::size_t section, std::size_t row);
    std::shared_ptr<UIControl> makeSceneCard(const std::shared_ptr<JarvoSmartSceneModel>& scene, std::size_t section,
        std::size_t row);
    std::shared_ptr<UIControl> makeAutoCard(const std::shared_ptr<JarvoSmartSceneModel>& scene, std::size_t section,
        std::size_t row);

    std::int64_t m_page { 0 };
    // The rule of the editor pushed over the tab, until the tab is back.
    mutable std::string m_editedSceneId;
    bool m_scrollToTop { false };
    std::string m_titleText;
    std::shared_ptr<JVSegmentedControl> m_segment;
    std::shared_ptr<JVTabPagingContainer> m_paging;
    std::array<std::shared_ptr<UIScrollView>, 2> m_pages;
    std::array<std::shared_ptr<JVSmartRefreshHeader>, 2> m_refresh;
    std::array<std::shared_ptr<UIView>, 2> m_empty;
    std::array<std::vector<std::shared_ptr<UIControl>>, 2> m_cards;
    std::array<bool, 2> m_pastEnd {};
    std::shared_ptr<JVSceneIndexNaviBarLeftView> m_leftNav;
    std::shared_ptr<JVSceneIndexNaviBarRightView> m_rightNav;
    std::shared_ptr<UIButton> m_menu;
    std::shared_ptr<UIView> m_shadow;
    std::shared_ptr<JarvoSmartHome> m_currentHome;
};

#pragma once
// JVSearchController: the base screen of searchable lists. A table whose
// header is a JVSearchBar; tapping the bar hides the navigation bar, pins
// the bar to the top and dims the list with a "ready" overlay until the
// first character; then the table shows the subclass's results. Cancel, or
// a tap or downward swipe on the overlay, ends the search.
//
//   class CountryPicker : public JVSearchController {
//       long tableView_numberOfRowsInSection(UITableView&, long) override
//       { return searchStatus() == JVSearchStatusSearching ? results.size() : all.size(); }
//       ...
//   };
//
// States: 0 none (the bar in the header), 1 ready (field active and
// empty), 2 searching (field holds text). A subclass handling text changes
// calls the base's searchBar_textDidChange first. The header snaps open or
// shut when a drag ends between; the table's bottom inset follows the
// keyboard notifications.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "platform/uikit/constraints/NSLayoutConstraint.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "uikit/search/JVSearchBar.h"
#include "uikit/search/JVSearchProtocols.h"

enum JVSearchStatus : unsigned long {
    JVSearchStatusNone = 0,
    JVSearchStatusReady = 1,
    JVSearchStatusSearching = 2,
};

class JVSearchController : public UIViewController,
                           public UITableViewDataSource,
                           public UITableViewDelegate,
                           public JVSearchBarDelegate,
                           public JVNavigationBarScreenProtocol {
    JV_CLASS(JVSearchController, UIViewController)
public:
    JVSearchController();
    ~JVSearchController() override;

    bool disableApperanceTableClass() const { return m_disableAppearanceTableClass; }
    void setDisableApperanceTableClass(bool v) { m_disableAppearanceTableClass = v; }
    UITableViewStyle tableStyle() const { return m_tableStyle; }
    void setTableStyle(UITableViewStyle s) { m_tableStyle = s; }
    std::shared_ptr<UITableView> tableView() const { return m_tableView; }
    std::shared_ptr<JVSearchBar> searchBar() const { return m_searchBar; }
    JVSearchStatus searchStatus() const { return m_searchStatus; }
    void setSearchStatus(JVSearchStatus status);
    std::shared_ptr<UIViewController> searchReadyController() const { return m_readyController; }
    void setSearchReadyController(std::shared_ptr<UIViewController> controller);
    std::shared_ptr<UIViewController> searchResultController() const { return m_resultController; }
    void setSearchResultController(std::shared_ptr<UIViewController> c) { m_resultController = std::move(c); }
    std::shared_ptr<JVSearchTableCustomProtocol> tableFrom() const { return m_tableFrom; }
    std::shared_ptr<JVSearchBarContainer> searchBarContainer() const { return m_container; }
    std::shared_ptr<UIView> statusBarFillView() const { return m_statusBarFillView; }
    long dragDirection() const { return m_dragDirection; }
    double keyboardInset() const { return m_keyboardInset; }

    // Laid out for portrait only, and presented over the whole screen (a
    // navigation controller holding it presents so too).
    bool shouldAutorotate() const override { return true; }
    unsigned supportedInterfaceOrientations() const override { return UIInterfaceOrientationMaskPortrait; }
    UIModalPresentationStyle modalPresentationStyle() const override { return UIModalPresentationStyle::FullScreen; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // Hooks a subclass may implement.
    virtual void searchControllerTableViewInitial() {}
    virtual void searchControllerStatusDidChanged() {}
    virtual void searchControllerRightButtonInitial() {}
    virtual void searchControllerKeyboardWillShow(const Value& userInfo) { (void)userInfo; }
    virtual void searchControllerKeyboardDidHide(const Value& userInfo) { (void)userInfo; }

    // Search bar.
    std::optional<bool> searchBarShouldBeginEditing(UISearchBar& bar) override;
    void searchBarCancelButtonClicked(UISearchBar& bar) override;
    void searchBar_textDidChange(UISearchBar& bar, const std::string& text) override;
    bool respondsToCancelButtonInitial() const override { return true; }
    void jv_searchBarCancelButtonInitial() override;

    // Navigation kit.
    std::optional<bool> jv_naviPopGestureShouldBegin() override { return m_searchStatus == JVSearchStatusNone; }
    void setJv_topBarBackgroundColor(UIColorPtr color);

    // Table: the base shows nothing.
    long numberOfSectionsInTableView(UITableView&) override { return 0; }
    long tableView_numberOfRowsInSection(UITableView&, long) override { return 0; }
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView&, const NSIndexPath&) override;
    void scrollViewDidEndDragging_willDecelerate(UIScrollView& scrollView, bool decelerate) override;

    // The table's offset changed (observed).
    void contentOffsetDidChange(CGPoint offset);
    void keyboardDidShow(const Value& userInfo);
    void keyboardWillHide(const Value& userInfo);

private:
    void _setupNavi();
    void _setupSearch();
    void _setupTable();
    void _setupReadyVC();
    void _searchInputBegin();
    void _searchInputEnd();
    JVSearchReadyControllerProtocol* ready() const;
    void placeBarInContainer(double bottom);
    void setTableTop(double top);
    void moveBar(const std::function<void()>& move);
    void layoutReadyOverlay();

    std::shared_ptr<UITableView> m_tableView;
    std::shared_ptr<JVSearchBar> m_searchBar;
    std::shared_ptr<UIViewController> m_readyController;
    std::shared_ptr<UIViewController> m_resultController;
    std::shared_ptr<JVSearchTableCustomProtocol> m_tableFrom;
    std::shared_ptr<JVSearchBarContainer> m_container;
    std::shared_ptr<UIView> m_statusBarFillView;
    std::vector<std::shared_ptr<NSLayoutConstraint>> m_tableConstraints;
    CGPoint m_lastContentOffset;
    double m_keyboardInset { 0 };
    long m_dragDirection { 0 };
    JVSearchStatus m_searchStatus { JVSearchStatusNone };
    UITableViewStyle m_tableStyle { UITableViewStyle::Plain };
    bool m_disableAppearanceTableClass { false };
    bool m_movingBar { false };
};

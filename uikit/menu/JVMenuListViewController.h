#pragma once
// JVMenuListViewController: a small rounded list menu with a shadow,
// shown full screen over a dimmed background at the place the caller sets
// (optionally with an arrow pointing at what opened it). The caller gives
// the rows' data and cell classes, presents it over full screen and
// dismisses it from the delegate; the menu never closes itself.
//
//   auto menu = std::make_shared<JVMenuListViewController>();
//   menu->setMenuCellClassArr({ JVMenuListDefaultCell::cellClass() });
//   menu->setMenuDataArr({ JVMenuListDefaultCellData::dataWithTitle_image("Add device", icon) });
//   menu->setAutomaticMenuHeight(true);
//   menu->setDelegate(self);
//
// Touches inside the menu go to the menu; any other touch falls through
// to the background (and its tap to the delegate).
//
// Thread-safety: main thread only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/gestures/UIGestureRecognizer.h"

class JVHitTestView;
class JVMenuListViewController;
class NSIndexPath;

// A row's data may choose its cell class by identifier.
class JVMenuListDataProtocol {
public:
    virtual ~JVMenuListDataProtocol() = default;
    virtual std::optional<std::string> menuReusableCellIdentifier() const { return std::nullopt; }
};

// Cells of the menu fill themselves from a row's data.
class JVMenuListCellProtocol {
public:
    virtual ~JVMenuListCellProtocol() = default;
    virtual void setupMenuWithData(const std::shared_ptr<NSObject>& data) = 0;
};

// A cell class: its name, its own identifier if it has one, how to make
// one, and its row height for a data object if it answers one.
struct JVMenuListCellClass {
    std::string name;
    std::optional<std::string> menuCellIdentifier;
    std::function<std::shared_ptr<UITableViewCell>()> make;
    std::function<std::optional<double>(const std::shared_ptr<NSObject>&)> menuCellHeightForData;
};

class JVMenuListViewControllerDelegate {
public:
    virtual ~JVMenuListViewControllerDelegate() = default;
    virtual bool respondsToBackgroundTap() const { return true; }
    virtual void jv_menuListBackgroundTapAction(JVMenuListViewController& menu) = 0;
    virtual bool respondsToDidSelect() const { return true; }
    virtual void jv_menuList_didSelectRowAtIndexPath(JVMenuListViewController& menu, const NSIndexPath& indexPath) = 0;
};

class JVMenuListViewController : public UIViewController,
                                 public UITableViewDataSource,
                                 public UITableViewDelegate,
                                 public UIGestureRecognizerDelegate {
    JV_CLASS(JVMenuListViewController, UIViewController)
public:
    static constexpr const char* kDefaultIdentifier = "kJVMenuListCellIdentifierDefault";

    JVMenuListViewController();

    std::shared_ptr<JVMenuListViewControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<JVMenuListViewControllerDelegate> d) { m_delegate = std::move(d); }
    const std::vector<std::shared_ptr<NSObject>>& menuDataArr() const { return m_data; }
    void setMenuDataArr(std::vector<std::shared_ptr<NSObject>> data);
    const std::vector<JVMenuListCellClass>& menuCellClassArr() const { return m_cellClasses; }
    void setMenuCellClassArr(std::vector<JVMenuListCellClass> classes);
    std::shared_ptr<UIView> indicatorView() const { return m_indicator; }
    void setIndicatorView(std::shared_ptr<UIView> indicator);
    bool automaticMenuHeight() const { return m_automaticHeight; }
    void setAutomaticMenuHeight(bool v) { m_automaticHeight = v; }
    bool makeAnchorPointFollowIndicator() const { return m_anchorFollows; }
    void setMakeAnchorPointFollowIndicator(bool v) { m_anchorFollows = v; }
    bool statusBarHidden() const { return m_statusBarHidden; }
    void setStatusBarHidden(bool v) { m_statusBarHidden = v; }
    UIStatusBarStyle statusBarStyle() const { return m_statusBarStyle; }
    void setStatusBarStyle(UIStatusBarStyle v) { m_statusBarStyle = v; }
    UIStatusBarAnimation statusBarAnimation() const { return m_statusBarAnimation; }
    void setStatusBarAnimation(UIStatusBarAnimation v) { m_statusBarAnimation = v; }

    std::shared_ptr<UITableView> menuView();
    std::shared_ptr<JVHitTestView> containerView();
    std::shared_ptr<UIView> backgroundView();

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    bool prefersStatusBarHidden() const override { return m_statusBarHidden; }
    UIStatusBarStyle preferredStatusBarStyle() const override { return m_statusBarStyle; }
    UIStatusBarAnimation preferredStatusBarUpdateAnimation() const override { return m_statusBarAnimation; }

    // A recogniser on the screen's own view does not begin for a touch in
    // the menu, so the menu's rows take it.
    std::optional<bool> gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) override;

    long tableView_numberOfRowsInSection(UITableView&, long) override { return long(m_data.size()); }
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath) override;

    // The anchor moves to the indicator's outer tip (one pending update).
    void updateAnchorPoint();

private:
    void setupMenu();
    void setupIndicator();
    void registerCellClasses();
    void requestAnchorUpdate();
    std::string identifierForRow(long row) const;

    std::weak_ptr<JVMenuListViewControllerDelegate> m_delegate;
    std::vector<std::shared_ptr<NSObject>> m_data;
    std::vector<JVMenuListCellClass> m_cellClasses;
    std::map<std::string, JVMenuListCellClass> m_cellClassMap;
    std::shared_ptr<UIView> m_indicator;
    std::shared_ptr<UITableView> m_menuView;
    std::shared_ptr<JVHitTestView> m_container;
    std::shared_ptr<UIView> m_background;
    bool m_automaticHeight { false };
    bool m_anchorFollows { true };
    bool m_statusBarHidden { false };
    UIStatusBarStyle m_statusBarStyle { UIStatusBarStyle::Default };
    UIStatusBarAnimation m_statusBarAnimation { UIStatusBarAnimation::None };
};

#pragma once
// The home switcher's drop-down: a full-window overlay that dims the screen
// and slides down a white panel with one row per cached home (current one
// checked, open invitations marked) and a footer that opens home
// management. Each opening shows the cached list at once and fetches the
// list from the cloud, redrawing when it answers. A tap below the panel, on
// a row or on the footer closes it.
//
//   view->show();        // in the keeper's window
//
// A row of a joined home makes it current through the keeper; a row of an
// invited home opens the accept/decline dialog instead.
//
// Thread-safety: main thread.

#include <memory>

#include "platform/uikit/gestures/UIGestureRecognizer.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/view/UIView.h"

class JVHomeDataManager;
class JVHomeManageFooter;
class JarvoSmartHomeManager;

class JVHomeManageView : public UIView,
                         public UITableViewDataSource,
                         public UITableViewDelegate,
                         public UIGestureRecognizerDelegate {
    JV_CLASS(JVHomeManageView, UIView)
public:
    static constexpr double kRowHeight = 56;

    explicit JVHomeManageView(CGRect frame = {});

    void setDataManager(std::weak_ptr<JVHomeDataManager> manager) { m_dataManager = std::move(manager); }
    void show();
    void hide();
    void updateHomeList();
    void reloadTableView();

    std::shared_ptr<UIView> contentView() const { return m_contentView; }
    std::shared_ptr<UITableView> tableView() const { return m_tableView; }
    std::shared_ptr<JVHomeManageFooter> footerView() const { return m_footerView; }
    // The panel's height for the cached list, status band included.
    double panelHeight() const;

    void layoutSubviews() override;
    long tableView_numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<bool> gestureRecognizer_shouldReceiveTouch(UIGestureRecognizer& recognizer, UITouch& touch) override;

private:
    void build();
    void footerTapped();
    double bandHeight() const;

    bool m_hasLoad { false };
    bool m_built { false };
    std::weak_ptr<JVHomeDataManager> m_dataManager;
    std::shared_ptr<JarvoSmartHomeManager> m_homeManager;
    std::shared_ptr<JVHomeManageFooter> m_footerView;
    std::shared_ptr<UITableView> m_tableView;
    std::shared_ptr<UIView> m_contentView;
    std::shared_ptr<UIView> m_tapView;
};

#pragma once
// JXDeviceTimerListView: the body of the category timer list: the table of
// timers under its hint header, the "no timers" view and the add button at
// the bottom. It reads the timers and the property table from its data
// source and reports taps, swipe deletes and the add button to its
// delegate; the rows' switches go to the list delegate.
//
//   auto body = JXDeviceTimerListView::make(view()->bounds());
//   body->setDataSource(self); body->setDelegate(self); body->setListDelegate(self);
//
// Thread-safety: main thread.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "features/timer/category/JXDeviceTimerListCell.h"
#include "features/timer/model/JVDeviceProperty.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/view/UIView.h"

class JVEmptyView;
class JXDeviceTimerListView;
class UIButton;

using JXTimerList = std::vector<std::shared_ptr<JVTimerModel>>;

class JXDeviceTimerListViewDelegate {
public:
    virtual ~JXDeviceTimerListViewDelegate() = default;
    virtual void deviceListView(JXDeviceTimerListView& view, const std::shared_ptr<JVTimerModel>& timer) = 0;
    virtual void addDeviceTimer(JXDeviceTimerListView& view) = 0;
    virtual void removeDeviceTimer(JXDeviceTimerListView& view, const std::shared_ptr<JVTimerModel>& timer,
        const NSIndexPath& path) = 0;
};

class JXDeviceTimerListViewDataSource {
public:
    virtual ~JXDeviceTimerListViewDataSource() = default;
    virtual const JXTimerList& list() const = 0;
    virtual void setList(JXTimerList list) = 0;
    // dpId -> the property, in dpId order.
    virtual const std::map<std::string, JVDeviceProperty>& propertyDict() const = 0;
    virtual void setPropertyDict(std::map<std::string, JVDeviceProperty> properties) = 0;
};

class JXDeviceTimerListView : public UIView, public UITableViewDataSource, public UITableViewDelegate {
    JV_CLASS(JXDeviceTimerListView, UIView)
public:
    // Table, empty view and add button, built at once.
    static std::shared_ptr<JXDeviceTimerListView> make(const CGRect& frame);
    JXDeviceTimerListView() = default;
    explicit JXDeviceTimerListView(const CGRect& frame);

    void setDelegate(std::weak_ptr<JXDeviceTimerListViewDelegate> d) { m_delegate = std::move(d); }
    void setDataSource(std::weak_ptr<JXDeviceTimerListViewDataSource> d) { m_dataSource = std::move(d); }
    void setListDelegate(std::weak_ptr<JXTimerListDelagate> d) { m_listDelegate = std::move(d); }

    void reloadData();
    // "name:value " per property; a point the timer leaves alone shows the
    // property's first value.
    static std::string modeText(const std::map<std::string, JVDeviceProperty>& properties, const Value& dps);

    std::shared_ptr<UITableView> tableView() const { return m_tableView; }
    std::shared_ptr<UIView> tableHeaderView() const { return m_tableHeaderView; }
    std::shared_ptr<JVEmptyView> emptyView() const { return m_emptyView; }
    std::shared_ptr<UIButton> addTimerButton() const { return m_addTimerButton; }

    // UITableViewDataSource, UITableViewDelegate
    long tableView_numberOfRowsInSection(UITableView& table, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;
    std::optional<bool> tableView_canEditRowAtIndexPath(UITableView&, const NSIndexPath&) override { return true; }
    bool respondsToCommitEditingStyle() const override { return true; }
    void tableView_commitEditingStyle_forRowAtIndexPath(UITableView& table, UITableViewCellEditingStyle style,
        const NSIndexPath& path) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;
    void tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;

private:
    void build();
    std::shared_ptr<JVTimerModel> timerAt(const NSIndexPath& path) const;
    std::string modeTextOf(const JVTimerModel& timer) const;

    bool m_built { false };
    std::weak_ptr<JXDeviceTimerListViewDelegate> m_delegate;
    std::weak_ptr<JXDeviceTimerListViewDataSource> m_dataSource;
    std::weak_ptr<JXTimerListDelagate> m_listDelegate;
    std::shared_ptr<UITableView> m_tableView;
    std::shared_ptr<UIView> m_tableHeaderView;
    std::shared_ptr<JVEmptyView> m_emptyView;
    std::shared_ptr<UIButton> m_addTimerButton;
};

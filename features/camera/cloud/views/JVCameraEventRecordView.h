#pragma once
// JVCameraEventRecordView: the cloud page's list of the selected day's
// events, one JVCameraMoveDetectCell per event, or the "no events" text.
// It holds no events: its data source counts and fills the rows, its
// delegate hears the taps.
//
//   list->setDataSource(page);
//   list->reloadData(presenter->eventCount() == 0);
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>

#include "features/camera/cloud/views/JVCameraMoveDetectCell.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UITableView.h"

class JVCameraEventRecordView;

class JVCameraEventRecordViewDataSouce {
public:
    virtual ~JVCameraEventRecordViewDataSouce() = default;
    virtual std::int64_t numberOfEventRecordInRecordView(JVCameraEventRecordView& view) = 0;
    virtual void eventRecordView_presentCell_atIndexPath(JVCameraEventRecordView& view, JVCameraMoveDetectCell& cell,
        const NSIndexPath& indexPath) = 0;
};

class JVCameraEventRecordViewDelegate {
public:
    virtual ~JVCameraEventRecordViewDelegate() = default;
    virtual void eventRecordView_didSelectedEventRecordAtIndexPath(JVCameraEventRecordView&, const NSIndexPath&) { }
    virtual void eventRecordViewDidSelectedCheckMore(JVCameraEventRecordView&) { }
};

class JVCameraEventRecordView : public UIView, public UITableViewDataSource, public UITableViewDelegate {
    JV_CLASS(JVCameraEventRecordView, UIView)
public:
    static constexpr const char* kCellIdentifier = "eventRecordCell";
    explicit JVCameraEventRecordView(const CGRect& frame = {});

    void setDataSource(std::weak_ptr<JVCameraEventRecordViewDataSouce> source) { m_source = std::move(source); }
    void setDelegate(std::weak_ptr<JVCameraEventRecordViewDelegate> delegate) { m_delegate = std::move(delegate); }
    // YES: no events, the text shows and the rows are left alone.
    void reloadData(bool empty);
    void hideMoreBar(bool hide);
    // The "more" bar's tap, for the delegate.
    void checkMoreAction();
    void selectEventAtIndex(std::int64_t index);
    void deselectEvent();

    std::shared_ptr<UITableView> tableView();
    std::shared_ptr<UILabel> emptyTextLabel();
    std::shared_ptr<UIView> checkMoreView();

    void layoutSubviews() override;
    long tableView_numberOfRowsInSection(UITableView& table, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& ip) override;
    void tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& ip) override;

private:
    std::weak_ptr<JVCameraEventRecordViewDataSouce> m_source;
    std::weak_ptr<JVCameraEventRecordViewDelegate> m_delegate;
    std::shared_ptr<UITableView> m_table;
    std::shared_ptr<UILabel> m_empty;
    std::shared_ptr<UIView> m_more;
};

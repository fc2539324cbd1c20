#pragma once
// JVCameraRecordListView: a day's SD card recordings, one row each, over
// an empty-day picture that shows instead when there are none. A tap on a
// row reports its record once; the same row again reports nothing until
// new records arrive.
//
//   list->setDelegate(page);
//   list->setDataSource(JVCameraRecordModel::listFromSlices(slices));
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <vector>

#include "features/camera/classic/JVCameraEmptyDataView.h"
#include "features/camera/classic/JVCameraRecordModel.h"
#include "platform/uikit/lists/UITableView.h"

class JVCameraRecordListView;

class JVCameraRecordListViewDelegate {
public:
    virtual ~JVCameraRecordListViewDelegate() = default;
    virtual void cameraRecordListView_didSelectedRecord(JVCameraRecordListView&, const JVCameraRecordModel&) { }
};

class JVCameraRecordListView : public UIView, public UITableViewDataSource, public UITableViewDelegate {
    JV_CLASS(JVCameraRecordListView, UIView)
public:
    explicit JVCameraRecordListView(const CGRect& frame = {});

    void setDelegate(std::weak_ptr<JVCameraRecordListViewDelegate> delegate) { m_delegate = std::move(delegate); }
    void setDataSource(std::vector<JVCameraRecordModel> records);
    const std::vector<JVCameraRecordModel>& dataSource() const { return m_records; }
    const std::optional<NSIndexPath>& selectedIndexPath() const { return m_selected; }
    const std::shared_ptr<UITableView>& tableView();
    const std::shared_ptr<JVCameraEmptyDataView>& emptyDataView() const { return m_empty; }

    long tableView_numberOfRowsInSection(UITableView&, long) override { return long(m_records.size()); }
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView&, const NSIndexPath&) override;
    void tableView_didSelectRowAtIndexPath(UITableView&, const NSIndexPath&) override;
    void layoutSubviews() override;

private:
    std::vector<JVCameraRecordModel> m_records;
    std::optional<NSIndexPath> m_selected;
    std::shared_ptr<UITableView> m_table;
    std::shared_ptr<JVCameraEmptyDataView> m_empty;
    std::weak_ptr<JVCameraRecordListViewDelegate> m_delegate;
};

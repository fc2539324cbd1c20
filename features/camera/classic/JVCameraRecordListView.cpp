#include "features/camera/classic/JVCameraRecordListView.h"

#include "features/camera/classic/JVCameraRecordCell.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"

JV_REGISTER_CLASS(JVCameraRecordListView);

JVCameraRecordListView::JVCameraRecordListView(const CGRect& frame)
{
    setFrame(frame);
    m_empty = std::make_shared<JVCameraEmptyDataView>();
    m_empty->setFrame({ 0, 0, frame.size.width, frame.size.height });
    m_empty->imageView()->setImage(jv_ipc_panel_imageNamed("jv_camera_record_empty"));
    m_empty->textLabel()->setText(jv_localized("ipc_playback_no_records_today"));
    addSubview(m_empty);
}

const std::shared_ptr<UITableView>& JVCameraRecordListView::tableView()
{
    // Made on first use: the table holds this view weakly as its source.
    if (!m_table) {
        CGRect b = bounds();
        m_table = std::make_shared<UITableView>(CGRect { 0, 0, b.size.width, b.size.height }, UITableViewStyle::Plain);
        m_table->registerClass<JVCameraRecordCell>(JVCameraRecordCell::kReuseIdentifier);
        m_table->setRowHeight(JVCameraRecordCell::kRowHeight);
        m_table->setEstimatedRowHeight(JVCameraRecordCell::kRowHeight);
        m_table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
        m_table->setBackgroundColor(UIColor::clearColor());
        auto self = sharedFromThis<JVCameraRecordListView>();
        m_table->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
        m_table->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
        addSubview(m_table);
    }
    return m_table;
}

void JVCameraRecordListView::setDataSource(std::vector<JVCameraRecordModel> records)
{
    m_records = std::move(records);
    m_selected.reset();
    bool empty = m_records.empty();
    tableView()->setHidden(empty);
    m_empty->setHidden(!empty);
    if (!empty)
        m_table->reloadData();
}

std::shared_ptr<UITableViewCell> JVCameraRecordListView::tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& ip)
{
    auto cell = std::dynamic_pointer_cast<JVCameraRecordCell>(
        table.dequeueReusableCellWithIdentifier_forIndexPath(JVCameraRecordCell::kReuseIdentifier, ip));
    if (cell && ip.row() >= 0 && size_t(ip.row()) < m_records.size())
        cell->config(m_records[size_t(ip.row())]);
    return cell;
}

void JVCameraRecordListView::tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& ip)
{
    if (m_selected && *m_selected == ip)
        return;
    if (ip.row() < 0 || size_t(ip.row()) >= m_records.size())
        return;
    if (m_selected)
        table.deselectRowAtIndexPath_animated(*m_selected, true);
    m_selected = ip;
    if (auto delegate = m_delegate.lock())
        delegate->cameraRecordListView_didSelectedRecord(*this, m_records[size_t(ip.row())]);
}

void JVCameraRecordListView::layoutSubviews()
{
    UIView::layoutSubviews();
    CGRect b = bounds();
    m_empty->setFrame({ 0, 0, b.size.width, b.size.height });
    if (m_table)
        m_table->setFrame({ 0, 0, b.size.width, b.size.height });
}

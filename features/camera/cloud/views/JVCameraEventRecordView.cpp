#include "features/camera/cloud/views/JVCameraEventRecordView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCameraEventRecordView);

namespace {
constexpr double kMoreBarHeight = 30;
constexpr double kBottomInset = 86;
// The one section's header keeps the first row clear of the time bar.
constexpr double kSectionHeaderHeight = 40;
constexpr double kSectionFooterHeight = 0.01;
} // namespace

JVCameraEventRecordView::JVCameraEventRecordView(const CGRect& frame)
    : UIView(frame)
{
}

std::shared_ptr<UITableView> JVCameraEventRecordView::tableView()
{
    if (!m_table) {
        m_table = std::make_shared<UITableView>(bounds(), UITableViewStyle::Plain);
        m_table->setBackgroundColor(UIColor::clearColor());
        m_table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
        m_table->setRowHeight(JVCameraMoveDetectCell::kRowHeight);
        m_table->setSectionHeaderHeight(kSectionHeaderHeight);
        m_table->setSectionFooterHeight(kSectionFooterHeight);
        m_table->setContentInset({ kMoreBarHeight, 0, kBottomInset, 0 });
        m_table->setHidden(true);
        m_table->registerClass<JVCameraMoveDetectCell>(kCellIdentifier);
        m_table->setDataSource(sharedFromThis<JVCameraEventRecordView>());
        m_table->setDelegate(sharedFromThis<JVCameraEventRecordView>());
        addSubview(m_table);
    }
    return m_table;
}

std::shared_ptr<UILabel> JVCameraEventRecordView::emptyTextLabel()
{
    if (!m_empty) {
        m_empty = std::make_shared<UILabel>();
        m_empty->setText(jv_localized("ipc_motion_detected_no_data"));
        m_empty->setFont(UIFont::systemFontOfSize(14));
        m_empty->setTextColor(JV_HexColor(0x99A0B4));
        addSubview(m_empty);
    }
    return m_empty;
}

std::shared_ptr<UIView> JVCameraEventRecordView::checkMoreView()
{
    if (!m_more) {
        m_more = std::make_shared<UIView>();
        m_more->setBackgroundColor(JV_HexColor(0x2F333F));
        auto arrow = std::make_shared<UIImageView>(jv_ipc_panel_imageNamed("jv_camera_event_more"));
        arrow->setTag(1);
        m_more->addSubview(arrow);
        auto button = std::make_shared<UIButton>();
        button->setTag(2);
        button->addTarget([this](UIControl&) { checkMoreAction(); }, UIControlEventTouchUpInside);
        m_more->addSubview(button);
        addSubview(m_more);
    }
    return m_more;
}

void JVCameraEventRecordView::reloadData(bool empty)
{
    tableView()->setHidden(empty);
    emptyTextLabel()->setHidden(!empty);
    if (!empty)
        tableView()->reloadData();
    setNeedsLayout();
}

void JVCameraEventRecordView::hideMoreBar(bool hide)
{
    checkMoreView()->setHidden(hide);
    tableView()->setContentInset({ hide ? 0 : kMoreBarHeight, 0, kBottomInset, 0 });
}

void JVCameraEventRecordView::selectEventAtIndex(std::int64_t index)
{
    auto path = NSIndexPath::indexPathForRow_inSection(long(index), 0);
    tableView()->selectRowAtIndexPath_animated_scrollPosition(path, true, UITableViewScrollPosition::Top);
}

void JVCameraEventRecordView::deselectEvent()
{
    if (auto selected = tableView()->indexPathForSelectedRow())
        tableView()->deselectRowAtIndexPath_animated(*selected, true);
}

void JVCameraEventRecordView::layoutSubviews()
{
    UIView::layoutSubviews();
    CGRect b = bounds();
    tableView()->setFrame(b);
    auto more = checkMoreView();
    more->setFrame({ 0, 0, b.size.width, kMoreBarHeight });
    for (const auto& part : more->subviews()) {
        if (part->tag() == 1) {
            CGSize s = part->sizeThatFits({ 20, 20 });
            part->setFrame({ b.size.width - 10 - s.width, (kMoreBarHeight - s.height) / 2, s.width, s.height });
        } else {
            part->setFrame(more->bounds());
        }
    }
    auto empty = emptyTextLabel();
    CGSize text = empty->sizeThatFits(b.size);
    empty->setFrame({ (b.size.width - text.width) / 2, (b.size.height - text.height) / 2, text.width, text.height });
}

long JVCameraEventRecordView::tableView_numberOfRowsInSection(UITableView&, long)
{
    auto source = m_source.lock();
    return source ? long(source->numberOfEventRecordInRecordView(*this)) : 0;
}

std::shared_ptr<UITableViewCell> JVCameraEventRecordView::tableView_cellForRowAtIndexPath(UITableView& table,
    const NSIndexPath& ip)
{
    auto cell = std::dynamic_pointer_cast<JVCameraMoveDetectCell>(
        table.dequeueReusableCellWithIdentifier_forIndexPath(kCellIdentifier, ip));
    if (!cell)
        cell = std::make_shared<JVCameraMoveDetectCell>(UITableViewCellStyle::Default, kCellIdentifier);
    if (auto source = m_source.lock())
        source->eventRecordView_presentCell_atIndexPath(*this, *cell, ip);
    return cell;
}

void JVCameraEventRecordView::tableView_didSelectRowAtIndexPath(UITableView&, const NSIndexPath& ip)
{
    if (auto d = m_delegate.lock())
        d->eventRecordView_didSelectedEventRecordAtIndexPath(*this, ip);
}

void JVCameraEventRecordView::checkMoreAction()
{
    if (auto d = m_delegate.lock())
        d->eventRecordViewDidSelectedCheckMore(*this);
}

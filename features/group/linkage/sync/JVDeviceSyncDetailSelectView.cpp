/*
 * Shows a short list of points beside a button and reports the chosen one. The open state is not a
 * flag: the menu is open while its content view has a height above zero, and opening and closing
 * change that height. The last show point identifies the button that opened the menu, which is how
 * a second tap on it is recognised. Hit testing takes part as well, closing the menu on an outside
 * touch and letting that touch through.
 */
#include "features/group/linkage/sync/JVDeviceSyncDetailSelectView.h"

#include <algorithm>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVDeviceSyncDetailSelectCell);
JV_REGISTER_CLASS(JVDeviceSyncDetailSelectView);

namespace {
constexpr double kAnimation = 0.25;
constexpr double kNotchBottom = 34;
} // namespace

JVDeviceSyncDetailSelectCell::JVDeviceSyncDetailSelectCell()
    : UITableViewCell(UITableViewCellStyle::Default, kIdentifier)
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_name = std::make_shared<UILabel>();
    m_name->setTextAlignment(NSTextAlignment::Center);
    m_name->setTextColor(JV_HexColor(0x495054));
    m_name->setFont(UIFont::systemFontOfSize(13));
    contentView()->addSubview(m_name);
    m_line = std::make_shared<UIView>();
    m_line->setBackgroundColor(UIColor::colorWithWhite(0, 0.2));
    contentView()->addSubview(m_line);
}

void JVDeviceSyncDetailSelectCell::setEntry(const std::string& name, bool last)
{
    // A long point name takes a smaller type before it would be cut short.
    const double room = JVDeviceSyncDetailSelectView::kWidth - 8;
    // Sizes run from 13 down to 9, starting afresh for each entry, so a reused cell does not keep
    // a smaller type. A name too wide at 9 stays at 9.
    for (double size = 13; size >= 9; --size) {
        m_name->setFont(UIFont::systemFontOfSize(size));
        m_name->setText(name);
        if (m_name->sizeThatFits({ 1e6, JVDeviceSyncDetailSelectView::kRowHeight }).width <= room)
            break;
    }
    m_line->setHidden(last);
    setNeedsLayout();
}

void JVDeviceSyncDetailSelectCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    m_name->setFrame({ 4, 0, std::max(0.0, b.size.width - 8), b.size.height });
    m_line->setFrame({ 10, b.size.height - 0.5, std::max(0.0, b.size.width - 20), 0.5 });
}

JVDeviceSyncDetailSelectView::JVDeviceSyncDetailSelectView()
    : m_contentView(std::make_shared<UIView>())
    , m_table(std::make_shared<UITableView>(CGRect {}, UITableViewStyle::Plain))
{
    setBackgroundColor(UIColor::clearColor());
    m_contentView->setBackgroundColor(UIColor::clearColor());
    m_contentView->layer()->setShadowColor(UIColor::colorWithWhite(0, 0.1));
    m_contentView->layer()->setShadowOpacity(1);
    m_contentView->layer()->setShadowRadius(12);
    m_contentView->layer()->setShadowOffset({ 0, 4 });
    m_contentView->setAccessibilityIdentifier("sync_menu");
    m_table->setBackgroundColor(UIColor::whiteColor());
    m_table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_table->setBounces(false);
    m_table->setTableFooterView(std::make_shared<UIView>());
    m_table->layer()->setCornerRadius(8);
    m_table->setClipsToBounds(true);
    m_table->setRowHeight(kRowHeight);
    m_table->registerClass<JVDeviceSyncDetailSelectCell>(JVDeviceSyncDetailSelectCell::kIdentifier);
    m_contentView->addSubview(m_table);
    m_contentView->setClipsToBounds(false);
    addSubview(m_contentView);
}

void JVDeviceSyncDetailSelectView::showSelectDataWithPoint(CGPoint point, long currentRow, bool hasSync,
    std::vector<JarvoSmartSchemaModel> dataSource)
{
    // The same centre means the same button, so this call closes the menu and ignores the other
    // arguments.
    if (point.x == m_showPoint.x && point.y == m_showPoint.y) {
        hideWithAnimated(true);
        return;
    }
    m_showPoint = point;
    m_currentRow = currentRow;
    m_dataSource = std::move(dataSource);
    // The unlink entry goes last and has only its name filled in here, so it is told apart from a
    // point by its contents.
    if (hasSync) {
        JarvoSmartSchemaModel unlink;
        unlink.name = jv_localized("link_cancel");
        m_dataSource.push_back(unlink);
    }
    // The table needs its data source before the reload. It cannot be connected in the
    // constructor, where no shared pointer owns the menu yet.
    connectTable();
    m_table->reloadData();
    if (m_dataSource.empty()) {
        hideWithAnimated(true);
        return;
    }
    m_contentHeight = double(m_dataSource.size()) * 43;
    double limit = bounds().size.height - (JV_IsNotchScreen() ? kNotchBottom : 0);
    // The menu starts 23 points from the button's centre. With a limit of 600 and three entries
    // (129 high), a centre at 300 puts the top at 323. A centre at 500 would end at 652, so the
    // menu goes above, from 348 to 477.
    double top = point.y + 15 + 8 + m_contentHeight > limit ? point.y - 15 - 8 - m_contentHeight : point.y + 23;
    // The content view starts with no height while the table gets its full height at once, so the
    // animation uncovers the rows from the top down.
    m_contentView->setFrame({ point.x - kWidth / 2, top, kWidth, 0 });
    m_table->setFrame({ 0, 0, kWidth, m_contentHeight });
    std::weak_ptr<UIView> weak = m_contentView;
    const double height = m_contentHeight;
    UIView::animateWithDuration_animations(kAnimation, [weak, height] {
        if (auto content = weak.lock()) {
            CGRect f = content->frame();
            content->setFrame({ f.origin.x, f.origin.y, f.size.width, height });
        }
    });
    // Clipping hides the part of the table beyond the content view's height; without it the rows
    // would show even when the menu is closed.
    m_contentView->setClipsToBounds(true);
}

void JVDeviceSyncDetailSelectView::hideWithAnimated(bool animated)
{
    CGRect f = m_contentView->frame();
    // m_showPoint is kept on this path. When the touch that closed the menu lands on its own
    // button, showSelectDataWithPoint still sees the same point and does not open it again.
    if (!animated) {
        m_contentView->setFrame({ f.origin.x, f.origin.y, f.size.width, 0 });
        return;
    }
    std::weak_ptr<JVDeviceSyncDetailSelectView> weak = weakFromThis<JVDeviceSyncDetailSelectView>();
    UIView::animateWithDuration_animations_completion(kAnimation, [weak, f] {
        if (auto self = weak.lock())
            self->m_contentView->setFrame({ f.origin.x, f.origin.y, f.size.width, 0 });
    }, [weak](bool) {
        // Clearing the point once the menu has closed lets the same button open it again.
        if (auto self = weak.lock())
            self->m_showPoint = {};
    });
}

void JVDeviceSyncDetailSelectView::connectTable()
{
    // The menu answers its own table once it is shared.
    if (m_table->dataSource())
        return;
    auto self = sharedFromThis<JVDeviceSyncDetailSelectView>();
    m_table->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
    m_table->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
}

std::shared_ptr<UITableViewCell> JVDeviceSyncDetailSelectView::tableView_cellForRowAtIndexPath(UITableView& table,
    const NSIndexPath& path)
{
    auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath(JVDeviceSyncDetailSelectCell::kIdentifier, path);
    auto row = std::dynamic_pointer_cast<JVDeviceSyncDetailSelectCell>(cell);
    const std::size_t i = std::size_t(path.row());
    if (row && i < m_dataSource.size()) {
        const auto& entry = m_dataSource[i];
        row->setEntry(entry.name.empty() ? entry.code : entry.name, i + 1 == m_dataSource.size());
        row->setAccessibilityIdentifier("sync_menu_" + std::to_string(i));
    }
    return cell;
}

void JVDeviceSyncDetailSelectView::tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& path)
{
    const std::size_t i = std::size_t(path.row());
    if (i < m_dataSource.size()) {
        // A copy, because the delegate may show the menu again and replace m_dataSource while it
        // still uses the entry.
        auto entry = m_dataSource[i];
        if (auto d = m_delegate.lock())
            d->detailSelectView_didSelectedAtModel(*this, entry);
    }
    table.deselectRowAtIndexPath_animated(path, true);
    // The menu closes after the delegate has been told, and also when the delegate is gone.
    hideWithAnimated(true);
}

std::shared_ptr<UIView> JVDeviceSyncDetailSelectView::hitTest(CGPoint point, const UIEvent* event)
{
    if (isHidden() || !isUserInteractionEnabled())
        return nullptr;
    CGPoint inContent = convertPoint_toView(point, m_contentView.get());
    CGRect b = m_contentView->bounds();
    // The open test is needed as well as the bounds: a closed menu has height 0, and a point at
    // exactly y 0 would still count as inside.
    if (!isOpen() || inContent.x < 0 || inContent.y < 0 || inContent.x > b.size.width || inContent.y > b.size.height) {
        // A touch elsewhere closes the menu and reaches what lies below.
        if (isOpen())
            hideWithAnimated(false);
        // Returning null makes this view transparent to the touch, so the cards below stay usable
        // while the menu is closed.
        return nullptr;
    }
    return UIView::hitTest(point, event);
}

/*
 * Loads one device's sync group and shows it as a two-row table whose first row holds a working
 * switch. The table has no rows until the answer fills m_info; the reload that follows builds the
 * cells from it. A flip travels from the switch through the cell's block to the page, which
 * updates m_info first and then calls the service. A refusal undoes the flip in both m_info and
 * the cell, unless a newer flip has been made since.
 */
#include "features/group/linkage/status/JVDeviceSyncControlController.h"

#include <algorithm>

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVSyncControlItemCell);
JV_REGISTER_CLASS(JVDeviceSyncControlController);

JVSyncControlItemCell::JVSyncControlItemCell()
    : UITableViewCell(UITableViewCellStyle::Default, kIdentifier)
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_switch = std::make_shared<UISwitch>();
    m_switch->setHidden(true);
    m_switch->setAccessibilityIdentifier("sync_control_enable");
    m_tips = std::make_shared<UILabel>();
    m_tips->setFont(UIFont::systemFontOfSize(16));
    m_tips->setTextColor(UIColor::colorWithHex(0x22242C));
    m_arrow = std::make_shared<UIImageView>();
    m_arrow->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_arrow->setImage(UIImage::imageNamed("cell_view_arrow"));
    m_arrow->setHidden(true);
    for (const auto& v : { std::static_pointer_cast<UIView>(m_switch), std::static_pointer_cast<UIView>(m_tips),
             std::static_pointer_cast<UIView>(m_arrow) })
        contentView()->addSubview(v);
}

// Copies the public fields into the views. Setting type, title or enableSync shows nothing by
// itself, so call this after changing them.
void JVSyncControlItemCell::reloadData()
{
    m_switch->setOn(enableSync);
    m_tips->setText(title);
    // Type 0 shows the switch and type 1 the arrow; another value would show both on top of each
    // other.
    m_switch->setHidden(type == 1);
    m_arrow->setHidden(type == 0);
    std::weak_ptr<JVSyncControlItemCell> weak = sharedFromThis<JVSyncControlItemCell>();
    // A cell is reloaded many times, on reuse and after a refusal. Without this, targets would
    // pile up and one flip would call the block several times.
    m_switch->removeAllTargets();
    m_switch->addTarget(
        [weak](UIControl&) {
            // The cell owns the switch and the switch owns this target, so a strong capture would
            // keep the cell alive for good. The block is looked up at the time of the flip, not
            // when the target is added.
            auto self = weak.lock();
            if (self && self->block)
                self->block(self->m_switch->isOn(), *self);
        },
        UIControlEventValueChanged);
    setNeedsLayout();
}

void JVSyncControlItemCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const double w = contentView()->bounds().size.width, h = contentView()->bounds().size.height;
    // In a row 375 wide the title gets 375 - 16 - 66 = 293 points, which leaves the right end to
    // the switch or the arrow.
    m_tips->setFrame(CGRect::make(16, 0, std::max(0.0, w - 16 - 66), h));
    // The switch must have its own size before its frame is worked out from that size.
    m_switch->sizeToFit();
    auto size = m_switch->frame().size;
    m_switch->setFrame(CGRect::make(w - 16 - size.width, (h - size.height) / 2, size.width, size.height));
    m_arrow->setFrame(CGRect::make(w - 16 - 16, (h - 16) / 2, 16, 16));
}

void JVDeviceSyncControlController::viewDidLoad()
{
    JXBaseTableViewController::viewDidLoad();
    setJv_topBarCenterItem(*this, JVNavigationBarItem::itemWithTitle(jv_localized("jv_sync_control_item")));
    auto table = tableView();
    const double top = JV_NaviBarHeight();
    table->setFrame(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top));
    table->registerClass<JVSyncControlItemCell>(JVSyncControlItemCell::kIdentifier);
    view()->addSubview(table);
    JVProgressHUD::showLightLoadingMessage("", view());
    std::weak_ptr<JVDeviceSyncControlController> weak = sharedFromThis<JVDeviceSyncControlController>();
    JVDeviceSyncControlService::getSyncControlInfo(m_devId,
        [weak](const JVDeviceSyncControlInfoModel& info) {
            auto self = weak.lock();
            if (!self)
                return;
            JVProgressHUD::hideAllHUDFor(self->view());
            // m_info has to be set before the reload, because the row count is 0 while it is empty
            // and 2 afterwards.
            self->m_info = info;
            self->tableView()->reloadData();
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock())
                JVProgressHUD::hideAllHUDFor(self->view());
            JXProgressUtils::showError(error);
        });
}

std::shared_ptr<UITableViewCell> JVDeviceSyncControlController::tableView_cellForRowAtIndexPath(UITableView& table,
    const NSIndexPath& path)
{
    auto cell = std::dynamic_pointer_cast<JVSyncControlItemCell>(
        table.dequeueReusableCellWithIdentifier_forIndexPath(JVSyncControlItemCell::kIdentifier, path));
    if (!cell || !m_info)
        return cell;
    if (path.row() == 0) {
        cell->type = 0;
        cell->enableSync = m_info->enable;
        cell->title = jv_localized("jv_sync_control_enable");
        const std::string& idText = m_info->multiControlId;
        // Up to 18 digits are accepted, which fit in 64 bits, so stoll cannot throw here. An empty
        // id, "12a" or "-5" gives 0.
        std::int64_t groupId = !idText.empty() && idText.find_first_not_of("0123456789") == std::string::npos && idText.size() < 19
            ? std::stoll(idText)
            : 0;
        std::weak_ptr<JVDeviceSyncControlController> weak = weakFromThis<JVDeviceSyncControlController>();
        cell->block = [weak, groupId](bool on, JVSyncControlItemCell& c) {
            auto self = weak.lock();
            if (!self || !self->m_info)
                return;
            // The page's record follows the switch, so a reload shows what was asked.
            self->m_info->enable = on;
            // Flips are numbered from 1. If flip 2 is made before flip 1 is refused, that refusal
            // finds m_flips at 2 and returns without a message.
            std::uint64_t flip = ++self->m_flips;
            std::weak_ptr<JVSyncControlItemCell> weakCell = c.sharedFromThis<JVSyncControlItemCell>();
            JVDeviceSyncControlService::enableSyncControl(groupId, on, nullptr, [weak, weakCell, on, flip](const NSError& error) {
                auto self = weak.lock();
                // A later flip decides; an earlier one's late refusal leaves it.
                if (self && self->m_flips != flip)
                    return;
                JXProgressUtils::showError(error);
                // Back to the state before this call's flip.
                if (self && self->m_info)
                    self->m_info->enable = !on;
                // The cell keeps its own copy of the state, so changing m_info alone would leave
                // the switch where the user put it.
                if (auto cell = weakCell.lock()) {
                    cell->enableSync = !on;
                    cell->reloadData();
                }
            });
        };
    } else {
        // A reused cell may have served the switch row, so type, title and block are all set again
        // here.
        cell->type = 1;
        cell->title = jv_localized("jv_sync_control_devices");
        cell->block = nullptr;
    }
    cell->reloadData();
    return cell;
}

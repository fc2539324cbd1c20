/*
 * Lets the user pick a chime from a table in a pop-up that slides up from below, then writes the
 * choice to the camera. A tap on a row moves the choice and brings up the Done button; Done sends
 * the row and m_second through the bell service and closes the pop-up. The device, its DP manager
 * and the writer are each made on first need from the one before. m_currentRow counts from 1,
 * table rows from 0. show() needs the view to be owned by a shared_ptr.
 */
#include "features/camera/classic/JVSelectBellTypeView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIBlurEffect.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UILabelJVHelpers.h"


namespace {
constexpr double kDoneHeight = 48, kDoneBottomInset = 40;
}

JVSelectBellTypeView::JVSelectBellTypeView(const CGRect& frame)
    : UIVisualEffectView(UIBlurEffect::effectWithStyle(UIBlurEffectStyle::ExtraLight))
{
    // Comes before buildHeader(), which takes its measures from frame().
    setFrame(frame);
    double w = frame.size.width, h = frame.size.height;
    m_table = std::make_shared<UITableView>(CGRect { 0, 0, w, h }, UITableViewStyle::Plain);
    m_table->setBackgroundColor(UIColor::clearColor());
    m_table->setShowsVerticalScrollIndicator(false);
    m_table->setShowsHorizontalScrollIndicator(false);
    m_table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_table->setContentInset(UIEdgeInsets {});
    m_table->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior::Never);
    m_table->registerClass<JVSelectBellTypeViewCell>(kCellIdentifier);
    buildHeader();
    contentView()->addSubview(m_table);
    m_dataSource = JVCameraBellService::getBellList();
    m_done = std::make_shared<UIButton>();
    m_done->setTitle(jv_localized("done"), UIControlStateNormal);
    m_done->titleLabel()->setFont(UIFont::boldSystemFontOfSize(17));
    for (auto state : { UIControlStateNormal, UIControlStateHighlighted, UIControlStateSelected })
        m_done->setTitleColor(UIColor::whiteColor(), state);
    m_done->setBackgroundColor(JV_HexColor(0x1585FB));
    m_done->layer()->setCornerRadius(2);
    m_done->setAccessibilityIdentifier("jarvo_ipc_chime_done");
    // Starts right below the view's lower edge, 24 in from each side: a view 375 wide gives a
    // button 327 wide. The first pick slides it up.
    m_done->setFrame({ 24, h, w - 48, kDoneHeight });
    m_done->setHidden(true);
    m_done->addTarget([this](UIControl&) { doAction(); }, UIControlEventTouchUpInside);
    contentView()->addSubview(m_done);
    // Waits just below the screen until shown.
    moveTop(h);
    setHidden(false);
}

void JVSelectBellTypeView::buildHeader()
{
    double w = frame().size.width;
    // The title starts a seventh of the way down the height left between the bars. From there the
    // subtitle begins at top + 44 and ends at top + 84, which makes the header top + 89 high.
    double top = (frame().size.height - JV_NaviBarHeight() - JV_TabBarHeight()) / 7;
    m_title = jv_labelWithText_font_textColor_frame(jv_localized("ipc_panel_setting_chime"), UIFont::boldSystemFontOfSize(30), JV_HexColor(0x030303),
        CGRect { 25, top, w - 50, 40 });
    m_subTitle = jv_labelWithText_font_textColor_frame(jv_localized("ipc_panel_setting_chime_tips"), UIFont::systemFontOfSize(16),
        JV_HexColor(0x495054), CGRect { 25, m_title->frame().maxY() + 4, w - 50, 40 });
    m_subTitle->setNumberOfLines(2);
    auto header = std::make_shared<UIView>(CGRect { 0, 0, w, m_subTitle->frame().maxY() + 5 });
    header->addSubview(m_title);
    header->addSubview(m_subTitle);
    m_table->setTableHeaderView(header);
}

void JVSelectBellTypeView::setDpManager(std::shared_ptr<JarvoSmartCameraDPManager> dp)
{
    m_dpManager = std::move(dp);
    // Renewed together with the manager; otherwise writer() would go on returning the one made
    // from the previous manager.
    m_writer = JVCameraDPWriterOf(m_dpManager);
}

const std::shared_ptr<JarvoSmartDevice>& JVSelectBellTypeView::device()
{
    // A lookup that finds nothing is repeated on the next call, since only a device that was found
    // is kept.
    if (!m_device && !m_devId.empty())
        m_device = JarvoSmartDevice::deviceWithDeviceId(m_devId);
    return m_device;
}

const std::shared_ptr<JarvoSmartCameraDPManager>& JVSelectBellTypeView::dpManager()
{
    // A manager given through setDpManager() takes precedence; one is built from the device only
    // when none is set.
    if (!m_dpManager && device())
        m_dpManager = JarvoSmartCameraDPManager::initWithDevice(device());
    return m_dpManager;
}

const std::shared_ptr<JVCameraDPWriting>& JVSelectBellTypeView::writer()
{
    if (!m_writer && dpManager())
        m_writer = JVCameraDPWriterOf(dpManager());
    return m_writer;
}

double JVSelectBellTypeView::rowHeight(std::size_t row) const
{
    // Only the second row can open, and m_isExpand is set only when that row is picked on a device
    // with the matching data point.
    return row == 1 && m_isExpand ? JVSelectBellTypeViewCell::kOpenRowHeight : JVSelectBellTypeViewCell::kRowHeight;
}

void JVSelectBellTypeView::moveTop(double top)
{
    CGRect f = frame();
    f.origin.y = top;
    setFrame(f);
}

void JVSelectBellTypeView::show()
{
    if (!m_attached) {
        // The table holds its source weakly, so only once the host owns the pop-up.
        m_attached = true;
        // shared_from_this() does not work inside a constructor, a second reason to do this here.
        auto self = std::static_pointer_cast<JVSelectBellTypeView>(shared_from_this());
        m_table->setDataSource(self);
        m_table->setDelegate(self);
    }
    m_table->reloadData();
    setHidden(false);
    m_shown = true;
    // Makes Done work again for a pop-up that was closed and is now shown once more.
    m_doneTaken = false;
    UIView::animateWithDuration_animations(kSlideSeconds, [this] { moveTop(0); });
}

void JVSelectBellTypeView::removeView()
{
    // Cleared before the slide starts: the completion reads it to tell a finished close from a
    // pop-up reopened during the animation.
    m_shown = false;
    std::weak_ptr<JVSelectBellTypeView> weak = std::static_pointer_cast<JVSelectBellTypeView>(shared_from_this());
    double down = JV_ScreenHeight() - JV_NaviBarHeight() - JV_TabBarHeight();
    // The completion runs after the slide, when the owner may have let go of the view, so it holds
    // the view weakly.
    UIView::animateWithDuration_animations_completion(kSlideSeconds, [this, down] { moveTop(down); }, [weak](bool) {
        auto self = weak.lock();
        // Shown again meanwhile: it stays.
        if (!self || self->m_shown)
            return;
        self->setHidden(true);
        self->removeFromSuperview();
    });
}

std::shared_ptr<JVSelectBellTypeViewCell> JVSelectBellTypeView::cellAt(std::size_t row)
{
    // Lays the table out first, so that cells of freshly loaded rows exist. A row scrolled out of
    // sight still gives null.
    m_table->layoutIfNeeded();
    return std::dynamic_pointer_cast<JVSelectBellTypeViewCell>(m_table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(long(row), 0)));
}

std::shared_ptr<UITableViewCell> JVSelectBellTypeView::tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<JVSelectBellTypeViewCell>(table.dequeueReusableCellWithIdentifier_forIndexPath(kCellIdentifier, indexPath));
    if (!cell)
        return std::make_shared<UITableViewCell>();
    auto self = std::static_pointer_cast<JVSelectBellTypeView>(shared_from_this());
    cell->setDelegate(self);
    cell->setDataSource(self);
    std::size_t row = std::size_t(indexPath.row());
    // Row 0 matches a m_currentRow of 1. A value outside 1 to the list's size marks no row.
    bool chosen = std::int64_t(row + 1) == m_currentRow;
    // Reads the list without a bounds check, so the row must be below m_dataSource.size().
    cell->setTitle_isExpand_isSelect_isLast(m_dataSource[row], chosen && m_isExpand, chosen, row + 1 == m_dataSource.size());
    return cell;
}

void JVSelectBellTypeView::tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    table.deselectRowAtIndexPath_animated(indexPath, false);
    std::size_t row = std::size_t(indexPath.row());
    // A tap on the row already chosen changes nothing and does not bring up Done.
    if (row >= m_dataSource.size() || std::int64_t(row + 1) == m_currentRow)
        return;
    if (m_done->isHidden()) {
        m_done->setHidden(false);
        double bottom = frame().size.height - kDoneBottomInset;
        UIView::animateWithDuration_animations(kSlideSeconds, [this, bottom] {
            CGRect f = m_done->frame();
            // In a view 667 high the button's lower edge comes to 627 and its top to 579.
            f.origin.y = bottom - f.size.height;
            m_done->setFrame(f);
        });
    }
    // Only the tapped row is reloaded below, so the visible cells are reset here. Cells out of
    // sight get their marks from m_currentRow when they are next asked for.
    for (const auto& visible : table.visibleCells())
        if (auto cell = std::dynamic_pointer_cast<JVSelectBellTypeCellBase>(visible))
            cell->reset();
    m_currentRow = std::int64_t(row + 1);
    m_isExpand = row == 1 && writer() && writer()->supportsDP(JarvoSmartCameraBellTimeDPName);
    // Comes after both fields are set, because the reload builds the cell from m_currentRow and
    // m_isExpand.
    table.reloadRowsAtIndexPaths_withRowAnimation({ indexPath }, UITableViewRowAnimation::None);
}

void JVSelectBellTypeView::selectRow(std::size_t row)
{
    // Takes the same path as a tap, so a row beyond the list or already chosen is ignored here
    // too.
    tableView_didSelectRowAtIndexPath(*m_table, NSIndexPath::indexPathForRow_inSection(long(row), 0));
}

const std::shared_ptr<JVCameraBellService>& JVSelectBellTypeView::bellService()
{
    if (!m_bellService)
        m_bellService = std::make_shared<JVCameraBellService>();
    return m_bellService;
}

void JVSelectBellTypeView::doAction()
{
    // A second tap while the write runs or a message shows is dropped. The flag need not be
    // cleared on failure, as offline, success and failure all lead to removeView().
    if (m_doneTaken)
        return;
    m_doneTaken = true;
    auto model = device() ? device()->deviceModel() : nullptr;
    std::weak_ptr<JVSelectBellTypeView> weak = std::static_pointer_cast<JVSelectBellTypeView>(shared_from_this());
    // Shows the text for half a second, then closes. It captures only a weak pointer, so a pending
    // message does not keep the pop-up alive.
    auto closeAfter = [weak](const std::string& text) {
        JXProgressUtils::show(text, "", nullptr, 0.5f, [weak] {
            if (auto self = weak.lock())
                self->removeView();
        });
    };
    // Closing without a word would leave the owner thinking the chime was set.
    if (!model || !model->isOnline())
        return closeAfter(jv_localized("title_device_offline"));
    JXProgressUtils::showMessag(jv_localized("loading"), nullptr);
    // The bell number is sent as m_currentRow, counted from 1: the third row goes out as 3.
    bellService()->setBellTime(m_second, m_currentRow, writer(),
        [weak] {
            JXProgressUtils::hideHUDForView(nullptr, true);
            if (auto self = weak.lock())
                self->removeView();
        },
        [closeAfter](const NSError&) {
            // The loading sign goes first, so that it does not cover or outlast the failure text.
            JXProgressUtils::hideHUDForView(nullptr, true);
            closeAfter(jv_localized("fail"));
        });
}

/*
 * Lists options in a table and keeps one of them marked by index. The table owns its options, the
 * index and a helper that serves as data source and delegate; the helper reads rows back from the
 * table and forwards taps to didSelectRow. Cells take their mark from the stored index whenever
 * they are built, so the index must be up to date before a reload. A model is read only in
 * refreshView, so setting one changes nothing on screen by itself.
 */
#include "features/panel/actiondialog/JVSmartActionDialogSelectorTableView.h"

#include <algorithm>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/view/UIAccessibilityElement.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSmartActionDialogSingleTableViewCell);
JV_REGISTER_CLASS(JVSmartActionDialogSelectorTableView);

namespace {
constexpr const char* kSelectImage = "JXViews.bundle/smartActionDialog/jv_smart_action_dialog_select";
// Registration, dequeuing and the cell's constructor share this identifier, so they can't drift
// apart.
const std::string kCellId = "JVSmartActionDialogSingleTableViewCell";
} // namespace

JVSmartActionDialogSingleTableViewCell::JVSmartActionDialogSingleTableViewCell()
    : UITableViewCell(UITableViewCellStyle::Default, kCellId)
{
    setBackgroundColor(UIColor::clearColor());
    setAccessibilityIdentifier("choose_devicedp");
    // A reader takes the row as one item: its title and its ring together.
    jv_setIsAccessibilityElement(*this, true);
    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setTextColor(JV_HexColor(0x22242C));
    m_titleLabel->setFont(UIFont::systemFontOfSize(16));
    m_titleLabel->setNumberOfLines(2);
    m_selectImageView = std::make_shared<UIImageView>();
    m_selectImageView->setImage(UIImage::imageNamed(kSelectImage));
    // Half the side length turns the square image view into a circle, for the image and the border
    // alike.
    m_selectImageView->layer()->setCornerRadius(JV_ScreenAdaptionLength(22) / 2);
    m_selectImageView->setClipsToBounds(true);
    contentView()->addSubview(m_titleLabel);
    contentView()->addSubview(m_selectImageView);
}

// With lengths scaled 1:1 and a row of 375 by 64, the ring sits at x = 375 - 25 - 22 = 328 and y =
// 21, which leaves the title 328 - 15 - 20 = 293. The measured title size is capped to that width
// and to the row height, so long text can't run under the ring.
void JVSmartActionDialogSingleTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const CGRect b = bounds();
    const double ring = JV_ScreenAdaptionLength(22);
    const double ringX = b.size.width - JV_ScreenAdaptionLength(25) - ring;
    m_selectImageView->setFrame(CGRect::make(ringX, (b.size.height - ring) / 2, ring, ring));
    const double left = JV_ScreenAdaptionLength(20);
    const double maxW = std::max(0.0, ringX - JV_ScreenAdaptionLength(15) - left);
    CGSize fit = m_titleLabel->sizeThatFits({ maxW, b.size.height });
    fit.width = std::min(fit.width, maxW);
    fit.height = std::min(fit.height, b.size.height);
    m_titleLabel->setFrame(CGRect::make(left, (b.size.height - fit.height) / 2, fit.width, fit.height));
}

void JVSmartActionDialogSingleTableViewCell::setTitle(const std::string& title)
{
    m_titleLabel->setText(title);
    // The title's frame is computed from its text, so new text needs a new layout.
    setNeedsLayout();
}

// Each branch sets both the image and the border width, because a reused cell may come from the
// other state.
void JVSmartActionDialogSingleTableViewCell::setSelectCell(bool selected)
{
    m_selectCell = selected;
    if (selected) {
        m_selectImageView->setImage(UIImage::imageNamed(kSelectImage));
        m_selectImageView->layer()->setBorderWidth(0);
    } else {
        m_selectImageView->setImage(nullptr);
        m_selectImageView->layer()->setBorderWidth(JV_ScreenAdaptionLength(1));
        m_selectImageView->layer()->setBorderColor(JV_HexColor(0xDDDDDD));
    }
}

// The table is held weakly; once it is gone there are no rows.
long JVSmartActionDialogTableViewAgency::tableView_numberOfRowsInSection(UITableView&, long)
{
    auto t = tableView.lock();
    return t ? long(t->actions().size()) : 0;
}

std::shared_ptr<UITableViewCell> JVSmartActionDialogTableViewAgency::tableView_cellForRowAtIndexPath(UITableView& tv,
    const NSIndexPath& ip)
{
    auto cell = std::dynamic_pointer_cast<JVSmartActionDialogSingleTableViewCell>(tv.dequeueReusableCellWithIdentifier(kCellId));
    if (!cell)
        cell = std::make_shared<JVSmartActionDialogSingleTableViewCell>();
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto t = tableView.lock();
    // The range check guards the read from the options vector.
    if (t && ip.row() >= 0 && size_t(ip.row()) < t->actions().size()) {
        cell->setTitle(t->actions()[size_t(ip.row())]);
        // The mark comes from the index and not from the cell's past, so a reload moves it
        // correctly on reused cells. An index outside the options marks no row.
        cell->setSelectCell(ip.row() == t->selectIndex());
    }
    cell->setAccessibilityIdentifier("choose_devicedp");
    return cell;
}

std::optional<double> JVSmartActionDialogTableViewAgency::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return JV_ScreenAdaptionLength(64);
}

void JVSmartActionDialogTableViewAgency::tableView_didSelectRowAtIndexPath(UITableView&, const NSIndexPath& ip)
{
    if (auto t = tableView.lock())
        t->didSelectRow(ip.row());
}

std::shared_ptr<JVSmartActionDialogSelectorTableView> JVSmartActionDialogSelectorTableView::selectorTableViewWithActions(
    std::vector<std::string> actions)
{
    auto t = std::make_shared<JVSmartActionDialogSelectorTableView>();
    t->m_agency = std::make_shared<JVSmartActionDialogTableViewAgency>();
    // The back pointer is weak, so the table and the agency it owns form no ownership cycle. It
    // and the options must be set before reloadData, or the table would count no rows.
    t->m_agency->tableView = t;
    t->setDataSource(t->m_agency);
    t->setDelegate(t->m_agency);
    t->m_actions = std::move(actions);
    t->setBackgroundColor(UIColor::clearColor());
    t->registerClass<JVSmartActionDialogSingleTableViewCell>(kCellId);
    t->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    t->reloadData();
    return t;
}

// The selected index stays as it is, even if the new list is shorter.
void JVSmartActionDialogSelectorTableView::setActions(std::vector<std::string> actions)
{
    m_actions = std::move(actions);
    reloadData();
}

void JVSmartActionDialogSelectorTableView::setSelectIndex(std::int64_t index)
{
    // Stored before the range check, so an index such as -1 is kept and simply leaves all rows
    // unmarked.
    m_selectIndex = index;
    if (index < 0 || index >= numberOfRowsInSection(0))
        return;
    // The weak capture lets the table go away during the delay. If index 4 of 5 options was chosen
    // and only 3 are left when this runs, the scroll is dropped.
    DispatchQueue::main()->after(0.25, [weak = weakFromThis<JVSmartActionDialogSelectorTableView>(), index] {
        auto self = weak.lock();
        // The options may have shrunk in the meantime.
        if (self && index < self->numberOfRowsInSection(0))
            self->scrollToRowAtIndexPath_atScrollPosition_animated(NSIndexPath::indexPathForRow_inSection(long(index), 0),
                UITableViewScrollPosition::Middle, true);
    });
}

void JVSmartActionDialogSelectorTableView::refreshView()
{
    if (!m_model)
        return;
    // Options go first, because setSelectIndex checks the index against the current row count and
    // would otherwise judge it by the old list.
    setActions(m_model->dialogOptions());
    setSelectIndex(m_model->originalSelectIndex());
    reloadData();
}

void JVSmartActionDialogSelectorTableView::didSelectRow(long row)
{
    // Holds the table until the method returns, even if the block drops the last other reference
    // to it.
    auto keep = sharedFromThis<JVSmartActionDialogSelectorTableView>();
    // The old mark is cleared before the new one is set, so tapping the marked row leaves it
    // marked. A row out of view may have no cell; it is skipped here and gets the right mark when
    // it is next built.
    if (auto old = std::dynamic_pointer_cast<JVSmartActionDialogSingleTableViewCell>(
            cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(long(m_selectIndex), 0))))
        old->setSelectCell(false);
    if (auto tapped = std::dynamic_pointer_cast<JVSmartActionDialogSingleTableViewCell>(
            cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(row, 0))))
        tapped->setSelectCell(true);
    setSelectIndex(row);
    reloadData();
    // Runs last, so the block already sees the new selectIndex.
    if (m_selectItemBlock)
        m_selectItemBlock(row);
}

/*
 * Lists the nodes a mesh group run failed on, each with a reason, in a card over a dimmed
 * backdrop. showWithTitle_actList stores the failures and makes the view its table's data source
 * and delegate; the table then asks for cells, and each cell gets its text from the failure's
 * code. The number of failures also sets the card's height, so new data needs both a table reload
 * and a layout pass.
 */
#include "features/group/mesh/JVBleMeshGroupFailureView.h"

#include <algorithm>

#include "features/group/mesh/JVMeshGroupAnswers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVBleGroupFailuewTableViewCell);
JV_REGISTER_CLASS(JVBleMeshGroupFailureView);

namespace {

constexpr double kCardInset = 50, kTitleHeight = 56, kButtonHeight = 50;
// With more failures than this the table stops growing and the remaining rows are reached by
// scrolling.
constexpr std::size_t kRowsShown = 5;

} // namespace

JVBleGroupFailuewTableViewCell::JVBleGroupFailuewTableViewCell()
    : UITableViewCell(UITableViewCellStyle::Default, kIdentifier)
{
    setBackgroundColor(UIColor::clearColor());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_icon = std::make_shared<UIImageView>();
    m_title = std::make_shared<UILabel>();
    m_title->setFont(UIFont::boldSystemFontOfSize(15));
    m_title->setTextColor(JV_HexColor(0x303030));
    m_subTitle = std::make_shared<UILabel>();
    m_subTitle->setFont(UIFont::boldSystemFontOfSize(13));
    m_subTitle->setTextColor(JV_HexColor(0x303030));
    m_line = std::make_shared<UIView>();
    m_line->setBackgroundColor(JV_HexColor(0xE5E5E5));
    // The list needs one element type, so each view is cast to UIView before the loop adds it.
    for (const auto& v : { std::static_pointer_cast<UIView>(m_icon), std::static_pointer_cast<UIView>(m_title),
             std::static_pointer_cast<UIView>(m_subTitle), std::static_pointer_cast<UIView>(m_line) })
        contentView()->addSubview(v);
}

// The reason arrives as finished text, so the cell knows nothing of failure codes.
void JVBleGroupFailuewTableViewCell::setFailure(const JVBleMeshGroupFailure& failure, const std::string& reason)
{
    jv_setImageWithURL(m_icon, failure.iconUrl, nullptr);
    m_title->setText(failure.name);
    m_subTitle->setText(reason);
    setNeedsLayout();
}

void JVBleGroupFailuewTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    // The cell measures from the screen, not from its own bounds. The 100 taken off for the line
    // is the card's inset on both sides, and the 188 for the texts adds their left edge of 88, so
    // these numbers must follow kCardInset. At a width of 375 the texts are 187 wide and end at
    // 275, the card's edge.
    const double width = JV_ScreenWidth();
    m_icon->setFrame({ 32, 12, 40, 40 });
    m_title->setFrame({ 88, 13, std::max(0.0, width - 188), 17 });
    m_subTitle->setFrame({ 88, 36, std::max(0.0, width - 188), 15 });
    m_line->setFrame({ 0, 63.5, std::max(0.0, width - 100), 0.5 });
}

// Two codes have a text of their own; any other value, 0 included, gets the general one.
std::string JVBleMeshGroupFailureView::reasonFor(int code)
{
    if (code == JVMeshGroupAnswers::kGroupTableFull)
        return jv_localized("bluemesh_device_add_group_full");
    if (code == JVMeshGroupAnswers::kNotRecorded)
        return jv_localized("jv_mesh_ble_group_not_recorded");
    return jv_localized("state_abnormal");
}

JVBleMeshGroupFailureView::JVBleMeshGroupFailureView(const CGRect& frame)
{
    setFrame(frame);
    // Added before the card, so it lies beneath it. Frames stay empty until layoutSubviews runs.
    m_backdrop = std::make_shared<UIView>();
    m_backdrop->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.4));
    addSubview(m_backdrop);
    m_card = std::make_shared<UIView>();
    m_card->setBackgroundColor(UIColor::whiteColor());
    m_card->layer()->setCornerRadius(10);
    m_card->setClipsToBounds(true);
    addSubview(m_card);
    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setFont(UIFont::boldSystemFontOfSize(16));
    m_titleLabel->setTextColor(JV_HexColor(0x303030));
    m_titleLabel->setTextAlignment(NSTextAlignment::Center);
    m_titleLabel->setNumberOfLines(2);
    m_card->addSubview(m_titleLabel);
    m_table = std::make_shared<UITableView>(CGRect {}, UITableViewStyle::Plain);
    m_table->setBackgroundColor(UIColor::clearColor());
    m_table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    // The identifier has to be registered before the first dequeue, which relies on it to create
    // cells.
    m_table->registerClass<JVBleGroupFailuewTableViewCell>(JVBleGroupFailuewTableViewCell::kIdentifier);
    m_card->addSubview(m_table);
    m_closeBtn = UIButton::buttonWithType(UIButtonType::Custom);
    m_closeBtn->setTitle(jv_localized("Confirm"), UIControlStateNormal);
    m_closeBtn->setTitleColor(JV_HexColor(0x303030), UIControlStateNormal);
    m_closeBtn->setAccessibilityIdentifier("group_result_confirm");
    m_card->addSubview(m_closeBtn);
}

void JVBleMeshGroupFailureView::showWithTitle_actList(const std::string& title, std::vector<JVBleMeshGroupFailure> failures)
{
    // The failures are stored before the reload, because the cells are filled from this list. A
    // later call replaces the whole list.
    m_failures = std::move(failures);
    m_titleLabel->setText(title);
    // This cannot move to the constructor: no shared_ptr owns the view there yet, so
    // sharedFromThis would have nothing to share.
    auto self = sharedFromThis<JVBleMeshGroupFailureView>();
    m_table->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
    m_table->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
    m_table->reloadData();
    setNeedsLayout();
}

std::shared_ptr<UITableViewCell> JVBleMeshGroupFailureView::tableView_cellForRowAtIndexPath(UITableView& table,
    const NSIndexPath& path)
{
    auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath(JVBleGroupFailuewTableViewCell::kIdentifier, path);
    // A negative row turns into a huge number in the cast, so this one comparison rejects it as
    // well as a row past the end. The cell is then returned unfilled.
    if (auto row = std::dynamic_pointer_cast<JVBleGroupFailuewTableViewCell>(cell); row && std::size_t(path.row()) < m_failures.size()) {
        const auto& failure = m_failures[std::size_t(path.row())];
        row->setFailure(failure, reasonFor(failure.code));
        row->setAccessibilityIdentifier("mesh_group_failure_" + std::to_string(path.row()));
    }
    return cell;
}

void JVBleMeshGroupFailureView::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGRect b = bounds();
    m_backdrop->setFrame(b);
    const double width = std::max(0.0, b.size.width - 2 * kCardInset);
    // Three failures take three row heights and eight take five. With none, the card is 106 high
    // and the button sits directly under the title.
    const double rows = double(std::min(m_failures.size(), kRowsShown)) * JVBleGroupFailuewTableViewCell::kHeight;
    const double height = kTitleHeight + rows + kButtonHeight;
    m_card->setFrame({ kCardInset, (b.size.height - height) / 2, width, height });
    m_titleLabel->setFrame({ 16, 0, std::max(0.0, width - 32), kTitleHeight });
    // Title, table and button are stacked without gaps, and their heights add up to the card's
    // height above, so a change to one must be made in both places.
    m_table->setFrame({ 0, kTitleHeight, width, rows });
    m_closeBtn->setFrame({ 0, kTitleHeight + rows, width, kButtonHeight });
}

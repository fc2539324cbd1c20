/*
 * Builds the list of found gateways and runs one start per row. The owner fills the row data and
 * calls refresh, which sizes the start flags to match and makes the table ask for cells; each
 * cell's button leads to activeAction, which hands the row's model and a completion to the
 * listener. The flags, not the buttons, hold the truth about what is being started, since cells
 * are reused while scrolling. Flags and rows share one index.
 */
#include "features/pairing/flow/JVAActivatorScanResultView.h"

#include "features/pairing/flow/JVNewAddDeviceView.h"
#include "features/pairing/flow/JVPairingStepWidgets.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIImageJVHelpers.h"

JV_REGISTER_CLASS(JVAActivatorScanResultView);
JV_REGISTER_STEP_VIEW(JVAActivatorScanResultView);

namespace {


} // namespace

// build hands out weak pointers to the view, which needs a shared_ptr already owning it; the
// constructor could not do that work.
std::shared_ptr<JVAActivatorScanResultView> JVAActivatorScanResultView::make()
{
    auto view = std::make_shared<JVAActivatorScanResultView>();
    view->build();
    return view;
}

void JVAActivatorScanResultView::build()
{
    setBackgroundColor(UIColor::clearColor());
    m_card = jv_pairingStepCard();
    m_title = std::make_shared<UILabel>();
    m_title->setFont(UIFont::systemFontOfSize_weight(24, UIFontWeight::Semibold));
    m_title->setTextColor(JV_HexColor(0x22242C));
    m_title->setNumberOfLines(0);
    m_title->setText(jv_localized("device_select_for_add"));
    m_card->addSubview(m_title);
    m_table = std::make_shared<UITableView>(CGRect::make(0, 0, 0, 0), UITableViewStyle::Plain);
    m_table->setBackgroundColor(UIColor::whiteColor());
    m_table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_table->setShowsVerticalScrollIndicator(false);
    m_table->setShowsHorizontalScrollIndicator(false);
    m_table->setRowHeight(kRowHeight);
    m_table->registerClass<JVScanResultCell>(JVScanResultCell::identifer());
    m_table->setAccessibilityIdentifier("zigbee_gateway_list");
    // The view owns the table, so the table gets the view weakly; a strong pointer back would keep
    // both alive for good.
    m_table->setDataSource(weakFromThis<JVAActivatorScanResultView>());
    m_table->setDelegate(weakFromThis<JVAActivatorScanResultView>());
    m_card->addSubview(m_table);
    addSubview(m_card);
}

std::string JVAActivatorScanResultView::rowTitle(const JVScanResultModel& model) { return JVScanResultCell::title(model); }

void JVAActivatorScanResultView::refresh()
{
    // Rows that stay keep their flag and added rows begin as not starting: going from 2 rows to 3
    // with row 1 busy gives false, true, false. A flag belongs to a row number, so appending
    // gateways leaves it with the right one.
    m_starting.resize(m_data.size(), false);
    m_table->reloadData();
    // Rows are tapped as soon as they show: place them now.
    setNeedsLayout();
    // The view's own pass comes first because layoutSubviews gives the table its frame; the table
    // can then place the rows that fit in it.
    layoutIfNeeded();
    m_table->layoutIfNeeded();
}

long JVAActivatorScanResultView::tableView_numberOfRowsInSection(UITableView&, long) { return long(m_data.size()); }

std::shared_ptr<UITableViewCell> JVAActivatorScanResultView::tableView_cellForRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<JVScanResultCell>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath(JVScanResultCell::identifer(), indexPath));
    std::size_t row = std::size_t(indexPath.row());
    // A row past the data gives back the cell unfilled, and a null cell is passed on as it is.
    if (!cell || row >= m_data.size())
        return cell;
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    cell->setCellModel(m_data[row]);
    auto button = cell->activeButton();
    button->setTag(int(row));
    // A reused cell still carries the tap handler of its former row; without this one tap would
    // start two gateways.
    button->removeAllTargets();
    std::weak_ptr<JVAActivatorScanResultView> weak = weakFromThis<JVAActivatorScanResultView>();
    button->addTarget([weak, row](UIControl&) {
        if (auto self = weak.lock())
            self->activeAction(row);
    }, UIControlEventTouchUpInside);
    // Puts the off state back when a busy row returns in another cell. Rows the flags don't cover
    // yet count as idle, as the data may have grown since the last refresh.
    button->setEnabled(row >= m_starting.size() || !m_starting[row]);
    return cell;
}

std::optional<double> JVAActivatorScanResultView::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return kRowHeight;
}

// Marks the row busy, turns its button off if the row has a cell, then calls the listener. The
// flag is set first, so a cell built at any later moment already shows the button off.
void JVAActivatorScanResultView::activeAction(std::size_t index)
{
    if (index >= m_data.size())
        return;
    m_starting.resize(m_data.size(), false);
    m_starting[index] = true;
    // Looks the cell up at the time of the call instead of keeping the button, which may serve
    // another row by then. A row without a cell gives null, and its flag alone carries the state.
    auto shown = [this](std::size_t row) -> std::shared_ptr<UIButton> {
        auto cell = std::dynamic_pointer_cast<JVScanResultCell>(
            m_table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(long(row), 0)));
        return cell ? cell->activeButton() : nullptr;
    };
    if (auto button = shown(index))
        button->setEnabled(false);
    if (!m_onActivate)
        return;
    std::weak_ptr<JVAActivatorScanResultView> weak = weakFromThis<JVAActivatorScanResultView>();
    // The completion may come at once, late, or after the view is gone. The lookup uses the bare
    // view pointer, so it runs only once the weak pointer is locked; the index is checked again
    // because a refresh may have shortened the list.
    m_onActivate(m_data[index], [weak, index, shown] {
        auto self = weak.lock();
        if (!self || index >= self->m_starting.size())
            return;
        self->m_starting[index] = false;
        if (auto button = shown(index))
            button->setEnabled(true);
    });
}

void JVAActivatorScanResultView::layoutSubviews()
{
    UIView::layoutSubviews();
    double w = bounds().size.width;
    m_card->setFrame(jv_pairingStepCardFrame(w));
    double cardW = m_card->frame().size.width;
    double cardH = m_card->frame().size.height;
    double titleH = m_title->sizeThatFits(CGSize { cardW - 52, 1000 }).height;
    m_title->setFrame(CGRect::make(26, 50, cardW - 52, titleH));
    double top = m_title->frame().maxY() + 27;
    // With a card 600 high and a title 29 high, the table starts at 50 + 29 + 27 = 106 and gets
    // 600 - 15 - 106 = 479. A title taller than the card leaves it 0, not a negative height.
    m_table->setFrame(CGRect::make(0, top, cardW, std::max(0.0, cardH - 15 - top)));
}

/*
 * Builds the timer table, its hint header, the empty view and the add button once, then answers
 * the table from a data source it holds weakly. The row count, the cell and the height each read
 * the source's list at the moment of asking, so the view keeps no timers of its own. Whoever
 * changes that list must follow up with reloadData or a matching row deletion. Taps, deletes and
 * the add button go to one weak delegate, the rows' switches to another; once the owner is gone
 * the table has no rows and events end here.
 */
#include "features/timer/category/JXDeviceTimerListView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/empty/JVEmptyView.h"

JV_REGISTER_CLASS(JXDeviceTimerListView);

JXDeviceTimerListView::JXDeviceTimerListView(const CGRect& frame)
    : UIView(frame)
{
}

// build() takes weak references to the view, which exist only once a shared_ptr owns it, so it
// runs here and not in the constructor.
std::shared_ptr<JXDeviceTimerListView> JXDeviceTimerListView::make(const CGRect& frame)
{
    auto view = std::make_shared<JXDeviceTimerListView>(frame);
    view->build();
    return view;
}

void JXDeviceTimerListView::build()
{
    // make() and each reloadData() both come here; the guard keeps a second call from stacking
    // another table and button on the first.
    if (m_built)
        return;
    m_built = true;
    auto background = UIColor::colorWithHex(0xF8F8F8);
    setBackgroundColor(background);
    double width = JV_ScreenWidth();
    double top = JV_NaviBarHeight();
    // The table stops where the button strip starts when the frame fills the screen. On a notched
    // screen 800 high with a bar of 88, the table is 800 - 88 - 66 = 646 high and ends at 734, and
    // the button starts at 800 - 66 = 734.
    double bottom = JV_IsNotchScreen() ? 66 : 44;
    CGSize size = frame().size;

    m_tableView = std::make_shared<UITableView>(CGRect::make(0, top, width, JV_ScreenHeight() - top - bottom),
        UITableViewStyle::Plain);
    m_tableView->setBackgroundColor(background);
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableView->setAccessibilityIdentifier("dp_timer_list");
    m_tableView->setTableFooterView(std::make_shared<UIView>());
    m_tableHeaderView = std::make_shared<UIView>();
    m_tableHeaderView->setFrame(CGRect::make(0, 0, width, 38));
    m_tableHeaderView->setBackgroundColor(UIColor::clearColor());
    auto hint = std::make_shared<UILabel>();
    hint->setFrame(CGRect::make(15, 8, width - 15, 30));
    hint->setText(jv_localized("timer_remind"));
    hint->setFont(UIFont::systemFontOfSize(14));
    hint->setTextColor(JVTheme::themedColor(&JVTheme::list_secondary_color, 0x999999));
    m_tableHeaderView->addSubview(hint);
    m_tableView->setTableHeaderView(m_tableHeaderView);
    m_tableView->registerClass<JXDeviceTimerListCell>(JXDeviceTimerListCell::kIdentifier);
    m_tableView->setDataSource(weakFromThis<JXDeviceTimerListView>());
    m_tableView->setDelegate(weakFromThis<JXDeviceTimerListView>());
    addSubview(m_tableView);

    // Unlike the table, this reaches the bottom of the screen. The button is added after it and so
    // lies above; the owner hides the button when the list is empty.
    m_emptyView = std::make_shared<JVEmptyView>(CGRect::make(0, top, width, JV_ScreenHeight() - top));
    m_emptyView->setTitle(jv_localized("no_timer_data"));
    m_emptyView->setImage(UIImage::imageNamed("jv_list_empty"));
    m_emptyView->jv_emptyViewShouldLayout();
    m_emptyView->setHidden(true);
    addSubview(m_emptyView);

    m_addTimerButton = std::make_shared<UIButton>();
    m_addTimerButton->setFrame(CGRect::make(0, size.height - bottom, size.width, bottom));
    m_addTimerButton->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    m_addTimerButton->setTitleColor(JVTheme::themedColor(&JVTheme::list_primary_color, 0x22242C), UIControlStateNormal);
    m_addTimerButton->setBackgroundColor(UIColor::whiteColor());
    m_addTimerButton->layer()->setCornerRadius(5);
    m_addTimerButton->setClipsToBounds(true);
    m_addTimerButton->setTitle(jv_localized("tv_add_clock_time"), UIControlStateNormal);
    m_addTimerButton->setAccessibilityIdentifier("add_schedule");
    // The view owns the button and the button owns this block, so a strong capture would keep both
    // alive for good.
    std::weak_ptr<JXDeviceTimerListView> weak = weakFromThis<JXDeviceTimerListView>();
    m_addTimerButton->addTarget([weak](UIControl&) {
        auto self = weak.lock();
        if (auto delegate = self ? self->m_delegate.lock() : nullptr)
            delegate->addDeviceTimer(*self);
    }, UIControlEventTouchUpInside);
    addSubview(m_addTimerButton);
}

void JXDeviceTimerListView::reloadData()
{
    // Covers a view made by its constructor alone, which has no table yet.
    build();
    m_tableView->reloadData();
}

// The map is keyed by string, so "10" comes before "2". With points "1" (Power) and "2" (Mode) and
// dps holding only "1", the text is Power with the set value's text, then Mode with its first
// value, each followed by a space.
std::string JXDeviceTimerListView::modeText(const std::map<std::string, JVDeviceProperty>& properties, const Value& dps)
{
    std::string text;
    for (const auto& [dpId, property] : properties) {
        std::optional<std::string> shown;
        if (dps.isDictionary() && dps.contains(dpId))
            shown = property.valueForKey(dps[dpId]);
        else
            shown = property.valueAtIndex(0);
        // A value the configuration has no text for shows as nothing.
        text += property.name + ":" + shown.value_or("") + " ";
    }
    return text;
}

// Null when the source is gone or the row is out of range, which each caller checks. The section
// is ignored: the list is flat.
std::shared_ptr<JVTimerModel> JXDeviceTimerListView::timerAt(const NSIndexPath& path) const
{
    auto source = m_dataSource.lock();
    if (!source || path.row() < 0 || std::size_t(path.row()) >= source->list().size())
        return nullptr;
    return source->list()[std::size_t(path.row())];
}

std::string JXDeviceTimerListView::modeTextOf(const JVTimerModel& timer) const
{
    auto source = m_dataSource.lock();
    return source ? modeText(source->propertyDict(), timer.dps) : std::string();
}

long JXDeviceTimerListView::tableView_numberOfRowsInSection(UITableView&, long)
{
    auto source = m_dataSource.lock();
    return source ? long(source->list().size()) : 0;
}

std::shared_ptr<UITableViewCell> JXDeviceTimerListView::tableView_cellForRowAtIndexPath(UITableView& table,
    const NSIndexPath& path)
{
    auto cell = std::dynamic_pointer_cast<JXDeviceTimerListCell>(
        table.dequeueReusableCellWithIdentifier_forIndexPath(JXDeviceTimerListCell::kIdentifier, path));
    auto timer = timerAt(path);
    // A row whose timer is gone still returns its cell, only not filled from a timer.
    if (!cell || !timer)
        return cell;
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    cell->setDelegate(m_listDelegate);
    cell->setItem(timer, modeTextOf(*timer));
    return cell;
}

std::optional<double> JXDeviceTimerListView::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath& path)
{
    auto timer = timerAt(path);
    if (!timer)
        return 0.0;
    // Measures the same string the cell is given, so both must keep using rowText and modeTextOf.
    // A text 40 high makes a row of 40 + 40 + 15 = 95.
    return JXDeviceTimerListCell::heightWithString(JXDeviceTimerListCell::rowText(*timer, modeTextOf(*timer))) + 40 + 15;
}

void JXDeviceTimerListView::tableView_commitEditingStyle_forRowAtIndexPath(UITableView&,
    UITableViewCellEditingStyle style, const NSIndexPath& path)
{
    auto timer = timerAt(path);
    if (style != UITableViewCellEditingStyle::Delete || !timer)
        return;
    // The row stays in the table for now; the delegate removes it, and gets the timer beside the
    // path because the path may no longer fit later.
    if (auto delegate = m_delegate.lock())
        delegate->removeDeviceTimer(*this, timer, path);
}

void JXDeviceTimerListView::tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& path)
{
    table.deselectRowAtIndexPath_animated(path, false);
    auto timer = timerAt(path);
    auto delegate = m_delegate.lock();
    if (timer && delegate)
        delegate->deviceListView(*this, timer);
}

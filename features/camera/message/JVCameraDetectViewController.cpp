/*
 * Shows a camera's messages for one day in a table, under a head strip that opens either a
 * calendar or a list of types. JVCameraDetectList owns the rows, the time window and the ticks;
 * the table methods read them live, so a change there needs a table reload. At start the month's
 * days are asked for, and the first page is loaded only if today is among them. Edit mode swaps
 * the bar items, locks the head strip and brings up the delete button. Stale list answers are
 * dropped, since a newer request will fill the page.
 */
#include "features/camera/message/JVCameraDetectViewController.h"

#include <cstdio>

#include "features/camera/message/JVDetectMediaCell.h"
#include "features/camera/message/JVDetectTypeCollectionViewCell.h"
#include "features/camera/module/media/JVMessageMediaPlayerViewController.h"
#include "features/camera/panel/JVCameraPageHelpers.h"
#include "foundation/date/NSDateJVHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItemMaker.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/NSCalendar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/lists/UICollectionViewFlowLayout.h"
#include "uikit/camera/overlay/JVCameraToastView.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/refresh/JVRefreshAutoFooter.h"

JV_REGISTER_CLASS(JVCameraDetectViewController);
JV_INSTANCE_VARIABLES(JVCameraDetectViewController, m_dateBtn, m_typeSelectBtn, m_typeSelectCollectionView, m_calendar,
    m_deleteBtn, m_head, m_cover)

namespace {
constexpr const char* kRowCell = "detectCell";
constexpr const char* kTypeCell = "typeCell";
constexpr double kTypeListHeight = 117;
constexpr unsigned kPageColour = 0x0F0F0F;

// Days are compared as text, so the cloud's numbers and the calendar's both pass through here: 5
// becomes "05" on either side.
std::string twoDigits(long day)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02ld", day);
    return text;
}

} // namespace

std::string JVCameraDetectViewController::dayTitle(long year, long month, long day)
{
    // One form with the other camera pages' days: "2027-01-01".
    char text[32];
    std::snprintf(text, sizeof text, "%04ld-%02ld-%02ld", year, month, day);
    return text;
}

std::string JVCameraDetectViewController::formattedTime(std::int64_t time)
{
    return jv_stringWithFormat(NSDate::dateWithTimeIntervalSince1970(double(time)), "HH:mm:ss");
}

template<class F> auto JVCameraDetectViewController::weakly(F f)
{
    // Handlers wrapped here get the page as their first argument instead of capturing it. A
    // shared_ptr must already own the page, and as the return type is deduced, this definition has
    // to stay above its first use.
    return jv_camera_weakly(sharedFromThis<JVCameraDetectViewController>(), f);
}

void JVCameraDetectViewController::viewDidLoad()
{
    JXBaseTableViewController::viewDidLoad();
    // The list comes first: the table's row methods and both loads use it without a null check.
    // The views must in turn exist before the loads, whose answers set the title, the cover and
    // the type list.
    m_list = std::make_shared<JVCameraDetectList>(m_devId);
    setUpNav();
    setupUI();
    loadTypes();
    loadToday();
}

void JVCameraDetectViewController::setUpNav()
{
    setJv_topBarBackgroundColor(*this, UIColor::clearColor());
    setJv_topBarSeparatorAlpha(*this, 0);
    auto center = JVNavigationBarItem::itemWithMaker([&](JVNavigationBarItemMaker& make) {
        make.normalTitle(jv_localized("ipc_motion_data_title")).normalTintColor(UIColor::whiteColor())
            .titleFont(UIFont::systemFontOfSize(17)).userInteractionEnabled(false);
    });
    setJv_topBarCenterItem(*this, center);
    setEditing(false);
}

void JVCameraDetectViewController::setupUI()
{
    view()->setBackgroundColor(JV_HexColor(kPageColour));
    auto table = tableView();
    table->setBackgroundColor(JV_HexColor(kPageColour));
    table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    table->registerClass<JVDetectMediaCell>(kRowCell);
    view()->addSubview(table);

    m_deleteBtn = std::make_shared<UIButton>();
    m_deleteBtn->setBackgroundColor(JV_HexColor(0x282A32));
    m_deleteBtn->setTitleColor(JV_HexColor(0xFFC400), UIControlStateNormal);
    m_deleteBtn->setTitleColor(JV_HexColor(0x40424A), UIControlStateDisabled);
    // updateDeleteButton rewrites only the normal title, so this disabled one stays plain, without
    // a count.
    m_deleteBtn->setTitle(jv_localized("ipc_motion_data_delete_action"), UIControlStateDisabled);
    m_deleteBtn->setTitle(jv_localized("ipc_motion_data_delete_action"), UIControlStateNormal);
    m_deleteBtn->setAccessibilityIdentifier("jarvo_ipc_msg_delete");
    m_deleteBtn->setHidden(true);
    m_deleteBtn->addTarget(weakly([](JVCameraDetectViewController& self, UIControl&) { self.deleteAction(); }),
        UIControlEventTouchUpInside);
    view()->addSubview(m_deleteBtn);

    m_cover = std::make_shared<UIView>();
    m_cover->setBackgroundColor(UIColor::blackColor());
    m_cover->setHidden(true);
    auto coverImage = std::make_shared<UIImageView>(jv_ipc_panel_imageNamed("jv_camera_detect_nodata"));
    // Tags 1 and 2 here, and 3 on the divider further down, are how viewDidLayoutSubviews finds
    // these parts, as no members keep them.
    coverImage->setTag(1);
    auto coverText = std::make_shared<UILabel>();
    coverText->setTag(2);
    coverText->setText(jv_localized("ipc_motion_detected_isnull"));
    coverText->setFont(UIFont::systemFontOfSize(14));
    coverText->setTextColor(UIColor::colorWithWhite(1, 0.8));
    coverText->setNumberOfLines(0);
    coverText->setTextAlignment(NSTextAlignment::Center);
    m_cover->addSubview(coverImage);
    m_cover->addSubview(coverText);
    view()->addSubview(m_cover);

    m_calendar = std::make_shared<JVCameraBlackCalendarView>(CGRect {}, true);
    m_calendar->setDataSource(sharedFromThis<JVCameraDetectViewController>());
    m_calendar->setDelegate(sharedFromThis<JVCameraDetectViewController>());
    m_calendar->setHidden(true);
    view()->addSubview(m_calendar);

    m_head = std::make_shared<UIView>();
    m_head->setBackgroundColor(JV_HexColor(0x1B1B1B));
    // The tap handler copies action, because it outlives this call, while the outer lambda
    // captures by reference.
    auto headButton = [&](const char* identifier, void (JVCameraDetectViewController::*action)()) {
        auto button = std::make_shared<UIButton>();
        button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        button->setTitleColor(JV_HexColor(0x4B5EEF), UIControlStateSelected);
        button->setTitleColor(UIColor::grayColor(), UIControlStateDisabled);
        button->setImage(jv_ipc_panel_imageNamed("jv_camera_message_btn_normal"), UIControlStateNormal);
        button->setImage(jv_ipc_panel_imageNamed("jv_camera_message_btn_selected"), UIControlStateSelected);
        button->setAccessibilityIdentifier(identifier);
        button->addTarget(weakly([action](JVCameraDetectViewController& self, UIControl&) { (self.*action)(); }),
            UIControlEventTouchUpInside);
        m_head->addSubview(button);
        return button;
    };
    m_dateBtn = headButton("jarvo_ipc_msg_date", &JVCameraDetectViewController::dateButtonAction);
    m_typeSelectBtn = headButton("jarvo_ipc_msg_type", &JVCameraDetectViewController::typeButtonAction);
    m_typeSelectBtn->setTitle(jv_localized("ipc_notifi_center_all"), UIControlStateNormal);
    auto divider = std::make_shared<UIView>();
    divider->setTag(3);
    divider->setBackgroundColor(UIColor::colorWithWhite(1, 0.2));
    m_head->addSubview(divider);
    view()->addSubview(m_head);

    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setMinimumLineSpacing(0.5);
    layout->setMinimumInteritemSpacing(0);
    m_typeSelectCollectionView = std::make_shared<UICollectionView>(CGRect {}, layout);
    m_typeSelectCollectionView->setBackgroundColor(UIColor::blackColor());
    m_typeSelectCollectionView->registerClass<JVDetectTypeCollectionViewCell>(kTypeCell);
    m_typeSelectCollectionView->setDataSource(sharedFromThis<JVCameraDetectViewController>());
    m_typeSelectCollectionView->setDelegate(sharedFromThis<JVCameraDetectViewController>());
    m_typeSelectCollectionView->setHidden(true);
    // Added last so that it lies on top. The order matters because the frames overlap below the
    // head strip: the cover lies over the table, and the calendar over the cover.
    view()->addSubview(m_typeSelectCollectionView);
}

void JVCameraDetectViewController::viewDidLayoutSubviews()
{
    JXBaseTableViewController::viewDidLayoutSubviews();
    CGRect b = view()->bounds();
    double w = b.size.width, h = b.size.height, top = JV_NaviBarHeight();
    double below = top + kHeadHeight;
    m_head->setFrame({ 0, top, w, kHeadHeight });
    m_dateBtn->setFrame({ 0, 0, w / 2, kHeadHeight });
    m_typeSelectBtn->setFrame({ w / 2, 0, w / 2, kHeadHeight });
    for (const auto& part : m_head->subviews())
        if (part->tag() == 3)
            part->setFrame({ w / 2 - 0.5, (kHeadHeight - 16) / 2, 1, 16 });
    // The table gives up the button's height only while the button shows, so code that shows or
    // hides the button must ask for a new layout. The max calls keep heights from going negative
    // in a very short view.
    bool deleting = !m_deleteBtn->isHidden();
    tableView()->setFrame({ 0, below, w, std::max(0.0, h - below - (deleting ? kDeleteHeight : 0)) });
    m_deleteBtn->setFrame({ 0, h - kDeleteHeight, w, kDeleteHeight });
    m_cover->setFrame({ 0, below, w, std::max(0.0, h - below) });
    for (const auto& part : m_cover->subviews()) {
        // The picture's centre sits 118 above the middle of the cover. In a cover 600 high that is
        // y 182, so the picture runs from 152.5 to 211.5 and the text starts 16 lower, at 227.5.
        double cy = m_cover->bounds().size.height / 2 - 118;
        if (part->tag() == 1)
            part->setFrame({ (w - 51) / 2, cy - 59.0 / 2, 51, 59 });
        else if (part->tag() == 2)
            part->setFrame({ w * 0.1, cy + 59.0 / 2 + 16, w * 0.8, 40 });
    }
    m_calendar->setFrame({ 0, below, w, std::max(0.0, h - below) });
    // The items span the full width; the comparison spares the layout a change on passes where the
    // width is the same.
    if (auto layout = std::dynamic_pointer_cast<UICollectionViewFlowLayout>(m_typeSelectCollectionView->collectionViewLayout()))
        if (layout->itemSize().width != w)
            layout->setItemSize({ w, kHeadHeight });
    // Black with no entries until the types are known.
    std::size_t n = m_typeModelArr.size();
    // Four types make the list four strip heights tall. The count is read on each pass, which is
    // why loadTypes asks for a layout once it has stored them.
    m_typeSelectCollectionView->setFrame({ 0, below, w, n ? kHeadHeight * double(n) : kTypeListHeight });
}

// --- Navigation and edit mode ------------------------------------------------------

void JVCameraDetectViewController::setEditing(bool editing)
{
    // Only the bar items change here. The rows' edit state is separate and is set through
    // m_list->setEditing, which the callers do first when entering or leaving edit mode.
    if (editing) {
        auto cancel = JVNavigationBarItem::itemWithTitle(jv_localized("cancel"));
        cancel->setNormalTintColor(UIColor::whiteColor());
        setJv_topBarBackItem(*this, cancel);
    } else {
        jv_camera_restoreBackItem(*this, m_backItem, UIColor::whiteColor());
    }
    // m_fullSelect picks the title, so it must be up to date before this runs with true.
    auto right = JVNavigationBarItem::itemWithTitle(jv_localized(editing ? (m_fullSelect ? "jv_ez_deselect" : "jv_ez_select_all") : "edit"));
    right->setNormalTintColor(UIColor::whiteColor());
    if (!editing)
        right->setAccessibilityIdentifier("jarvo_ipc_msg_edit");
    setJv_topBarRightItem(*this, right);
}

void JVCameraDetectViewController::jv_naviBackItemAction(const JVNavigationBarItemPtr&)
{
    // Back has two meanings: outside edit mode it leaves the page, and in edit mode it only ends
    // that mode.
    if (!m_list->editing()) {
        if (auto nav = navigationController())
            nav->popViewControllerAnimated(true);
        return;
    }
    // Cleared here so that the next edit session starts with the select-all title; entering edit
    // mode doesn't reset it.
    m_fullSelect = false;
    m_list->setEditing(false);
    setEditing(false);
    m_deleteBtn->setHidden(true);
    m_dateBtn->setEnabled(true);
    m_typeSelectBtn->setEnabled(true);
    // The table takes back the height that the delete button held.
    view()->setNeedsLayout();
    tableView()->reloadData();
}

void JVCameraDetectViewController::jv_naviRightItemAction(const JVNavigationBarItemPtr&)
{
    if (!m_list->editing()) {
        // With no rows there is nothing to tick, so edit mode is not entered.
        if (m_list->rows().empty())
            return;
        // This marks every row as unticked, so updateDeleteButton below finds a count of 0 and the
        // button starts disabled.
        m_list->setEditing(true);
        setEditing(true);
        m_deleteBtn->setHidden(false);
        updateDeleteButton();
        // A new day or type would replace the rows being ticked, so both buttons are locked. Their
        // panels are closed just below, so the selected look goes too.
        for (const auto& button : { m_dateBtn, m_typeSelectBtn }) {
            button->setEnabled(false);
            button->setSelected(false);
        }
        m_calendar->hide();
        m_typeSelectCollectionView->setHidden(true);
        view()->setNeedsLayout();
        tableView()->reloadData();
        return;
    }
    // The first tap finds m_fullSelect false, ticks all and turns it true; the second unticks all.
    // Ticking single rows doesn't alter the flag, so after one row is unticked by hand the next
    // tap clears the rest.
    m_list->selectAll(!m_fullSelect);
    m_fullSelect = !m_fullSelect;
    setEditing(true);
    updateDeleteButton();
    tableView()->reloadData();
}

void JVCameraDetectViewController::updateDeleteButton()
{
    std::size_t count = m_list->selectedCount();
    m_deleteBtn->setEnabled(count > 0);
    // At zero the button is disabled and shows its plain disabled title, so the normal one can
    // keep an old count unseen. Three ticked rows add " (3)".
    if (count > 0)
        m_deleteBtn->setTitle(jv_localized("ipc_motion_data_delete_action") + " (" + std::to_string(count) + ")",
            UIControlStateNormal);
}

void JVCameraDetectViewController::deleteAction()
{
    JVProgressHUD::showDefaultLoadingMessage("", view());
    // The list has dropped the removed rows before this runs, and their ticks with them, so the
    // count is taken afresh. A failure leaves rows and ticks as they were, ready for another try.
    // The page stays in edit mode either way.
    m_list->deleteSelected(weakly([](JVCameraDetectViewController& self, const std::optional<NSError>& error) {
        JVProgressHUD::hideHUDFor(self.view());
        if (error) {
            JXProgressUtils::showError(error->localizedDescription());
            return;
        }
        self.tableView()->reloadData();
        self.updateDeleteButton();
    }));
}

// --- Loading -----------------------------------------------------------------------

void JVCameraDetectViewController::loadTypes()
{
    m_list->service()->requestDetectEventTypeWithSuccess(
        weakly([](JVCameraDetectViewController& self, std::vector<JVCameraMessageTypeModel> types) {
            // With no types the panel keeps its empty look and its fixed height.
            if (types.empty())
                return;
            // Stored before the layout and the reload, since the panel's height and its items both
            // come from this array. The first item is selected only after the reload, when it
            // exists.
            self.m_typeModelArr = std::move(types);
            self.view()->setNeedsLayout();
            self.m_typeSelectCollectionView->reloadData();
            // Shown as chosen; the list keeps every type until one is picked.
            self.m_typeSelectCollectionView->selectItemAtIndexPath_animated_scrollPosition(NSIndexPath::indexPathForItem_inSection(0, 0),
                true, UICollectionViewScrollPositionNone);
        }),
        weakly([](JVCameraDetectViewController& self, const NSError& error) { self.toastError(error); }));
}

void JVCameraDetectViewController::loadToday()
{
    NSCalendar calendar = NSCalendar::currentCalendar();
    auto today = calendar.components(NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay, NSDate::now());
    long year = long(today.year.value_or(1970)), month = long(today.month.value_or(1)), day = long(today.day.value_or(1));
    JVProgressHUD::showDefaultLoadingMessage("", view());
    m_list->service()->requestMoveDetectEventListDateWithYear(year, month, NSTimeZone::defaultTimeZone(),
        weakly([year, month, day](JVCameraDetectViewController& self, const std::optional<Value>& days) {
            JVProgressHUD::hideHUDFor(self.view());
            // An answer that is no array is treated as no messages: the cover is shown and no page
            // is requested.
            if (!days) {
                self.showCover(true);
                return;
            }
            // The calendar's day marks are answered from the same array, so the current month is
            // ready before the calendar is first opened.
            setDays(self.m_dateArr, *days);
            self.m_dateBtn->setTitle(dayTitle(year, month, day), UIControlStateNormal);
            // On the 5th, an answer of 3 and 5 gives "03" and "05"; today's "05" is found, the
            // cover goes and the day loads. Without a match the cover is shown and the message
            // list is not asked for.
            bool hasToday = std::find(self.m_dateArr.begin(), self.m_dateArr.end(), twoDigits(day)) != self.m_dateArr.end();
            self.showCover(!hasToday);
            if (hasToday)
                self.loadDay(year, month, day);
        }),
        weakly([](JVCameraDetectViewController& self, const NSError& error) {
            JVProgressHUD::hideHUDFor(self.view());
            self.toastError(error);
        }));
}

void JVCameraDetectViewController::setDays(std::vector<std::string>& into, const Value& days)
{
    // The former days go first, so an empty array leaves no day at all.
    into.clear();
    for (const auto& day : days.arrayValue())
        into.push_back(twoDigits(long(day.intValue())));
}

void JVCameraDetectViewController::loadDay(long year, long month, long day)
{
    tableView()->reloadData();
    // The day shown before may have ended the footer as having no more data, so the new day starts
    // with it open again.
    if (auto footer = jv_refreshFooter(*tableView()))
        footer->resetNoMoreData();
    JVProgressHUD::showDefaultLoadingMessage("", view());
    m_list->loadDay(year, month, day, weakly([](JVCameraDetectViewController& self, const std::optional<NSError>& error) {
        self.showPage(error);
    }));
    // The list clears its rows before it sends the request, so this reload empties the table while
    // the answer is awaited.
    tableView()->reloadData();
}

void JVCameraDetectViewController::showPage(const std::optional<NSError>& error)
{
    // A replaced request's answer: the newer one will show.
    if (error && error->code() == JVCameraDetectList::kStaleCode)
        return;
    // Hidden only past the stale check: if a second day is picked while the first still loads, the
    // first one's answer must not take away the loading notice that the second needs.
    JVProgressHUD::hideHUDFor(view());
    if (error) {
        toastError(*error);
        return;
    }
    // Reached only on success, so a failed request leaves the cover as it was and doesn't pass for
    // an empty day.
    showCover(m_list->rows().empty());
    updateFooter();
    tableView()->reloadData();
}

void JVCameraDetectViewController::updateFooter()
{
    auto footer = jv_refreshFooter(*tableView());
    if (!footer)
        return;
    // A last page of 20 rows opens the footer for another pull; one of 7 closes it.
    if (m_list->mayHaveMore())
        footer->resetNoMoreData();
    else
        footer->endRefreshingWithNoMoreData();
}

void JVCameraDetectViewController::loadMore()
{
    // In edit mode the list would answer at once without a request, so only the spinner has to be
    // ended.
    if (m_list->editing()) {
        stopInfiniteAnimation();
        return;
    }
    m_list->loadMore(weakly([](JVCameraDetectViewController& self, const std::optional<NSError>& error) {
        if (error && error->code() == JVCameraDetectList::kStaleCode)
            return;
        // Ended before the error check, so a failed page doesn't leave the spinner running.
        self.stopInfiniteAnimation();
        if (error) {
            self.toastError(*error);
            return;
        }
        self.updateFooter();
        self.tableView()->reloadData();
    }));
}

void JVCameraDetectViewController::showCover(bool show) { m_cover->setHidden(!show); }

void JVCameraDetectViewController::toastError(const NSError& error)
{
    JVCameraToastView::showError_inView(error.localizedDescription(), view());
}

// --- Head strip --------------------------------------------------------------------

void JVCameraDetectViewController::dateButtonAction()
{
    // Both panels open in the space below the head strip, so opening one closes the other and
    // clears its button.
    if (m_calendar->isHidden()) {
        m_typeSelectCollectionView->setHidden(true);
        m_typeSelectBtn->setSelected(false);
        m_calendar->show(NSDate::now());
    } else {
        m_calendar->hide();
    }
    // The look is flipped, not set from the calendar's state, so the two stay in step only if
    // other paths that close the calendar clear it too: picking a day, tapping the black area,
    // opening the type list and entering edit mode all do so.
    m_dateBtn->setSelected(!m_dateBtn->isSelected());
}

void JVCameraDetectViewController::typeButtonAction()
{
    if (m_typeSelectCollectionView->isHidden()) {
        m_calendar->hide();
        m_typeSelectCollectionView->setHidden(false);
        m_dateBtn->setSelected(false);
    } else {
        m_typeSelectCollectionView->setHidden(true);
    }
    // The same pairing holds here: chooseType, dateButtonAction and entering edit mode close the
    // type list and clear this look themselves.
    m_typeSelectBtn->setSelected(!m_typeSelectBtn->isSelected());
}

void JVCameraDetectViewController::chooseType(std::size_t index)
{
    // A negative item index becomes a huge value as size_t, so it is turned away here as well.
    if (index >= m_typeModelArr.size())
        return;
    const auto& type = m_typeModelArr[index];
    m_typeSelectBtn->setSelected(false);
    m_typeSelectBtn->setTitle(type.typeLabelStr, UIControlStateNormal);
    m_typeSelectCollectionView->setHidden(true);
    // A copy, because the codes are moved into the list below, and the model must keep its own for
    // the next time this type is chosen.
    std::vector<std::string> codes = type.msgCodeArr;
    JXProgressUtils::showMessag(jv_localized("loading"), view());
    // The list keeps the time window of the day last loaded and starts again from its first page,
    // with only the codes changed.
    m_list->chooseCodes(std::move(codes), weakly([](JVCameraDetectViewController& self, const std::optional<NSError>& error) {
        // This loading notice was put up through JXProgressUtils, so it is taken down here the
        // same way; showPage hides the JVProgressHUD one that loadDay uses.
        if (!(error && error->code() == JVCameraDetectList::kStaleCode))
            JXProgressUtils::hideHUDForView(self.view(), true);
        self.showPage(error);
    }));
    // As in loadDay, the rows are already cleared, so the old type's messages go at once.
    tableView()->reloadData();
}

std::optional<bool> JVCameraDetectViewController::calendarView_hasVideoOnYear_month_day(JVCameraCalendarBaseView&,
    std::int64_t, std::int64_t, std::int64_t day)
{
    if (m_dateArr.empty())
        return false;
    // The array holds the days of one month without naming it, so calendarView_didSelectYear_month
    // has to refill it when the calendar moves to another month.
    return std::find(m_dateArr.begin(), m_dateArr.end(), twoDigits(long(day))) != m_dateArr.end();
}

void JVCameraDetectViewController::calendarView_didSelectYear_month(JVCameraCalendarBaseView&, std::int64_t year,
    std::int64_t month)
{
    m_list->service()->requestMoveDetectEventListDateWithYear(long(year), long(month), NSTimeZone::defaultTimeZone(),
        weakly([](JVCameraDetectViewController& self, const std::optional<Value>& days) {
            // An answer that is no array counts as a month without messages, so the former month's
            // days don't linger as marks. The grid is reloaded afterwards to draw from the new
            // days.
            setDays(self.m_dateArr, days.value_or(Value::array()));
            if (auto grid = self.m_calendar->collectionView())
                grid->reloadData();
        }),
        weakly([](JVCameraDetectViewController& self, const NSError& error) { self.toastError(error); }));
}

void JVCameraDetectViewController::calendarView_didSelectYear_month_day_date(JVCameraCalendarBaseView&, std::int64_t year,
    std::int64_t month, std::int64_t day, const NSDate&)
{
    // Taken down at once, so that the picture of a former empty day doesn't hide the table while
    // this one loads; showPage brings it back if this day is empty too.
    showCover(false);
    loadDay(long(year), long(month), long(day));
    m_calendar->hide();
    m_dateBtn->setSelected(false);
    m_dateBtn->setTitle(dayTitle(long(year), long(month), long(day)), UIControlStateNormal);
}

void JVCameraDetectViewController::calendarViewDismissByTapBlackArea(JVCameraCalendarBaseView&)
{
    m_dateBtn->setSelected(false);
}

// --- Type list ---------------------------------------------------------------------

long JVCameraDetectViewController::collectionView_numberOfItemsInSection(UICollectionView&, long)
{
    return long(m_typeModelArr.size());
}

std::shared_ptr<UICollectionViewCell> JVCameraDetectViewController::collectionView_cellForItemAtIndexPath(
    UICollectionView& collectionView, const NSIndexPath& ip)
{
    auto cell = std::dynamic_pointer_cast<JVDetectTypeCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath(kTypeCell, ip));
    if (cell && std::size_t(ip.item()) < m_typeModelArr.size())
        cell->setModel(m_typeModelArr[std::size_t(ip.item())]);
    return cell;
}

void JVCameraDetectViewController::collectionView_didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath& indexPath)
{
    // The item order is that of m_typeModelArr, so the index can be used on it directly.
    chooseType(std::size_t(indexPath.item()));
}

// --- Rows --------------------------------------------------------------------------

long JVCameraDetectViewController::tableView_numberOfRowsInSection(UITableView&, long)
{
    return long(m_list->rows().size());
}

std::shared_ptr<UITableViewCell> JVCameraDetectViewController::tableView_cellForRowAtIndexPath(UITableView& table,
    const NSIndexPath& ip)
{
    auto cell = std::dynamic_pointer_cast<JVDetectMediaCell>(table.dequeueReusableCellWithIdentifier_forIndexPath(kRowCell, ip));
    if (!cell)
        cell = std::make_shared<JVDetectMediaCell>(UITableViewCellStyle::Default, kRowCell);
    std::size_t row = std::size_t(ip.row());
    if (row < m_list->rows().size())
        cell->setModel(m_list->rows()[row]);
    // Set on each pass, since a cell may be new or reused. The page is handed over weakly, so
    // cells in its own table don't keep it alive.
    cell->setDelegate(weakFromThis<JVCameraDetectViewController>());
    return cell;
}

std::optional<double> JVCameraDetectViewController::tableView_heightForRowAtIndexPath(UITableView& table, const NSIndexPath& ip)
{
    std::size_t row = std::size_t(ip.row());
    if (row >= m_list->rows().size())
        return std::nullopt;
    // The cell class measures the message for the table's current width, and 20 points are added:
    // a measured 80 gives a row of 100.
    return JVDetectMediaCell::heightForRow(m_list->rows()[row], table.bounds().size.width) + 20;
}

void JVCameraDetectViewController::tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& ip)
{
    // Ticks are drawn from the row's mark, so the table's own selection is dropped at once.
    // Outside edit mode a row tap ends here, and media opens through the cell's delegate calls
    // instead.
    table.deselectRowAtIndexPath_animated(ip, false);
    if (!m_list->editing())
        return;
    m_list->toggleRow(std::size_t(ip.row()));
    updateDeleteButton();
    table.reloadData();
}

void JVCameraDetectViewController::openMedia(std::size_t row)
{
    // For callers that know only the row: the kind is worked out from the message itself.
    if (row < m_list->rows().size())
        openMedia(row, JVDetectMediaCell::kindOf(m_list->rows()[row]));
}

void JVCameraDetectViewController::openMedia(std::size_t row, JVDetectMediaCell::Kind kind)
{
    // In edit mode taps are for ticking, so no viewer is opened over a selection.
    if (m_list->editing() || row >= m_list->rows().size())
        return;
    const auto& m = m_list->rows()[row];
    // The type is 0 for video, 1 for audio and 2 for a picture. Videos and audios are lists of
    // which only the first entry is passed on, while attachPics is one string handed over whole. A
    // kind whose attachment is missing opens nothing.
    long type;
    std::string data;
    if (kind == JVDetectMediaCell::Kind::Video && !m.attachVideos.empty()) {
        type = 0;
        data = m.attachVideos.front();
    } else if (kind == JVDetectMediaCell::Kind::Audio && !m.attachAudios.empty()) {
        type = 1;
        data = m.attachAudios.front();
    } else if (kind == JVDetectMediaCell::Kind::Picture && !m.attachPics.empty()) {
        type = 2;
        data = m.attachPics;
    } else {
        return;
    }
    auto viewer = std::make_shared<JVMessageMediaPlayerViewController>(type, std::vector<std::string> { data }, m.msgId,
        m.msgTitle, formattedTime(m.time));
    viewer->setDevId(m_devId);
    viewer->setHideDeleteBtn(false);
    // The page is the viewer's delegate, so a delete chosen there comes back to
    // mediaPlayer_tapDeleteMedia, which removes the message from the list under the viewer.
    viewer->setDelegate(weakFromThis<JVCameraDetectViewController>());
    if (auto nav = navigationController())
        nav->pushViewController(viewer, true);
}

// The cell's row is found again by its message: rows move while a tap waits.
namespace {
std::optional<std::size_t> rowOfMessage(const JVCameraDetectList& list, const std::string& msgId)
{
    // The first row with the id is taken. If the message was deleted or the list replaced in the
    // meantime, none is found and the tap does nothing.
    for (std::size_t i = 0; i < list.rows().size(); ++i)
        if (list.rows()[i].msgId == msgId)
            return i;
    return std::nullopt;
}
} // namespace

void JVCameraDetectViewController::mediaCellDidSelectedVideo(JVDetectMediaCell& cell)
{
    if (auto row = rowOfMessage(*m_list, cell.model().msgId))
        openMedia(*row, JVDetectMediaCell::Kind::Video);
}

void JVCameraDetectViewController::mediaCellDidSelectedImage(JVDetectMediaCell& cell)
{
    if (auto row = rowOfMessage(*m_list, cell.model().msgId))
        openMedia(*row, JVDetectMediaCell::Kind::Picture);
}

void JVCameraDetectViewController::mediaCellDidSelectedAudio(JVDetectMediaCell& cell)
{
    if (auto row = rowOfMessage(*m_list, cell.model().msgId))
        openMedia(*row, JVDetectMediaCell::Kind::Audio);
}

void JVCameraDetectViewController::mediaPlayer_tapDeleteMedia(JVMessageMediaPlayerViewController&, const std::string& msgId)
{
    // Removal goes by id and needs neither edit mode nor ticks. The list has already dropped the
    // matching rows when the block runs, so a reload is enough; on failure the rows stay and only
    // the error is shown.
    m_list->deleteMessage(msgId, weakly([](JVCameraDetectViewController& self, const std::optional<NSError>& error) {
        if (error) {
            JXProgressUtils::showError(error->localizedDescription());
            return;
        }
        self.tableView()->reloadData();
    }));
}

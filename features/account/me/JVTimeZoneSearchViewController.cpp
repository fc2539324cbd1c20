/*
 * Shows a searchable list of time zones and saves the tapped one to the user's account.
 * viewDidLoad copies the shared list into m_dataSource and builds m_filter from it; typing stores
 * the filter's hits in m_searchResults as positions in m_dataSource. Unset results mean no search
 * and the whole list, while a set but empty result means no rows. A tap ends in didSelectRow,
 * which tells the delegate only once the account update has succeeded.
 */
#include "features/account/me/JVTimeZoneSearchViewController.h"

#include "features/account/me/JVAccountTimeZoneService.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/controls/UITextField.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVTimeZoneSearchViewController);
JV_INSTANCE_VARIABLES(JVTimeZoneSearchViewController, m_searchBar, m_tableView)

namespace {

constexpr const char* kCellIdentifier = "kJVTimeZoneViewCellIdentifier";

class JVTimeZoneViewCell : public UITableViewCell {
public:
    // The identifier passed to the base is the one viewDidLoad registers and the row method
    // dequeues by; the three must agree.
    JVTimeZoneViewCell() : UITableViewCell(UITableViewCellStyle::Value1, kCellIdentifier)
    {
        setBackgroundColor(UIColor::whiteColor());
        textLabel()->setFont(UIFont::systemFontOfSize(17));
        textLabel()->setTextColor(UIColor::colorWithHex(0x333333));
        detailTextLabel()->setFont(UIFont::systemFontOfSize(15));
        detailTextLabel()->setTextColor(UIColor::colorWithHex(0x999999));
    }
    void setItem(const JVTimeZoneModel& zone)
    {
        textLabel()->setText(zone.display);
        detailTextLabel()->setText(zone.timezoneId);
    }
};

} // namespace

void JVTimeZoneSearchViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarCenterItems(*this, { JVNavigationBarItem::centerItem(jv_localized("jv_profile_select_tz")) });
    view()->setBackgroundColor(UIColor::whiteColor());
    m_searchBar = std::make_shared<JVSearchBar>(CGRect { 0, 0, 0, 56 });
    // sharedFromThis needs an object already owned by a shared_ptr, so the delegates are set here
    // and not in a constructor.
    m_searchBar->setDelegate(std::static_pointer_cast<JVSearchBarDelegate>(sharedFromThis<JVTimeZoneSearchViewController>()));
    m_searchBar->setAccessibilityIdentifier("timezone_search");
    if (auto field = m_searchBar->jv_textField())
        field->setAccessibilityIdentifier("timezone_search");
    m_tableView = std::make_shared<UITableView>(CGRect {}, UITableViewStyle::Plain);
    m_tableView->registerClass<JVTimeZoneViewCell>(kCellIdentifier);
    m_tableView->setDataSource(std::static_pointer_cast<UITableViewDataSource>(sharedFromThis<JVTimeZoneSearchViewController>()));
    m_tableView->setDelegate(std::static_pointer_cast<UITableViewDelegate>(sharedFromThis<JVTimeZoneSearchViewController>()));
    view()->addSubview(m_searchBar);
    view()->addSubview(m_tableView);
    // No cloud call here: the list is the one the information page loaded.
    if (const auto& list = JVAccountTimeZoneService::sharedInstance()->timeZoneList())
        m_dataSource = *list;
    // Must follow the assignment above: the filter folds the zones when it is made, and its hits
    // index this very list. Changing m_dataSource later calls for a new filter.
    m_filter.emplace(m_dataSource);
    m_tableView->reloadData();
}

void JVTimeZoneSearchViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect bounds = view()->bounds();
    double top = JV_NaviBarHeight();
    m_searchBar->setFrame({ 0, top, bounds.size.width, 56 });
    // The height is held at zero for a short view: 100 high with a top of 64 would give 100 - 64 -
    // 56 = -20.
    m_tableView->setFrame({ 0, top + 56, bounds.size.width, std::max(0.0, bounds.size.height - top - 56) });
}

std::vector<JVTimeZoneModel> JVTimeZoneSearchViewController::shownZones() const
{
    // Returns copies in list order, since the hits ascend. didSelectRow uses this to turn a
    // visible row into its zone.
    if (!m_searchResults)
        return m_dataSource;
    std::vector<JVTimeZoneModel> zones;
    for (std::size_t index : *m_searchResults)
        zones.push_back(m_dataSource[index]);
    return zones;
}

void JVTimeZoneSearchViewController::searchTextDidChange(const std::string& text)
{
    // Clearing the field must unset the results, because the filter answers an empty query with no
    // hits and the table would go blank. The tests on m_filter and m_tableView allow a call before
    // the view has loaded.
    if (text.empty())
        m_searchResults.reset();
    else
        m_searchResults = m_filter ? m_filter->matches(text) : std::vector<std::size_t> {};
    if (m_tableView)
        m_tableView->reloadData();
}

long JVTimeZoneSearchViewController::tableView_numberOfRowsInSection(UITableView&, long)
{
    // Has to choose between hits and full list just as the cell method does, or rows and contents
    // would disagree.
    return static_cast<long>(m_searchResults ? m_searchResults->size() : m_dataSource.size());
}

std::shared_ptr<UITableViewCell> JVTimeZoneSearchViewController::tableView_cellForRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<JVTimeZoneViewCell>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath(kCellIdentifier, indexPath));
    std::size_t row = static_cast<std::size_t>(indexPath.row());
    // With hits {4, 9}, row 1 shows zone 9. A row past the hits becomes m_dataSource.size(), which
    // the next check rejects, so no index goes out of bounds.
    std::size_t index = m_searchResults ? (row < m_searchResults->size() ? (*m_searchResults)[row] : m_dataSource.size()) : row;
    if (cell && index < m_dataSource.size()) {
        cell->setItem(m_dataSource[index]);
        cell->setAccessibilityIdentifier("timezone_list");
        cell->contentView()->setAccessibilityIdentifier("timezone_list");
    }
    return cell;
}

void JVTimeZoneSearchViewController::tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath_animated(indexPath, true);
    didSelectRow(static_cast<std::size_t>(indexPath.row()));
}

void JVTimeZoneSearchViewController::didSelectRow(std::size_t row)
{
    auto zones = shownZones();
    if (row >= zones.size())
        return;
    // Copied because the blocks below outlive the local list, and the search may change before the
    // answer arrives.
    JVTimeZoneModel zone = zones[row];
    JXProgressUtils::showMessag(jv_localized("loading"), view());
    // A weak pointer, so a pending update does not keep a closed page alive.
    std::weak_ptr<JVTimeZoneSearchViewController> weak = weakFromThis<JVTimeZoneSearchViewController>();
    JarvoSmartUser::sharedInstance()->updateTimeZoneWithTimeZoneId(zone.timezoneId,
        [weak, zone] {
            auto self = weak.lock();
            if (!self)
                return;
            // The locked pointer holds the page through the delegate call, even if the delegate
            // lets go of it.
            JXProgressUtils::hideHUDForView(self->view(), false);
            if (auto delegate = self->m_delegate.lock())
                delegate->didSelectTimeZone(*self, zone);
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock())
                JXProgressUtils::hideHUDForView(self->view(), false);
            // Outside the if: a failed update is reported even when the page is gone.
            JXProgressUtils::showError(error);
        });
}

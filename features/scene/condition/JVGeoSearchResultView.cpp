/*
 * Turns typed queries into a list of places. A query waits out the debounce and is looked up in
 * the place table; its answer reaches searchResult on a later turn of the main queue, which stores
 * the rows, sets the visibility and reloads the table. The table takes its rows from this view and
 * reports taps and scrolling to it, which go on to the owner's blocks. Delayed work holds the view
 * weakly, so it does nothing once the view is gone.
 */
#include "features/scene/condition/JVGeoSearchResultView.h"

#include <algorithm>
#include <cmath>

#include "features/scene/condition/JVGeoSearchResultCell.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSDate.h"

JV_REGISTER_CLASS(JVGeoSearchResultView);
JV_INSTANCE_VARIABLES(JVGeoSearchResultView, m_tableView)

namespace {

bool inRegion(const MKPlace& place, const JVGeoSearchRegion& region)
{
    // Half the extent lies on each side of the centre: a span of 0.3 around latitude 31.23 takes
    // in about 31.08 to 31.38.
    return std::abs(place.coordinate.latitude - region.center.latitude) <= region.latitudeDelta / 2
        && std::abs(place.coordinate.longitude - region.center.longitude) <= region.longitudeDelta / 2;
}

// What the place table knows by that name, the places in the region first
// (a local search prefers them, without leaving the others out). Nothing
// found is a failure, as a local search reports it.
std::optional<std::vector<MKPlace>> localSearch(const std::string& query, const JVGeoSearchRegion& region)
{
    // A blank query, an emptied field included, counts as nothing found, so the list hides.
    if (query.find_first_not_of(" \t\r\n") == std::string::npos)
        return std::nullopt;
    auto found = MKPlaceTable::shared()->search(query);
    // Stable, so the table's own order holds within both groups.
    std::stable_partition(found.begin(), found.end(), [&](const MKPlace& p) { return inRegion(p, region); });
    if (found.empty())
        return std::nullopt;
    return found;
}

} // namespace

std::shared_ptr<JVGeoSearchResultView> JVGeoSearchResultView::make()
{
    auto view = std::make_shared<JVGeoSearchResultView>();
    view->setBackgroundColor(UIColor::whiteColor());
    view->setHidden(true);
    // Needs a shared owner already in place, since the table's data source and delegate come from
    // sharedFromThis; the constructor could not do this.
    view->addSubview(view->tableView());
    return view;
}

const std::shared_ptr<UITableView>& JVGeoSearchResultView::tableView()
{
    if (!m_tableView) {
        m_tableView = std::make_shared<UITableView>(bounds(), UITableViewStyle::Plain);
        m_tableView->setBackgroundColor(UIColor::whiteColor());
        m_tableView->setShowsVerticalScrollIndicator(false);
        m_tableView->setShowsHorizontalScrollIndicator(false);
        m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
        m_tableView->setContentInset(UIEdgeInsets {});
        m_tableView->setEstimatedRowHeight(0);
        m_tableView->setSectionHeaderHeight(0);
        m_tableView->setSectionFooterHeight(0);
        m_tableView->setAccessibilityIdentifier("geofence_results");
        m_tableView->registerClass<JVGeoSearchResultCell>(JVGeoSearchResultCell::kReuseIdentifier);
        m_tableView->setDataSource(sharedFromThis<JVGeoSearchResultView>());
        m_tableView->setDelegate(sharedFromThis<JVGeoSearchResultView>());
    }
    return m_tableView;
}

void JVGeoSearchResultView::layoutSubviews()
{
    UIView::layoutSubviews();
    tableView()->setFrame(bounds());
}

void JVGeoSearchResultView::geoUpdateWithCoordinateRegion(CLLocationCoordinate2D center, const std::string& key)
{
    // Only the latest of quick queries is searched. The clock may stand
    // still between two keys (typing in code), so an own counter decides.
    m_lastTime = NSDate::now().timeIntervalSince1970();
    // With "bu" at 0 s and "bund" at 0.3 s, the block due at 0.5 s holds 1 while the counter is 2
    // and stops; the one due at 0.8 s searches.
    std::uint64_t query = ++m_lastQuery;
    std::weak_ptr<JVGeoSearchResultView> weak = weakFromThis<JVGeoSearchResultView>();
    DispatchQueue::main()->after(kDebounce, [weak, query, center, key] {
        if (auto self = weak.lock(); self && self->m_lastQuery == query)
            self->geoUpdateWithRegion(center, key);
    });
}

void JVGeoSearchResultView::geoUpdateWithRegion(CLLocationCoordinate2D center, const std::string& key)
{
    ++m_searchesSent;
    JVGeoSearchRegion region { center, kSearchSpan, kSearchSpan };
    std::weak_ptr<JVGeoSearchResultView> weak = weakFromThis<JVGeoSearchResultView>();
    // The answer comes on a later turn, as a search's does.
    DispatchQueue::main()->async([weak, found = localSearch(key, region)] {
        auto self = weak.lock();
        if (!self)
            return;
        // A failure only hides the list; the earlier rows stay in m_datas.
        if (!found)
            self->setHidden(true);
        else
            self->searchResult(*found);
    });
}

void JVGeoSearchResultView::searchResult(const std::vector<MKPlace>& places)
{
    // Both conditions are weighed when an answer comes, so one arriving after the bar was lowered
    // fills the rows but stays unseen.
    setHidden(!(m_shouldShowResult && !places.empty()));
    m_datas = places;
    tableView()->reloadData();
}

long JVGeoSearchResultView::tableView_numberOfRowsInSection(UITableView&, long) { return long(m_datas.size()); }

std::shared_ptr<UITableViewCell> JVGeoSearchResultView::tableView_cellForRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<JVGeoSearchResultCell>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath(JVGeoSearchResultCell::kReuseIdentifier, indexPath));
    if (!cell)
        cell = std::make_shared<JVGeoSearchResultCell>();
    // A negative row turns into a huge unsigned number, so this one test covers both ends.
    if (std::size_t(indexPath.row()) < m_datas.size())
        cell->reloadData(m_datas[std::size_t(indexPath.row())].name);
    return cell;
}

std::optional<double> JVGeoSearchResultView::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) { return kRowHeight; }

void JVGeoSearchResultView::tableView_didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    if (std::size_t(indexPath.row()) >= m_datas.size())
        return;
    // A copy, so the place stays valid even if the block brings in new results and replaces
    // m_datas.
    auto chosen = m_datas[std::size_t(indexPath.row())];
    if (m_didSelectedBlock)
        m_didSelectedBlock(chosen);
    setHidden(true);
}

void JVGeoSearchResultView::scrollViewDidScroll(UIScrollView&)
{
    if (m_didStartScrollBlock)
        m_didStartScrollBlock();
}

#pragma once
// JVGeoSearchResultView: the places the geofence map's search found, one
// row each (JVGeoSearchResultCell). A query entered is searched 0.5 s
// later on the platform clock, only when no newer one came meanwhile; the
// places are the app's place table's, looked up like a local search (the
// answer comes on a later turn of the main queue; a search that finds
// nothing fails). The list shows only while the map screen allows it (its
// bar raised) and there is something to show; it hides on a failure and
// on a choice. A running search is never cancelled: answers show in the
// order they come.
//
//   auto results = JVGeoSearchResultView::make();
//   results->setDidSelectedBlock([weak](const MKPlace& place) { ... });
//   results->geoUpdateWithCoordinateRegion(map->region(), "bund");
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/map/MKPlaceTable.h"
#include "platform/uikit/view/UIInstanceNames.h"
#include "platform/uikit/view/UIView.h"

// The area a search looks in: its centre (map coordinates) and extents in degrees.
struct JVGeoSearchRegion {
    CLLocationCoordinate2D center;
    double latitudeDelta { 0.3 }, longitudeDelta { 0.3 };
};

class JVGeoSearchResultView : public UIView, public UITableViewDataSource, public UITableViewDelegate {
    JV_CLASS(JVGeoSearchResultView, UIView)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr double kRowHeight = 56, kDebounce = 0.5, kSearchSpan = 0.3;

    // White and hidden, the table inside.
    static std::shared_ptr<JVGeoSearchResultView> make();

    // Made on first use.
    const std::shared_ptr<UITableView>& tableView();
    const std::vector<MKPlace>& datas() const { return m_datas; }
    bool shouldShowResult() const { return m_shouldShowResult; }
    void setShouldShowResult(bool show) { m_shouldShowResult = show; }
    double lastTime() const { return m_lastTime; }

    // A query typed: searched after the debounce unless a newer one came.
    void geoUpdateWithCoordinateRegion(CLLocationCoordinate2D center, const std::string& key);
    // Searched now, in a 0.3-degree square around `center` (map coordinates).
    void geoUpdateWithRegion(CLLocationCoordinate2D center, const std::string& key);
    void searchResult(const std::vector<MKPlace>& places);
    // The searches sent (tests: superseded queries are never sent).
    std::size_t searchesSent() const { return m_searchesSent; }

    void setDidSelectedBlock(std::function<void(const MKPlace&)> block) { m_didSelectedBlock = std::move(block); }
    void setDidStartScrollBlock(std::function<void()> block) { m_didStartScrollBlock = std::move(block); }

    void layoutSubviews() override;
    long tableView_numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

private:
    std::shared_ptr<UITableView> m_tableView;
    std::vector<MKPlace> m_datas;
    bool m_shouldShowResult { false };
    double m_lastTime { 0 };
    std::uint64_t m_lastQuery { 0 };
    std::size_t m_searchesSent { 0 };
    std::function<void(const MKPlace&)> m_didSelectedBlock;
    std::function<void()> m_didStartScrollBlock;
};

#pragma once
// JVSelectCitySearchManager: the rows of the city search's results table,
// one city each; a tapped one goes to the delegate.
//
//   auto manager = std::make_shared<JVSelectCitySearchManager>();
//   manager->setDelegate(picker);                  // a JVSelectCitySearchManagerDelegate
//   searchTable->setDataSource(manager);
//   searchTable->setDelegate(manager);
//   manager->updateWithResultCitys(matches);
//
// Thread-safety: main thread only.

#include <memory>
#include <vector>

#include "platform/foundation/NSObject.h"
#include "platform/uikit/lists/UITableView.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

class JVSelectCitySearchManagerDelegate {
public:
    virtual ~JVSelectCitySearchManagerDelegate() = default;
    virtual void JVSelectCitySearchManagerDidSelectCity(const JarvoSmartCityModel& city) = 0;
};

class JVSelectCitySearchManager : public NSObject, public UITableViewDataSource, public UITableViewDelegate {
    JV_CLASS(JVSelectCitySearchManager, NSObject)
public:
    static constexpr const char* kCellId = "cell_id";

    void setDelegate(std::weak_ptr<JVSelectCitySearchManagerDelegate> delegate) { m_delegate = std::move(delegate); }
    // An empty list empties the results.
    void updateWithResultCitys(std::vector<JarvoSmartCityModel> cities) { m_resultCitys = std::move(cities); }
    const std::vector<JarvoSmartCityModel>& resultCitys() const { return m_resultCitys; }

    long numberOfSectionsInTableView(UITableView&) override { return 1; }
    long tableView_numberOfRowsInSection(UITableView&, long) override { return long(m_resultCitys.size()); }
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForHeaderInSection(UITableView&, long) override { return 0.01; }
    std::optional<double> tableView_heightForFooterInSection(UITableView&, long) override { return 0.01; }
    void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
    std::vector<JarvoSmartCityModel> m_resultCitys;
    std::weak_ptr<JVSelectCitySearchManagerDelegate> m_delegate;
};

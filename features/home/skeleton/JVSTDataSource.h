#pragma once

// The rows of one component-table load: one row per data object, in the
// configuration's order; a multiple-instance item gives one row per element
// of its list.
//   auto ds = JVSTDataSource::initWithEntity_andConfig(provider, config);
//   for (std::size_t i = 0; i < ds->getCellItemCount(); ++i)
//       use(ds->getCellDataSourceAtRowIndex(long(i)), ds->getCellHeightAtRowIndex(long(i)));

#include <memory>
#include <vector>

#include "features/home/skeleton/JVTSComponent.h"
#include "features/home/skeleton/JVTSViewConfig.h"

struct JVSTCellDataSource {
    JVTSViewDataPtr entity;
    JVTSViewConfigItem::Self cfgItem;

    static std::shared_ptr<JVSTCellDataSource> initWithEntity_andConfigItem(JVTSViewDataPtr entity,
        JVTSViewConfigItem::Self item);
};
using JVSTCellDataSourcePtr = std::shared_ptr<JVSTCellDataSource>;

class JVSTDataSource {
public:
    // Made with its rows built at once.
    static std::shared_ptr<JVSTDataSource> initWithEntity_andConfig(std::shared_ptr<JVTSIViewDataProvider> entity,
        std::shared_ptr<JVTSViewConfig> cfg);

    // The rows again, from scratch.
    void buildCellItems();
    // Another provider, then the rows from it.
    void reBuildCellDataSource(std::shared_ptr<JVTSIViewDataProvider> entity);
    // A non-empty list replaces an empty row list or goes after a non-empty
    // one; an empty list changes nothing.
    void addCellDataSource(const std::vector<JVSTCellDataSourcePtr>& items);
    std::size_t getCellItemCount() const { return m_cellItems.size(); }
    // Nothing for a row outside the list.
    JVSTCellDataSourcePtr getCellDataSourceAtRowIndex(long row) const;
    // 0 unless the row's item names a data protocol its data answers and a
    // view class with a size; else that size's height at the screen's width.
    double getCellHeightAtRowIndex(long row) const;
    // One row, when the data answers the item's data protocol.
    void addCellItemLegal_configItem(const JVTSViewDataPtr& data, const JVTSViewConfigItem::Self& item);

    const std::shared_ptr<JVTSViewConfig>& cfg() const { return m_cfg; }
    const std::shared_ptr<JVTSIViewDataProvider>& entity() const { return m_entity; }
    const std::vector<JVSTCellDataSourcePtr>& cellItems() const { return m_cellItems; }

private:
    std::shared_ptr<JVTSViewConfig> m_cfg;
    std::shared_ptr<JVTSIViewDataProvider> m_entity;
    std::vector<JVSTCellDataSourcePtr> m_cellItems;
};

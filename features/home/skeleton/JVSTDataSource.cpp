/*
 * Flattens a component configuration into table rows, each pairing a data object with the item
 * that asked for it. A build walks the items in order, asks the provider for their data and passes
 * each object through one protocol check. Heights are not stored: each request asks the registered
 * component class again, so they follow the data as it is then.
 */
#include "features/home/skeleton/JVSTDataSource.h"

#include <limits>

#include "platform/uikit/view/UIScreen.h"

JVSTCellDataSourcePtr JVSTCellDataSource::initWithEntity_andConfigItem(JVTSViewDataPtr entity, JVTSViewConfigItem::Self item)
{
    auto row = std::make_shared<JVSTCellDataSource>();
    row->entity = std::move(entity);
    row->cfgItem = std::move(item);
    return row;
}

std::shared_ptr<JVSTDataSource> JVSTDataSource::initWithEntity_andConfig(std::shared_ptr<JVTSIViewDataProvider> entity,
    std::shared_ptr<JVTSViewConfig> cfg)
{
    auto ds = std::make_shared<JVSTDataSource>();
    ds->m_entity = std::move(entity);
    ds->m_cfg = std::move(cfg);
    ds->buildCellItems();
    return ds;
}

void JVSTDataSource::buildCellItems()
{
    // Cleared before the check below, so a missing provider or configuration gives an empty list,
    // not the old rows. Rows added through addCellDataSource are dropped too.
    m_cellItems.clear();
    if (!m_cfg || !m_entity)
        return;
    for (const auto& item : m_cfg->cfgs()) {
        if (!item)
            continue;
        if (item->isMultipleInstance) {
            // The provider is asked for its list before each element: it
            // gives the same list throughout one build.
            for (std::size_t i = 0;; ++i) {
                auto list = m_entity->getGroupViewData(item->dataProtocol, item->viewIndentify);
                if (i >= list.size())
                    break;
                // A refused element leaves no gap: if the second of three is refused, the third
                // becomes the second row, so a row index is not an element index.
                addCellItemLegal_configItem(list[i], item);
            }
        } else {
            addCellItemLegal_configItem(m_entity->getViewData(item->dataProtocol, item->viewIndentify), item);
        }
    }
}

void JVSTDataSource::reBuildCellDataSource(std::shared_ptr<JVTSIViewDataProvider> entity)
{
    m_entity = std::move(entity);
    buildCellItems();
}

void JVSTDataSource::addCellDataSource(const std::vector<JVSTCellDataSourcePtr>& items)
{
    // These rows are taken as they are, without the protocol check that built rows pass.
    if (items.empty())
        return;
    if (m_cellItems.empty())
        m_cellItems = items;
    else
        m_cellItems.insert(m_cellItems.end(), items.begin(), items.end());
}

JVSTCellDataSourcePtr JVSTDataSource::getCellDataSourceAtRowIndex(long row) const
{
    if (row < 0 || std::size_t(row) >= m_cellItems.size())
        return nullptr;
    return m_cellItems[std::size_t(row)];
}

double JVSTDataSource::getCellHeightAtRowIndex(long row) const
{
    auto cell = getCellDataSourceAtRowIndex(row);
    if (!cell || !cell->cfgItem || cell->cfgItem->dataProtocol.empty() || cell->cfgItem->viewClass.empty())
        return 0;
    // Checked again here because rows from addCellDataSource have not been through
    // addCellItemLegal_configItem.
    if (!JVTSComponentClasses::dataAdopts(cell->entity, cell->cfgItem->dataProtocol))
        return 0;
    auto operations = JVTSComponentClasses::find(cell->cfgItem->viewClass);
    if (!operations || !operations->getViewSizeWithEntity)
        return 0;
    // The unlimited height lets the component report the height it needs at this width.
    CGSize prefer { UIScreen::mainScreen()->bounds().size.width, std::numeric_limits<double>::max() };
    return operations->getViewSizeWithEntity(cell->entity, prefer).height;
}

void JVSTDataSource::addCellItemLegal_configItem(const JVTSViewDataPtr& data, const JVTSViewConfigItem::Self& item)
{
    if (item && JVTSComponentClasses::dataAdopts(data, item->dataProtocol))
        m_cellItems.push_back(JVSTCellDataSource::initWithEntity_andConfigItem(data, item));
}

#include "features/scene/condition/JVSelectCitySearchManager.h"

#include "features/scene/condition/JVSelectCityViewCell.h"

JV_REGISTER_CLASS(JVSelectCitySearchManager);

std::shared_ptr<UITableViewCell> JVSelectCitySearchManager::tableView_cellForRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<JVSelectCityViewCell>(tableView.dequeueReusableCellWithIdentifier_forIndexPath(kCellId, indexPath));
    if (cell && indexPath.row() < long(m_resultCitys.size()))
        cell->setItem_isSelect_isSearchCell_indexChar(m_resultCitys[std::size_t(indexPath.row())].city, false, true, "");
    return cell;
}

void JVSelectCitySearchManager::tableView_didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    if (indexPath.row() >= long(m_resultCitys.size()))
        return;
    auto city = m_resultCitys[std::size_t(indexPath.row())];
    if (auto delegate = m_delegate.lock())
        delegate->JVSelectCitySearchManagerDidSelectCity(city);
}

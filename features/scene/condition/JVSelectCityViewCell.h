#pragma once
// JVSelectCityViewCell: a city of the city list or of its search results:
// the group's letter in a narrow column (first row of a group only), then
// the city's name.
//
//   cell->setItem_isSelect_isSearchCell_indexChar("Shanghai", false, false, "S");
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/lists/UITableViewCell.h"

class UILabel;

class JVSelectCityViewCell : public UITableViewCell {
    JV_CLASS(JVSelectCityViewCell, UITableViewCell)
public:
    JVSelectCityViewCell();
    // A search cell's name is tagged apart from the list's.
    void setItem_isSelect_isSearchCell_indexChar(const std::string& name, bool isSelect, bool isSearchCell, const std::string& indexChar);
    void layoutSubviews() override;

    const std::shared_ptr<UILabel>& headIndex() const { return m_headIndex; }
    const std::shared_ptr<UILabel>& titleLabel() const { return m_titleLabel; }
    bool isSelect() const { return m_isSelect; }

private:
    std::shared_ptr<UILabel> m_headIndex;
    std::shared_ptr<UILabel> m_titleLabel;
    bool m_isSelect { false };
};

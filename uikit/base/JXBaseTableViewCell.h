#pragma once
// JXBaseTableViewCell: a list row designed 88 points high with a top and a
// bottom hairline and a right arrow, all hidden until a subclass shows
// them. Their places are fixed when the cell is made.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/lists/UITableViewCell.h"

class UIImageView;

class JXBaseTableViewCell : public UITableViewCell {
    JV_CLASS(JXBaseTableViewCell, UITableViewCell)
public:
    JXBaseTableViewCell();
    JXBaseTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier);

    std::shared_ptr<UIView> bottomLineView() const { return m_bottomLine; }
    std::shared_ptr<UIView> topLineView() const { return m_topLine; }
    std::shared_ptr<UIImageView> rightArrowImageView() const { return m_arrow; }

private:
    void setupParts();

    std::shared_ptr<UIView> m_bottomLine;
    std::shared_ptr<UIView> m_topLine;
    std::shared_ptr<UIImageView> m_arrow;
};

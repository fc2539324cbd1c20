#pragma once
// JVAManualMenuTableViewCell: one level-1 category down the browser's
// left side: its name (two lines at most) and, when it is the selected
// one, a bar in the theme's colour along its left edge on white.
//
// Thread rule: main queue.

#include <memory>
#include <string>

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/lists/UITableViewCell.h"

class JVAManualMenuTableViewCell : public UITableViewCell {
    JV_CLASS(JVAManualMenuTableViewCell, UITableViewCell)
public:
    JVAManualMenuTableViewCell() : JVAManualMenuTableViewCell(UITableViewCellStyle::Default, kClassName) { }
    JVAManualMenuTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier);

    void bindTitle_selected(const std::string& title, bool selected);
    bool isSelectedRow() const { return m_selectedRow; }
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UIImageView> indicatorBar() const { return m_indicatorBar; }

    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UIImageView> m_indicatorBar;
    bool m_selectedRow { false };
};

#pragma once
// One reading of the dashboard page: icon, room and name, value with its
// unit, and an arrow when the reading offers a choice of units.
//
// Thread-safety: main thread.

#include <memory>

#include "uikit/table/JVTableViewCell.h"

class UIImageView;
class UILabel;

class JVHomeDashboardCell : public JVTableViewCell {
    JV_CLASS(JVHomeDashboardCell, JVTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
    void layoutSubviews() override;

    std::shared_ptr<UILabel> nameLabel() const { return m_nameLabel; }
    std::shared_ptr<UILabel> valueLabel() const { return m_valueLabel; }
    std::shared_ptr<UIImageView> arrowImageView() const { return m_arrowImageView; }

private:
    std::shared_ptr<UIView> m_containerView;
    std::shared_ptr<UIImageView> m_dashImageView, m_arrowImageView;
    std::shared_ptr<UILabel> m_nameLabel, m_valueLabel;
    bool m_show { false };
};

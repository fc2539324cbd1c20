#pragma once
// JVNetworkCommonTableViewCell: a fact of the network check, its title on
// the left and its value on the right, both 16 points; customData {"name",
// "detail"}, or bindTitle_subTitle.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/controls/UILabel.h"
#include "uikit/table/JVTableViewCell.h"

class JVNetworkCommonTableViewCell : public JVTableViewCell {
    JV_CLASS(JVNetworkCommonTableViewCell, JVTableViewCell)
public:
    static constexpr const char* kIdentifier = "JVNetworkCommonTableViewCell";

    void initView() override;
    void cellWillAppear() override;
    void bindTitle_subTitle(const std::string& title, const std::string& subTitle);
    void layoutSubviews() override;
    std::shared_ptr<UILabel> titleLabel() const { return m_title; }
    std::shared_ptr<UILabel> valueLabel() const { return m_value; }

private:
    std::shared_ptr<UILabel> m_title, m_value;
};

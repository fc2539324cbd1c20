#pragma once
// JVSelectDPTableViewCell: a value row of the data-point condition picker.
// Its raw model is the value row ([value, name] or, for "held for a
// while", [value, name, "fake"]); its custom data the picker's chosen row
// ("selectedRow") and the held time an edited condition keeps
// ("detailText"). A plain row shows a tick, filled when it is the chosen
// one; a held row shows an arrow instead, and its held time beside it.
//
//   m.cls("item", "JVSelectDPTableViewCell");
//   m.cell("item").height(48).rawModel(row)
//       .customData(Value::dict({ { "selectedRow", dp.selectedRow }, { "detailText", "" } }));
//
// Thread-safety: main thread only.

#include <memory>

#include "uikit/table/JVTableViewCell.h"

class UIImageView;
class UILabel;

class JVSelectDPTableViewCell : public JVTableViewCell {
    JV_CLASS(JVSelectDPTableViewCell, JVTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
    void layoutSubviews() override;
    void setChecked(bool checked);

    const std::shared_ptr<UILabel>& titleLabel() const { return m_titleLabel; }
    const std::shared_ptr<UILabel>& detailLabel() const { return m_detailLabel; }
    const std::shared_ptr<UIImageView>& arrowImageView() const { return m_arrowImageView; }
    const std::shared_ptr<UIImageView>& checkImageView() const { return m_checkImageView; }
    bool isChecked() const { return m_checked; }

private:
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UILabel> m_detailLabel;
    std::shared_ptr<UIImageView> m_arrowImageView;
    std::shared_ptr<UIImageView> m_checkImageView;
    bool m_checked { false };
};

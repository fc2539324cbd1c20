#pragma once
// JVActivatorSearchCell: one product the search found: its picture (the
// placeholder until the cloud's comes), its name on up to two lines
// holding to its text, and the arrow at the trailing edge. Lengths follow
// the screen's width over 375.
//
//   auto cell = JVActivatorSearchCell::cellWithTableView(table);
//   cell->setModel(product);
//
// Thread-safety: main thread only.

#include <memory>

#include "features/pairing/flow/JVActivatorBaseCell.h"
#include "features/pairing/model/JVPairingModels.h"

class UIImageView;
class UILabel;

class JVActivatorSearchCell : public JVActivatorBaseCell {
    JV_CLASS(JVActivatorSearchCell, JVActivatorBaseCell)
public:
    static constexpr const char* kPlaceholder = "Activator.bundle/jv_add_device_placeholder";
    static constexpr const char* kArrow = "DURezadIviverirArovudeVir.bundle/cell_view_arrow";
    // 72 design points.
    static double rowHeight();

    JVActivatorSearchCell();
    JVActivatorSearchCell(UITableViewCellStyle style, std::string reuseIdentifier);

    static const char* identifier() { return kClassName; }
    // A reused cell of that identifier, or a new one in the default style.
    static std::shared_ptr<JVActivatorSearchCell> cellWithTableView(UITableView& tableView);

    void setModel(const JVDeviceCategoryModel& model);
    const JVDeviceCategoryModel& model() const { return m_model; }
    const std::shared_ptr<UIImageView>& iconView() const { return m_iconView; }
    const std::shared_ptr<UILabel>& nameLabel() const { return m_nameLabel; }
    const std::shared_ptr<UIImageView>& arrowView() const { return m_arrowView; }
    void layoutSubviews() override;

private:
    void build();

    JVDeviceCategoryModel m_model;
    std::shared_ptr<UIImageView> m_iconView;
    std::shared_ptr<UILabel> m_nameLabel;
    std::shared_ptr<UIImageView> m_arrowView;
};

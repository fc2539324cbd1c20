#pragma once
// JVAMeshBleActiveCell: one node of the mesh activation step: its name, a
// rename button, and for a node that failed a warning mark with the error
// under the name (the name then sits 9 points higher). Frames are fixed
// against the screen's width, as the step's card is.
//
//   auto cell = JVActivatorBaseCell::cellWithTableView<JVAMeshBleActiveCell>(table, indexPath);
//   cell->setDeviceModel(model);
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <string>

#include "features/pairing/flow/JVActivatorBaseCell.h"
#include "platform/foundation/NSError.h"

class UIButton;
class UIImageView;
class UILabel;

struct JVAMeshBleActiveModel {
    std::string name;
    std::optional<NSError> error;
    std::string nodeId;
    std::string devId;
    bool renameHidden { false };
};

class JVAMeshBleActiveCell : public JVActivatorBaseCell {
    JV_CLASS(JVAMeshBleActiveCell, JVActivatorBaseCell)
public:
    static constexpr double kRowHeight = 75;
    static constexpr const char* kRenameImage = "DURezadIviverirArovudeVir.bundle/jv_adddevice_rename";
    static constexpr const char* kWarningImage = "Activator.bundle/jv_adddevice_failure";

    JVAMeshBleActiveCell();
    JVAMeshBleActiveCell(UITableViewCellStyle style, std::string reuseIdentifier);

    void setDeviceModel(const JVAMeshBleActiveModel& model);
    const JVAMeshBleActiveModel& deviceModel() const { return m_deviceModel; }

    const std::shared_ptr<UILabel>& titleLabel() const { return m_titleLabel; }
    const std::shared_ptr<UILabel>& detailLabel() const { return m_detailLabel; }
    const std::shared_ptr<UIButton>& renameButton() const { return m_renameButton; }
    const std::shared_ptr<UIImageView>& warningView() const { return m_warningView; }
    const std::shared_ptr<UIView>& bottomLineView() const { return m_bottomLineView; }
    void layoutSubviews() override;

private:
    void build();

    JVAMeshBleActiveModel m_deviceModel;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UILabel> m_detailLabel;
    std::shared_ptr<UIButton> m_renameButton;
    std::shared_ptr<UIImageView> m_warningView;
    std::shared_ptr<UIView> m_bottomLineView;
};

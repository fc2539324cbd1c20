#pragma once
// JVScanResultCell: one gateway of the wired flow's list: its picture
// (the cloud's, else the gateway picture), its name (else "smart
// gateway"), "can connect" under it, and the activate button.
//
//   cell->setCellModel(gateway);
//   cell->activeButton()->addTarget(...);
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/lists/UITableViewCell.h"
#include "platform/uikit/view/UIInstanceNames.h"

class UIButton;
class UIImageView;
class UILabel;

struct JVScanResultModel {
    std::string name;
    std::string iconUrl;
    // The found gateway's product id, handed on when it is picked.
    std::string deviceId;
    std::string gwId;
};

class JVScanResultCell : public UITableViewCell {
    JV_CLASS(JVScanResultCell, UITableViewCell)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr const char* kGatewayIcon = "Activator.bundle/jv_gateway_icon";
    static constexpr double kRowHeight = 96;
    // Spelled so: the reuse identifier is the class's own name.
    static const char* identifer() { return kClassName; }

    JVScanResultCell();

    void setCellModel(const JVScanResultModel& model);
    const JVScanResultModel& cellModel() const { return m_model; }
    // The text a row shows as its title.
    static std::string title(const JVScanResultModel& model);

    const std::shared_ptr<UIImageView>& iconImageView() const { return m_iconImageView; }
    const std::shared_ptr<UILabel>& titleLabel() const { return m_titleLabel; }
    const std::shared_ptr<UILabel>& subTitleLabel() const { return m_subTitleLabel; }
    const std::shared_ptr<UIButton>& activeButton() const { return m_activeButton; }

    void layoutSubviews() override;

private:
    JVScanResultModel m_model;
    std::shared_ptr<UIImageView> m_iconImageView;
    std::shared_ptr<UILabel> m_titleLabel, m_subTitleLabel;
    std::shared_ptr<UIButton> m_activeButton;
};

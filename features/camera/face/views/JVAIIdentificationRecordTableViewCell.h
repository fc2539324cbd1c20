#pragma once
// JVAIIdentificationRecordTableViewCell: one record of the home's record
// list: the picture at the left (104 × 78), the person's name (or
// "unnamed"), the time and camera below it, and the edit mark at the right.
//
// Thread-safety: main thread only.

#include <memory>

#include "features/camera/face/JVAIIdentificationRecordModel.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UITableViewCell.h"

class JVAIIdentificationRecordTableViewCell : public UITableViewCell {
    JV_CLASS(JVAIIdentificationRecordTableViewCell, UITableViewCell)
public:
    JVAIIdentificationRecordTableViewCell();
    JVAIIdentificationRecordTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier);

    void setIdentificationRecordModel(const std::shared_ptr<JVAIIdentificationRecordModel>& model);
    const std::shared_ptr<JVAIIdentificationRecordModel>& identificationRecordModel() const { return m_model; }
    const std::shared_ptr<UIImageView>& leftImageView() const { return m_picture; }
    const std::shared_ptr<UILabel>& nameLabel() const { return m_name; }
    const std::shared_ptr<UILabel>& subTitleLabel() const { return m_subTitle; }
    const std::shared_ptr<UIImageView>& iconView() const { return m_icon; }
    const UIImagePtr& placeholderImage() const { return m_placeholder; }

    void layoutSubviews() override;

private:
    std::shared_ptr<JVAIIdentificationRecordModel> m_model;
    UIImagePtr m_placeholder;
    std::shared_ptr<UIImageView> m_picture;
    std::shared_ptr<UILabel> m_name;
    std::shared_ptr<UILabel> m_subTitle;
    std::shared_ptr<UIImageView> m_icon;
};

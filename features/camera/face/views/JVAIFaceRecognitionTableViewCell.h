#pragma once
// JVAIFaceRecognitionTableViewCell: a table row of one sighting of a person:
// when ("yyyy-MM-dd HH:mm", local time), which camera, and the edit mark at
// the right.
//
// Thread-safety: main thread only.

#include <memory>

#include "features/camera/face/JVAIFaceRecognitionModel.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UITableViewCell.h"

class JVAIFaceRecognitionTableViewCell : public UITableViewCell {
    JV_CLASS(JVAIFaceRecognitionTableViewCell, UITableViewCell)
public:
    JVAIFaceRecognitionTableViewCell();
    JVAIFaceRecognitionTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier);

    void setFaceRecognitionModel(const std::shared_ptr<JVAIFaceRecognitionModel>& model);
    const std::shared_ptr<JVAIFaceRecognitionModel>& faceRecognitionModel() const { return m_model; }
    const std::shared_ptr<UILabel>& timeLabel() const { return m_time; }
    const std::shared_ptr<UILabel>& positionLabel() const { return m_position; }
    const std::shared_ptr<UIImageView>& iconView() const { return m_icon; }

    void layoutSubviews() override;

private:
    std::shared_ptr<JVAIFaceRecognitionModel> m_model;
    std::shared_ptr<UILabel> m_time;
    std::shared_ptr<UILabel> m_position;
    std::shared_ptr<UIImageView> m_icon;
};

#pragma once
// JVAIFaceDetailCollectionViewCell: one sighting of a person in the
// person's record grid: the face on its frame, the time on a dark bar at
// the bottom and, in edit mode, the mark in the bottom-right corner.
//
// Thread-safety: main thread only.

#include <memory>

#include "features/camera/face/JVAIFaceRecognitionModel.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UICollectionViewCell.h"

class JVAIFaceDetailCollectionViewCell : public UICollectionViewCell {
    JV_CLASS(JVAIFaceDetailCollectionViewCell, UICollectionViewCell)
public:
    static constexpr const char* kIdentifier = "JVAIFaceDetailCollectionViewCell";

    explicit JVAIFaceDetailCollectionViewCell(const CGRect& frame = {});

    void setModel(const std::shared_ptr<JVAIFaceRecognitionModel>& model);
    const std::shared_ptr<JVAIFaceRecognitionModel>& model() const { return m_model; }
    const std::shared_ptr<UIImageView>& backgroundImageView() const { return m_background; }
    const std::shared_ptr<UIImageView>& faceImageView() const { return m_face; }
    const std::shared_ptr<UILabel>& timeLabel() const { return m_time; }
    const std::shared_ptr<UIImageView>& iconView() const { return m_icon; }
    const UIImagePtr& placeholderImage() const { return m_placeholder; }

    void layoutSubviews() override;

private:
    // The frame, the face, the time bar and the mark, later ones on top.
    void setUpUI();

    std::shared_ptr<JVAIFaceRecognitionModel> m_model;
    UIImagePtr m_placeholder;
    std::shared_ptr<UIImageView> m_background;
    std::shared_ptr<UIImageView> m_face;
    std::shared_ptr<UIView> m_bar;
    std::shared_ptr<UILabel> m_time;
    std::shared_ptr<UIImageView> m_icon;
};

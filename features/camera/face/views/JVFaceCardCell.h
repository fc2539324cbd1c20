#pragma once
// JVFaceCardCell: one unconfirmed face as a card: the scene picture on the
// top 19/30, the round cut-out face across its lower edge, the time of day
// and the camera's name below.
//
// Thread-safety: main thread only.

#include <memory>

#include "features/camera/face/JVFaceStrangerModel.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UICollectionViewCell.h"

class JVFaceCardCell : public UICollectionViewCell {
    JV_CLASS(JVFaceCardCell, UICollectionViewCell)
public:
    explicit JVFaceCardCell(const CGRect& frame = {});

    void setModel(const std::shared_ptr<JVFaceStrangerModel>& model);
    const std::shared_ptr<JVFaceStrangerModel>& model() const { return m_model; }
    const std::shared_ptr<UIImageView>& photoImageView() const { return m_photo; }
    const std::shared_ptr<UIImageView>& faceImageView() const { return m_face; }
    const std::shared_ptr<UILabel>& timeLabel() const { return m_time; }
    const std::shared_ptr<UILabel>& deviceNameLabel() const { return m_device; }

    void layoutSubviews() override;

private:
    std::shared_ptr<JVFaceStrangerModel> m_model;
    std::shared_ptr<UIImageView> m_photo;
    std::shared_ptr<UIImageView> m_face;
    std::shared_ptr<UILabel> m_time;
    std::shared_ptr<UILabel> m_device;
};

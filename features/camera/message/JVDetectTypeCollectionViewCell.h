#pragma once
// JVDetectTypeCollectionViewCell: one entry of the alarm list's type
// filter: the type's label, centred, in the accent colour while the entry
// is the selected one.

#include <memory>
#include <optional>

#include "features/camera/message/JVCameraMessageTypeModel.h"
#include "platform/uikit/lists/UICollectionViewCell.h"
#include "platform/uikit/controls/UILabel.h"

class JVDetectTypeCollectionViewCell : public UICollectionViewCell {
    JV_CLASS(JVDetectTypeCollectionViewCell, UICollectionViewCell)
public:
    JVDetectTypeCollectionViewCell();

    const std::optional<JVCameraMessageTypeModel>& model() const { return m_model; }
    void setModel(const JVCameraMessageTypeModel& model);
    std::shared_ptr<UILabel> typeStrLabel() const { return m_typeStrLabel.lock(); }

    void setSelected(bool selected) override;
    void layoutSubviews() override;

private:
    std::optional<JVCameraMessageTypeModel> m_model;
    // The content view holds it.
    std::weak_ptr<UILabel> m_typeStrLabel;
};

#pragma once
// JVFaceCollectionViewCell: one person of the face grid: the face picture
// on its square frame, the name below (or the "unnamed" text), and while
// editing a selection tag in the square's bottom-right corner. A disabled
// cell is faded to 0.2, takes no touches and leaves editing.
//
// Thread-safety: main thread only.

#include <memory>

#include "features/camera/face/JVFaceAquaintanceModel.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UICollectionViewCell.h"

class JVFaceCollectionViewCell : public UICollectionViewCell {
    JV_CLASS(JVFaceCollectionViewCell, UICollectionViewCell)
public:
    explicit JVFaceCollectionViewCell(const CGRect& frame = {});

    void setModel(const std::shared_ptr<JVFaceAquaintanceModel>& model);
    const std::shared_ptr<JVFaceAquaintanceModel>& model() const { return m_model; }
    void setBackgroundImage(UIImagePtr image) { m_background->setImage(std::move(image)); }
    UIImagePtr backgroundImage() const { return m_background->image(); }
    void setSelectedTagImage_unselectTagImage(UIImagePtr selected, UIImagePtr unselected);
    void setEditing(bool editing);
    bool isEditing() const { return m_editing; }
    void setEnable(bool enable);
    bool isEnable() const { return m_enable; }
    void setFaceSelected(bool selected);
    bool isFaceSelected() const { return m_tag->isSelected(); }

    const std::shared_ptr<UIImageView>& backgroundImageView() const { return m_background; }
    const std::shared_ptr<UIImageView>& faceImageView() const { return m_face; }
    const std::shared_ptr<UILabel>& titleLabel() const { return m_title; }
    const std::shared_ptr<UIButton>& selectTag() const { return m_tag; }

    void layoutSubviews() override;

private:
    bool m_enable { true };
    bool m_editing { false };
    std::shared_ptr<JVFaceAquaintanceModel> m_model;
    std::shared_ptr<UIImageView> m_background;
    std::shared_ptr<UIImageView> m_face;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UIButton> m_tag;
};

#include "features/camera/face/views/JVFaceCollectionViewCell.h"

#include "features/camera/face/views/JVFacePicture.h"
#include "features/camera/face/views/JVFaceStyle.h"
#include "features/camera/face/views/JVFaceTexts.h"
#include "platform/uikit/graphics/UIFont.h"

JV_REGISTER_CLASS(JVFaceCollectionViewCell);

JVFaceCollectionViewCell::JVFaceCollectionViewCell(const CGRect& frame)
    : UICollectionViewCell(frame)
{
    m_background = std::make_shared<UIImageView>(CGRect { 0, 0, 72, 72 });
    m_face = std::make_shared<UIImageView>(CGRect { 0, 0, 60, 60 });
    m_face->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_face->setClipsToBounds(true);
    m_title = jvFaceLabel(12, jvFacePrimaryColor());
    m_title->setTextAlignment(NSTextAlignment::Center);
    m_tag = std::make_shared<UIButton>();
    m_tag->setFrame({ 0, 0, 22, 22 });
    m_tag->setHidden(true);
    m_tag->setUserInteractionEnabled(false);
    for (const auto& part : std::initializer_list<std::shared_ptr<UIView>> { m_background, m_face, m_title, m_tag })
        contentView()->addSubview(part);
}

void JVFaceCollectionViewCell::setModel(const std::shared_ptr<JVFaceAquaintanceModel>& model)
{
    m_model = model;
    if (!model)
        return;
    jvFaceLoadPicture(m_face, model->facePath, model->encryption);
    m_title->setText(jvFaceNameOrUnnamed(model->name));
    setAccessibilityLabel(m_title->text());
}

void JVFaceCollectionViewCell::setSelectedTagImage_unselectTagImage(UIImagePtr selected, UIImagePtr unselected)
{
    m_tag->setImage(std::move(unselected), UIControlStateNormal);
    m_tag->setImage(std::move(selected), UIControlStateSelected);
}

void JVFaceCollectionViewCell::setEditing(bool editing)
{
    m_editing = editing;
    m_tag->setHidden(!editing);
}

void JVFaceCollectionViewCell::setEnable(bool enable)
{
    m_enable = enable;
    setAlpha(enable ? 1.0 : 0.2);
    setUserInteractionEnabled(enable);
    if (!enable)
        setEditing(false);
}

void JVFaceCollectionViewCell::setFaceSelected(bool selected)
{
    if (m_editing)
        m_tag->setSelected(selected);
}

void JVFaceCollectionViewCell::layoutSubviews()
{
    UICollectionViewCell::layoutSubviews();
    double w = bounds().size.width;
    m_background->setFrame({ 0, 0, w, w });
    m_face->setFrame({ 5, 5, w - 10, w - 10 });
    m_title->setFrame({ 0, w + 6, w, 20 });
    m_tag->setFrame({ w - 22, w - 22, 22, 22 });
}

#include "features/camera/face/views/JVFaceCardCell.h"

#include "features/camera/face/views/JVFacePicture.h"
#include "features/camera/face/views/JVFaceStyle.h"
#include "features/camera/face/views/JVFaceTexts.h"

JV_REGISTER_CLASS(JVFaceCardCell);

JVFaceCardCell::JVFaceCardCell(const CGRect& frame)
    : UICollectionViewCell(frame)
{
    m_photo = std::make_shared<UIImageView>();
    m_photo->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_photo->setClipsToBounds(true);
    m_face = std::make_shared<UIImageView>();
    m_face->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_face->layer()->setCornerRadius(40);
    m_face->setClipsToBounds(true);
    m_time = jvFaceLabel(15, jvFacePrimaryColor());
    m_time->setTextAlignment(NSTextAlignment::Center);
    m_device = jvFaceLabel(15, jvFacePrimaryColor());
    m_device->setTextAlignment(NSTextAlignment::Center);
    for (const auto& part : std::initializer_list<std::shared_ptr<UIView>> { m_photo, m_face, m_time, m_device })
        contentView()->addSubview(part);
    contentView()->layer()->setCornerRadius(12);
    contentView()->setClipsToBounds(true);
    contentView()->setBackgroundColor(UIColor::whiteColor());
}

void JVFaceCardCell::setModel(const std::shared_ptr<JVFaceStrangerModel>& model)
{
    m_model = model;
    if (!model)
        return;
    jvFaceLoadPicture(m_photo, model->scenePath, model->encryption);
    jvFaceLoadPicture(m_face, model->facePath, model->encryption);
    m_time->setText(jvFaceTime(model->createTime, "HH:mm:ss"));
    m_device->setText(model->devName);
}

void JVFaceCardCell::layoutSubviews()
{
    UICollectionViewCell::layoutSubviews();
    double w = bounds().size.width, h = bounds().size.height;
    double scene = h * 0.6333333333333333;
    m_photo->setFrame({ 0, 0, w, scene });
    m_face->setFrame({ w / 2 - 40, scene - 40, 80, 80 });
    m_time->setFrame({ 0, scene + 40 + 10, w, 21 });
    m_device->setFrame({ 0, scene + 40 + 10 + 21, w, 21 });
}

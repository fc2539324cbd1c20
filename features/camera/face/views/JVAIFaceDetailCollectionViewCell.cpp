/*
 * Shows one sighting as a thumbnail. The constructor builds the views once; setModel then fills
 * them for each record, and layoutSubviews places them from the cell's current size. The
 * placeholder made at construction serves as the first picture and is handed to every later load.
 */
#include "features/camera/face/views/JVAIFaceDetailCollectionViewCell.h"

#include <algorithm>

#include "features/camera/face/views/JVFacePicture.h"
#include "features/camera/face/views/JVFaceStyle.h"
#include "features/camera/face/views/JVFaceTexts.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVAIFaceDetailCollectionViewCell);

JVAIFaceDetailCollectionViewCell::JVAIFaceDetailCollectionViewCell(const CGRect& frame)
    : UICollectionViewCell(frame)
{
    setBackgroundColor(UIColor::whiteColor());
    m_placeholder = jvFacePlaceholder();
    setUpUI();
}

void JVAIFaceDetailCollectionViewCell::setUpUI()
{
    m_background = std::make_shared<UIImageView>(UIImage::imageNamed("jv_aiface_face_bg"));
    m_face = std::make_shared<UIImageView>(m_placeholder);
    m_face->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_face->setClipsToBounds(true);
    m_bar = std::make_shared<UIView>();
    m_bar->setBackgroundColor(UIColor::colorWithWhite(0, 0.8));
    m_time = jvFaceLabel(10, 0x989898);
    m_bar->addSubview(m_time);
    m_icon = std::make_shared<UIImageView>();
    // Subviews added later are drawn on top, so this order puts the bar over the face and the mark
    // over the bar.
    for (const auto& part : std::initializer_list<std::shared_ptr<UIView>> { m_background, m_face, m_bar, m_icon })
        contentView()->addSubview(part);
}

void JVAIFaceDetailCollectionViewCell::setModel(const std::shared_ptr<JVAIFaceRecognitionModel>& model)
{
    m_model = model;
    // A null model is stored, but the views keep what they showed.
    if (!model)
        return;
    m_time->setText(jvFaceTime(model->timeStr, "HH:mm:ss"));
    jvFaceLoadPicture(m_face, model->facePath, model->encryption, m_placeholder);
    jvFaceShowMark(*m_icon, model->rightIconType);
    setAccessibilityLabel(m_time->text());
}

void JVAIFaceDetailCollectionViewCell::layoutSubviews()
{
    UICollectionViewCell::layoutSubviews();
    CGRect b = contentView()->bounds();
    m_background->setFrame(b);
    // A 5 point border of the background stays visible around the face. The size stops at 0 for
    // cells under 10 points, such as one created with the default empty frame.
    m_face->setFrame({ 5, 5, std::max(0.0, b.size.width - 10), std::max(0.0, b.size.height - 10) });
    m_bar->setFrame({ 0, b.size.height - 18, b.size.width, 18 });
    CGSize t = m_time->sizeThatFits({ b.size.width, 18 });
    // 15 in from the left, or less where that would cut the time off a small thumbnail.
    double width = std::min(t.width, b.size.width);
    // In a cell 100 wide, a time 40 wide starts at 15; in one 46 wide it starts at 6, and its end
    // still meets the edge.
    double left = std::clamp(b.size.width - width, 0.0, 15.0);
    m_time->setFrame({ left, (18 - std::min(t.height, 18.0)) / 2, width, std::min(t.height, 18.0) });
    // The mark is 22 high on an 18 high bar, so it rises 4 points over the face.
    m_icon->setFrame({ b.size.width - 22, b.size.height - 22, 22, 22 });
}

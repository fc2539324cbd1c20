/*
 * Shows one sighting as two lines of text with a mark at the right. setFaceRecognitionModel fills
 * the views and asks for a layout, and layoutSubviews then measures the new texts and stacks the
 * position under the time.
 */
#include "features/camera/face/views/JVAIFaceRecognitionTableViewCell.h"

#include <algorithm>

#include "features/camera/face/views/JVFacePicture.h"
#include "features/camera/face/views/JVFaceStyle.h"
#include "features/camera/face/views/JVFaceTexts.h"

JV_REGISTER_CLASS(JVAIFaceRecognitionTableViewCell);

JVAIFaceRecognitionTableViewCell::JVAIFaceRecognitionTableViewCell()
    : JVAIFaceRecognitionTableViewCell(UITableViewCellStyle::Default, {})
{
}

JVAIFaceRecognitionTableViewCell::JVAIFaceRecognitionTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
    contentView()->setBackgroundColor(UIColor::whiteColor());
    contentView()->setOpaque(true);
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_time = jvFaceLabel(15, 0x303030);
    m_position = jvFaceLabel(14, 0x8A8E91);
    m_icon = std::make_shared<UIImageView>();
    for (const auto& part : std::initializer_list<std::shared_ptr<UIView>> { m_time, m_position, m_icon })
        contentView()->addSubview(part);
}

void JVAIFaceRecognitionTableViewCell::setFaceRecognitionModel(const std::shared_ptr<JVAIFaceRecognitionModel>& model)
{
    // The model is kept even when null; the labels and mark then stay as they were.
    m_model = model;
    if (!model)
        return;
    m_time->setText(jvFaceTime(model->timeStr, "yyyy-MM-dd HH:mm"));
    m_position->setText(model->positionStr);
    jvFaceShowMark(*m_icon, model->rightIconType);
    // Frames depend on the text and image sizes, so new content needs a new layout even when the
    // row's size is unchanged.
    setNeedsLayout();
}

void JVAIFaceRecognitionTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    CGRect b = contentView()->bounds();
    // 15 points are kept at the left and 50 at the right for the mark: a row 320 wide leaves 255
    // for text.
    double room = std::max(0.0, b.size.width - 15 - 50);
    CGSize t = m_time->sizeThatFits({ room, b.size.height });
    m_time->setFrame({ 15, 15, std::min(t.width, room), t.height });
    CGSize p = m_position->sizeThatFits({ room, b.size.height });
    // The position starts 2 points below the time's measured height; a time 18 high puts it at 35.
    m_position->setFrame({ 15, 15 + t.height + 2, std::min(p.width, room), p.height });
    // Without an image the mark takes an empty frame.
    CGSize i = m_icon->image() ? m_icon->image()->size() : CGSize {};
    m_icon->setFrame({ b.size.width - 16 - i.width, (b.size.height - i.height) / 2, i.width, i.height });
}

/*
 * Shows one record with its picture at the left and two texts beside it. Setting a model starts
 * the picture load, fills the texts and mark, and requests a layout. layoutSubviews keeps the
 * picture at a fixed place and size, while the text frames follow what their labels measure.
 */
#include "features/camera/face/views/JVAIIdentificationRecordTableViewCell.h"

#include <algorithm>

#include "features/camera/face/views/JVFacePicture.h"
#include "features/camera/face/views/JVFaceStyle.h"
#include "features/camera/face/views/JVFaceTexts.h"
#include "foundation/localization/NSStringJVLocalized.h"

JV_REGISTER_CLASS(JVAIIdentificationRecordTableViewCell);

JVAIIdentificationRecordTableViewCell::JVAIIdentificationRecordTableViewCell()
    : JVAIIdentificationRecordTableViewCell(UITableViewCellStyle::Default, {})
{
}

JVAIIdentificationRecordTableViewCell::JVAIIdentificationRecordTableViewCell(UITableViewCellStyle style,
    std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
    contentView()->setBackgroundColor(UIColor::whiteColor());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    // Kept as a member because each picture load needs it again, not only the first display.
    m_placeholder = jvFacePlaceholder();
    m_picture = std::make_shared<UIImageView>(m_placeholder);
    m_picture->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_picture->setClipsToBounds(true);
    m_name = jvFaceLabel(14, 0x22242C);
    m_subTitle = jvFaceLabel(14, 0x22242C);
    // The time and the camera's name wrap rather than cut the name off; three
    // lines still end above the row's bottom margin.
    m_subTitle->setNumberOfLines(3);
    m_icon = std::make_shared<UIImageView>();
    for (const auto& part : std::initializer_list<std::shared_ptr<UIView>> { m_picture, m_name, m_subTitle, m_icon })
        contentView()->addSubview(part);
}

void JVAIIdentificationRecordTableViewCell::setIdentificationRecordModel(const std::shared_ptr<JVAIIdentificationRecordModel>& model)
{
    m_model = model;
    // With no model the row keeps its present picture, texts and mark.
    if (!model)
        return;
    jvFaceLoadPicture(m_picture, model->path, model->encryption, m_placeholder);
    m_name->setText(jvFaceNameOrUnnamed(model->name));
    // The localised sentence receives the time first and the camera's name second, so the order of
    // this list has to agree with the text's slots.
    m_subTitle->setText(jvFaceFill(jv_localized("ipc_ai_fr_record_list_action"), { jvFaceTime(model->createTime, "HH:mm:ss"), model->devName }));
    jvFaceShowMark(*m_icon, model->rightIconType);
    // A longer name or a sentence that wraps changes the label heights, which only a new layout
    // picks up.
    setNeedsLayout();
}

void JVAIIdentificationRecordTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    CGRect b = contentView()->bounds();
    m_picture->setFrame({ 16, 16, 104, 78 });
    // The text column starts at 132: the picture's margin and width, then a gap of 12.
    double left = 16 + 104 + 12;
    // 49 points stay free at the right for the mark and its margin. A row 320 wide leaves 139 for
    // text; one narrower than 181 leaves 0 rather than a negative width.
    double room = std::max(0.0, b.size.width - 49 - left);
    CGSize n = m_name->sizeThatFits({ room, b.size.height });
    m_name->setFrame({ left, 16, std::min(n.width, room), n.height });
    CGSize s = m_subTitle->sizeThatFits({ room, b.size.height });
    // The second text hangs 5 points below the name's measured height, so a name 17 high puts it
    // at 38. Its own height grows with the lines it wraps to.
    m_subTitle->setFrame({ left, 16 + n.height + 5, std::min(s.width, room), s.height });
    CGSize i = m_icon->image() ? m_icon->image()->size() : CGSize {};
    // The mark keeps its image's own size, centred in height and ending 16 points from the right
    // edge.
    m_icon->setFrame({ b.size.width - 16 - i.width, (b.size.height - i.height) / 2, i.width, i.height });
}

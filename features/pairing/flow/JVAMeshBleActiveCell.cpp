#include "features/pairing/flow/JVAMeshBleActiveCell.h"

#include <algorithm>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVAMeshBleActiveCell);

namespace {

std::shared_ptr<UILabel> rowLabel(double size, std::uint32_t colour, const CGRect& frame)
{
    auto label = std::make_shared<UILabel>(frame);
    label->setFont(UIFont::systemFontOfSize(size));
    label->setTextColor(JV_HexColor(colour));
    return label;
}

} // namespace

JVAMeshBleActiveCell::JVAMeshBleActiveCell()
    : JVActivatorBaseCell(UITableViewCellStyle::Default, kClassName)
{
    build();
}

JVAMeshBleActiveCell::JVAMeshBleActiveCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : JVActivatorBaseCell(style, std::move(reuseIdentifier))
{
    build();
}

void JVAMeshBleActiveCell::build()
{
    const double w = JV_ScreenWidth();
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(JV_HexColor(0xF9F9F9));
    m_titleLabel = rowLabel(16, 0x4A4A4A, CGRect::make(26, 26, w - 126, 22));
    m_detailLabel = rowLabel(12, 0x999999, CGRect::make(23, 40, w - 123, 17));
    m_renameButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_renameButton->setFrame(CGRect::make(w - 130, 0, 70, kRowHeight));
    m_renameButton->setImage(UIImage::imageNamed(kRenameImage), UIControlStateNormal);
    m_renameButton->setAccessibilityLabel(jv_localized("rename"));
    m_warningView = std::make_shared<UIImageView>(UIImage::imageNamed(kWarningImage));
    m_warningView->setFrame(CGRect::make(w - 72, 27, 18, 18));
    m_warningView->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_bottomLineView = std::make_shared<UIView>(CGRect::make(15, 74.5, w - 90, 0.5));
    m_bottomLineView->setBackgroundColor(JV_HexColor(0xDBDBDB));
    for (const auto& part : std::initializer_list<std::shared_ptr<UIView>> {
             m_titleLabel, m_detailLabel, m_renameButton, m_warningView, m_bottomLineView })
        contentView()->addSubview(part);
}

void JVAMeshBleActiveCell::setDeviceModel(const JVAMeshBleActiveModel& model)
{
    m_deviceModel = model;
    bool failed = model.error.has_value();
    m_titleLabel->setText(model.name);
    m_detailLabel->setText(failed ? model.error->message() : std::string());
    CGRect title = m_titleLabel->frame();
    title.origin.y = failed ? 17 : 26;
    m_titleLabel->setFrame(title);
    m_detailLabel->setHidden(!failed);
    m_warningView->setHidden(!failed);
    m_renameButton->setHidden(model.renameHidden);
}

void JVAMeshBleActiveCell::layoutSubviews()
{
    JVActivatorBaseCell::layoutSubviews();
    // The card's list is narrower than the screen by 60 points: the mark
    // stays whole inside the row rather than cut at its edge.
    double w = JV_ScreenWidth();
    double room = contentView()->bounds().size.width;
    double x = w - 72;
    if (room > 0 && x + 18 + 6 > room)
        x = std::max(0.0, room - 18 - 6);
    m_warningView->setFrame(CGRect::make(x, 27, 18, 18));
}

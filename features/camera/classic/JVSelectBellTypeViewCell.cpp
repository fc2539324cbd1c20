#include "features/camera/classic/JVSelectBellTypeViewCell.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSelectBellTypeViewCell);

namespace {
constexpr double kStepperWidth = 88, kStepperHeight = 40, kStepperRightInset = 28;
}

JVSelectBellTypeCellBase::JVSelectBellTypeCellBase(Measures measures) : m_measures(std::move(measures))
{
    const Measures& m = m_measures;
    double w = JV_ScreenWidth();
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    if (m.clearBackground) {
        setBackgroundColor(UIColor::clearColor());
        contentView()->setBackgroundColor(UIColor::clearColor());
    }
    // The row takes the tap; the mark only shows the choice.
    m_selectButton = std::make_shared<UIButton>();
    m_selectButton->setImage(UIImage::imageNamed("JVCameraUIKit.bundle/jv_camera_common_unchecked"), UIControlStateNormal);
    m_selectButton->setImage(UIImage::imageNamed("JVCameraUIKit.bundle/jv_camera_common_checked"), UIControlStateHighlighted);
    m_selectButton->setUserInteractionEnabled(false);
    m_selectButton->setFrame({ 1, 0, m.rowHeight, m.rowHeight });
    m_titleLabel = std::make_shared<UILabel>(CGRect { m.titleX, 0, w - m.titleX, m.rowHeight });
    m_titleLabel->setFont(UIFont::systemFontOfSize(15));
    m_titleLabel->setTextAlignment(NSTextAlignment::Left);
    m_subTitleLabel = std::make_shared<UILabel>(CGRect { m.titleX, m.subTitleY, w - m.subTitleRightInset, 40 });
    m_subTitleLabel->setText(jv_localized("ipc_digital_chime_time"));
    m_subTitleLabel->setFont(UIFont::systemFontOfSize(15));
    m_subTitleLabel->setTextColor(JV_HexColor(m.subTitleColour));
    m_subTitleLabel->setTextAlignment(NSTextAlignment::Left);
    double stepperY = m.subTitleY + (40 - kStepperHeight) / 2;
    m_timeView = std::make_shared<JVSelectBellTimeView>(
        CGRect { w - kStepperRightInset - kStepperWidth, stepperY, kStepperWidth, kStepperHeight });
    m_lineView = std::make_shared<UIView>();
    m_lineView->setBackgroundColor(m.lineColour);
    for (const auto& part : std::initializer_list<std::shared_ptr<UIView>> { m_selectButton, m_titleLabel, m_subTitleLabel, m_timeView, m_lineView })
        contentView()->addSubview(part);
    reset();
}

void JVSelectBellTypeCellBase::moveLine(double bottom)
{
    m_lineView->setFrame({ 15, bottom - 1, JV_ScreenWidth() - 15, 1 });
}

void JVSelectBellTypeCellBase::reset()
{
    m_titleLabel->setTextColor(JV_HexColor(0x303030)->colorWithAlphaComponent(0.5));
    m_selectButton->setHighlighted(false);
    m_subTitleLabel->setHidden(true);
    m_timeView->setHidden(true);
    moveLine(m_measures.rowHeight);
}

void JVSelectBellTypeCellBase::setTitle_isExpand_isSelect_isLast(const std::string& title, bool isExpand, bool isSelect, bool isLast)
{
    // Attached here: the cell is owned by its table by now.
    m_timeView->setDelegate(std::dynamic_pointer_cast<JVSelectBellTimeViewDelegate>(shared_from_this()));
    m_titleLabel->setText(title);
    setAccessibilityLabel(title);
    moveLine(isExpand ? m_measures.openHeight : m_measures.rowHeight);
    m_selectButton->setHighlighted(isSelect);
    m_titleLabel->setTextColor(JV_HexColor(0x303030)->colorWithAlphaComponent(isSelect ? 1 : 0.5));
    m_subTitleLabel->setHidden(!isExpand);
    m_timeView->setHidden(!isExpand);
    if (auto source = m_dataSource.lock())
        m_timeView->setTime((unsigned long)source->getSelectTime());
    m_lineView->setHidden(isLast);
}

void JVSelectBellTypeCellBase::didSelectTime(unsigned long seconds)
{
    if (auto d = m_delegate.lock())
        d->didSelectTime(std::int64_t(seconds));
}

JVSelectBellTypeViewCell::JVSelectBellTypeViewCell()
    : JVSelectBellTypeCellBase({ kRowHeight, kOpenRowHeight, 65, 66, 201, 0x030303, UIColor::blackColor()->colorWithAlphaComponent(0.05), true })
{
}

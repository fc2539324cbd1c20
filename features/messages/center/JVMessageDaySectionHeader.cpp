/*
 * Shows a day's title above its messages and, where the section data has an "editing" key, a
 * select-all box with its label. willAppear builds the views on first use, refills them from the
 * section's data and asks for a layout; layoutSubviews then places whatever exists. The box's
 * state comes from that data alone: a tap changes nothing here and is only passed up the responder
 * chain.
 */
#include "features/messages/center/JVMessageDaySectionHeader.h"

#include "features/messages/cells/JVMessageAlarmDetailTableViewCell.h"
#include "features/messages/list/JVMessageTableViewHelper.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/table/JVTableViewSectionItem.h"

JV_REGISTER_CLASS(JVMessageDaySectionHeader);

void JVMessageDaySectionHeader::willAppear()
{
    if (!m_label) {
        setBackgroundColor(JVMessageTableViewHelper::listBackgroundColor());
        m_label = std::make_shared<UILabel>();
        addSubview(m_label);
    }
    auto section = sectionItem();
    const Value data = section ? section->data() : Value();
    std::string day = data["day"].stringValue();
    // The text is cleared when the day gives no title, as a reused header would otherwise keep the
    // previous day's.
    if (auto text = JVMessageTableViewHelper::getContentLabelAttributedText(day))
        m_label->setAttributedText(*text);
    else
        m_label->setText("");
    m_label->setAccessibilityIdentifier("message_day_" + day);
    // Data without "editing" never builds the box. "allSelected" counts only while editing, so a
    // hidden box is not left ticked.
    if (data.contains("editing")) {
        buildSelectAll();
        const bool editing = data["editing"].boolValue();
        m_selectAll->setHidden(!editing);
        m_selectAllLabel->setHidden(!editing);
        jv_showMessageSelection(*m_selectAll, editing && data["allSelected"].boolValue());
    }
    setNeedsLayout();
}

void JVMessageDaySectionHeader::buildSelectAll()
{
    if (m_selectAll)
        return;
    m_selectAll = UIButton::buttonWithType(UIButtonType::Custom);
    m_selectAll->setBackgroundColor(UIColor::clearColor());
    m_selectAll->setTag(kSelectAllButtonTag);
    m_selectAll->setImage(UIImage::imageNamed("jv_message_unchecked"), UIControlStateNormal);
    // The image is changed before it is set, so a missing one must be caught here.
    if (auto checked = UIImage::imageNamed("jv_message_checked"))
        m_selectAll->setImage(checked->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate), UIControlStateSelected);
    m_selectAll->setAccessibilityIdentifier("news_delete_all");
    m_selectAll->setAccessibilityLabel(jv_localized("jv_accessibility_select_day"));
    // The header owns the button and the button owns this block; a strong capture would keep both
    // alive for good.
    std::weak_ptr<JVMessageDaySectionHeader> weak = weakFromThis<JVMessageDaySectionHeader>();
    m_selectAll->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->tapSelectAll();
    }, UIControlEventTouchUpInside);
    m_selectAllLabel = std::make_shared<UILabel>();
    m_selectAllLabel->setText(jv_localized("jv_ez_select_all"));
    m_selectAllLabel->setFont(UIFont::systemFontOfSize(12));
    m_selectAllLabel->setAlpha(0.5);
    m_selectAllLabel->setTextAlignment(NSTextAlignment::Right);
    m_selectAllLabel->setTag(kSelectAllLabelTag);
    addSubview(m_selectAll);
    addSubview(m_selectAllLabel);
}

void JVMessageDaySectionHeader::tapSelectAll()
{
    for (UIResponder* r = nextResponder(); r; r = r->nextResponder())
        if (auto* target = dynamic_cast<JVMessageSelectAllResponder*>(r)) {
            target->messageListDidTapSelectAll();
            return;
        }
}

void JVMessageDaySectionHeader::layoutSubviews()
{
    JVTableSectionView::layoutSubviews();
    // A layout can come before the first willAppear, when there is nothing to place.
    if (!m_label)
        return;
    CGRect b = bounds();
    m_label->setFrame({ 18, 0, std::max(0.0, b.size.width - 18), std::max(0.0, b.size.height - 12) });
    if (m_selectAll) {
        constexpr double side = 22;
        // In a header 375 wide and 60 high the box starts at x 340 and y 13, so its middle is at
        // 24, level with the 48-point-high labels.
        double x = b.size.width - 13 - side;
        m_selectAll->setFrame({ x, b.size.height / 2 - 6 - side / 2, side, side });
        m_selectAllLabel->setFrame({ x - 12 - 200, 0, 200, std::max(0.0, b.size.height - 12) });
    }
}

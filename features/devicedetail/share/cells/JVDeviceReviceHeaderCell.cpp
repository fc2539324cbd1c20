/*
 * Lays out one cell with hand-set frames and fills it from its row. The row's texts travel in two
 * steps: cellWillAppear copies them into members, then refreshData moves them from there to the
 * labels and asks for a new layout. The remark line is a plain view with a tap recognizer, and the
 * tap looks up the row at the moment it fires, so it acts on the row the cell holds then.
 */
#include "features/devicedetail/share/cells/JVDeviceReviceHeaderCell.h"

#include <algorithm>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVDeviceReviceHeaderCell);

namespace {

std::shared_ptr<UILabel> label(double size, int colour)
{
    auto l = std::make_shared<UILabel>();
    l->setFont(UIFont::systemFontOfSize(size));
    l->setTextColor(JV_HexColor(colour));
    return l;
}

std::shared_ptr<UIView> gap()
{
    auto v = std::make_shared<UIView>();
    v->setBackgroundColor(JV_HexColor(0xF8F8F8));
    return v;
}

} // namespace

void JVDeviceReviceHeaderCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(UIColor::whiteColor());
    m_gap = gap();
    m_bottomGap = gap();
    m_shareFrom = label(16, 0x22242C);
    m_shareFrom->setText(jv_localized("user_share_oren_from"));
    m_shareName = label(14, 0x81828B);
    m_shareName->setTextAlignment(NSTextAlignment::Right);
    m_shareName->setAccessibilityIdentifier("received_account");
    m_remarkLine = std::make_shared<UIView>();
    m_remarkLine->setAccessibilityIdentifier("received_remark");
    // The cell owns this view and the view's recognizer holds the block, so a strong capture would
    // make a cycle and keep the cell alive for good.
    std::weak_ptr<JVDeviceReviceHeaderCell> weak = weakFromThis<JVDeviceReviceHeaderCell>();
    m_remarkLine->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        auto self = weak.lock();
        if (!self || !self->item())
            return;
        // This is a local copy, so the function stays alive even if running it replaces the row's
        // model. An empty function would throw when called, hence the check.
        auto row = self->item()->rawModelAs<Row>();
        if (row.editRemark)
            row.editRemark();
    }));
    m_remarkCaption = label(16, 0x22242C);
    m_remarkCaption->setText(jv_localized("jv_share_edit_alias"));
    m_remark = label(14, 0x81828B);
    m_remark->setTextAlignment(NSTextAlignment::Right);
    m_arrow = std::make_shared<UIImageView>(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/cell_view_arrow"));
    m_arrow->setContentMode(UIViewContentMode::Center);
    for (const auto& v : { m_gap, std::static_pointer_cast<UIView>(m_shareFrom), std::static_pointer_cast<UIView>(m_shareName),
             m_remarkLine, m_bottomGap })
        contentView()->addSubview(v);
    m_remarkLine->addSubview(m_remarkCaption);
    m_remarkLine->addSubview(m_arrow);
    m_remarkLine->addSubview(m_remark);
}

void JVDeviceReviceHeaderCell::cellWillAppear()
{
    // Without an item a default Row stands in, which clears a reused cell to empty texts and
    // member id 0.
    auto row = item() ? item()->rawModelAs<Row>() : Row {};
    m_remarkName = row.remark;
    m_memberId = row.memberId;
    m_mobile = row.mobile;
    refreshData();
}

void JVDeviceReviceHeaderCell::refreshData()
{
    m_remark->setText(m_remarkName);
    m_shareName->setText(m_mobile);
    setNeedsLayout();
}

void JVDeviceReviceHeaderCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    const double w = contentView()->bounds().size.width;
    m_gap->setFrame({ 0, 0, w, 16 });
    // Rounded up so the caption is not cut by a fraction of a point; the account gets what is
    // left. With w = 375 and a caption 78.4 wide, from is 79, nameLeft is 111 and the account is
    // 248 wide.
    const double from = std::ceil(m_shareFrom->sizeThatFits({ w, 56 }).width);
    m_shareFrom->setFrame({ 16, 16, from, 56 });
    const double nameLeft = 16 + from + 16;
    m_shareName->setFrame({ nameLeft, 16, std::max(0.0, w - 16 - nameLeft), 56 });
    m_remarkLine->setFrame({ 0, 16 + 56, w, 56 });
    const double caption = std::ceil(m_remarkCaption->sizeThatFits({ w, 56 }).width);
    m_remarkCaption->setFrame({ 16, 0, caption, 56 });
    m_arrow->setFrame({ w - 16 - 8, 16, 8, 24 });
    const double remarkLeft = 16 + caption + 16;
    // The right side gives up 16 for the margin, 8 for the arrow and 8 for a gap. On a very narrow
    // cell the width stops at 0 and does not go negative.
    m_remark->setFrame({ remarkLeft, 0, std::max(0.0, w - 16 - 8 - 8 - remarkLeft), 56 });
    // The rows above end at 16 + 56 + 56 = 128, so at kHeight, 144, this strip is 16 high like the
    // top one.
    m_bottomGap->setFrame({ 0, 16 + 56 + 56, w, std::max(0.0, contentView()->bounds().size.height - 128) });
}

#include "features/group/linkage/chooser/JVSyncControlCells.h"

#include <algorithm>
#include <cmath>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/widgets/JVCheckbox.h"

JV_REGISTER_CLASS(JVSyncControlListItemCell);
JV_REGISTER_CLASS(JVSyncItemHeaderView);
JV_REGISTER_CLASS(JVSyncControlEmptyCell);
JV_REGISTER_CLASS(JVSyncStatusFooterView);

namespace {

std::shared_ptr<UILabel> label(double size, UIColorPtr color)
{
    auto l = std::make_shared<UILabel>();
    l->setFont(UIFont::systemFontOfSize(size));
    l->setTextColor(std::move(color));
    return l;
}

UIColorPtr rgb(int r, int g, int b)
{
    return UIColor::colorWithRed(r / 255.0, g / 255.0, b / 255.0, 1);
}

} // namespace

JVSyncControlListItemCell::JVSyncControlListItemCell()
    : UITableViewCell(UITableViewCellStyle::Default, kIdentifier)
{
}

double JVSyncControlListItemCell::tipsHeight()
{
    auto probe = label(13, rgb(129, 130, 139));
    probe->setNumberOfLines(0);
    probe->setText(jv_localized("jv_sync_control_choose_error_tips"));
    return std::ceil(probe->sizeThatFits(CGSize { JV_ScreenWidth() - 86, 1000 }).height);
}

double JVSyncControlListItemCell::heightFor(const JVDeviceSyncControlItemModel& entry)
{
    double tips = entry.allOthersFamily && entry.isInitialSelect ? tipsHeight() + 20 : 0;
    return tips + double(56.0f * float(entry.groupDetail.size()));
}

void JVSyncControlListItemCell::build()
{
    if (m_built)
        return;
    m_built = true;
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setBackgroundColor(UIColor::whiteColor());
    m_checkbox = std::make_shared<JVCheckbox>(CGRect::make(16, 15, 22, 22));
    m_checkbox->setTintColor(rgb(255, 171, 0));
    std::weak_ptr<JVSyncControlListItemCell> weak = sharedFromThis<JVSyncControlListItemCell>();
    m_checkbox->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock(); self && self->m_select)
            self->m_select(*self);
    }));
    m_line = std::make_shared<UILabel>();
    m_line->setBackgroundColor(rgb(221, 221, 221));
    m_tips = label(13, rgb(129, 130, 139));
    m_tips->setNumberOfLines(0);
    m_tips->setText(jv_localized("jv_sync_control_choose_error_tips"));
    for (const auto& v : { std::static_pointer_cast<UIView>(m_checkbox), std::static_pointer_cast<UIView>(m_line),
             std::static_pointer_cast<UIView>(m_tips) })
        contentView()->addSubview(v);
}

void JVSyncControlListItemCell::setItem(const JVDeviceSyncControlItemModel& entry, SelectBlock select)
{
    build();
    m_entry = entry;
    m_select = std::move(select);
    const double lineX = 16 + 22 + 16;
    const bool tip = entry.isInitialSelect && entry.allOthersFamily;
    const double tipsH = tipsHeight();
    const double top = tip ? tipsH + 20 : 0;
    const double n = double(entry.groupDetail.size());
    m_tips->setHidden(!tip);
    m_tips->setFrame(CGRect::make(lineX + 0.5 + 16, 10, JV_ScreenWidth() - (lineX + 0.5) - 32, tipsH));
    m_line->setFrame(CGRect::make(lineX, 8, 0.5, std::max(0.0, top + 56 * n - 16)));
    for (const auto& v : m_itemViews)
        v->removeFromSuperview();
    m_itemViews.clear();
    m_names.clear();
    const double width = JV_ScreenWidth() - (lineX + 0.5);
    for (std::size_t i = 0; i < entry.groupDetail.size(); ++i) {
        const auto& member = entry.groupDetail[i];
        auto row = std::make_shared<UIView>();
        row->setFrame(CGRect::make(lineX + 0.5, top + 56 * double(i), width, 56));
        auto icon = std::make_shared<UIImageView>();
        icon->setFrame(CGRect::make(10, 8, 40, 40));
        icon->setContentMode(UIViewContentMode::ScaleAspectFit);
        jv_setImageWithURL(icon, member.iconUrl, UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_device_empty"));
        auto name = label(16, UIColor::colorWithHex(0x22242C));
        name->setFrame(CGRect::make(60, 0, width - 70, 56));
        name->setText(member.devName());
        row->addSubview(icon);
        row->addSubview(name);
        contentView()->addSubview(row);
        m_itemViews.push_back(row);
        m_names.push_back(name);
    }
    m_checkbox->setSelected(entry.currentGroup);
}

std::shared_ptr<JVSyncStatusFooterView> JVSyncStatusFooterView::footerWithWidth(double width, std::function<void()> open)
{
    auto footer = std::make_shared<JVSyncStatusFooterView>();
    footer->setFrame(CGRect::make(0, 0, width, kHeight));
    footer->setBackgroundColor(UIColor::clearColor());
    footer->m_row = std::make_shared<UIView>(CGRect::make(16, 16, width - 32, 56));
    footer->m_row->setBackgroundColor(UIColor::whiteColor());
    footer->m_row->layer()->setCornerRadius(10);
    footer->m_row->setAccessibilityIdentifier("sync_control_status_row");
    auto title = label(16, rgb(34, 36, 44));
    title->setText(jv_localized("jv_sync_control_status"));
    title->setFrame(CGRect::make(16, 0, width - 32 - 56, 56));
    auto arrow = std::make_shared<UIImageView>(UIImage::imageNamed("cell_view_arrow"));
    arrow->setContentMode(UIViewContentMode::ScaleAspectFit);
    arrow->setFrame(CGRect::make(width - 32 - 32, 20, 16, 16));
    footer->m_row->addSubview(title);
    footer->m_row->addSubview(arrow);
    footer->m_row->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([open](UIGestureRecognizer&) {
        if (open)
            open();
    }));
    footer->addSubview(footer->m_row);
    return footer;
}

std::shared_ptr<JVSyncItemHeaderView> JVSyncItemHeaderView::headerWithWidth(double width, std::function<void()> clear)
{
    auto header = std::make_shared<JVSyncItemHeaderView>();
    header->setFrame(CGRect::make(0, 0, width, 44));
    header->setBackgroundColor(rgb(248, 248, 248));
    header->m_clear = label(13, rgb(35, 116, 204));
    header->m_clear->setText(jv_localized("jv_sync_control_choose_clear"));
    header->m_clear->sizeToFit();
    auto size = header->m_clear->frame().size;
    header->m_clear->setFrame(CGRect::make(width - 16 - size.width, 15, size.width, size.height));
    header->m_clear->setUserInteractionEnabled(true);
    header->m_clear->setAccessibilityIdentifier("sync_control_clear");
    header->m_clear->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([clear](UIGestureRecognizer&) {
        if (clear)
            clear();
    }));
    header->m_tips = label(13, rgb(129, 130, 139));
    header->m_tips->setText(jv_localized("jv_sync_control_choose_tips"));
    header->m_tips->setFrame(CGRect::make(15, 15, width - 45 - size.width, 20));
    header->addSubview(header->m_tips);
    header->addSubview(header->m_clear);
    return header;
}

JVSyncControlEmptyCell::JVSyncControlEmptyCell()
    : UITableViewCell(UITableViewCellStyle::Default, kIdentifier)
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setBackgroundColor(UIColor::clearColor());
    m_image = std::make_shared<UIImageView>();
    m_image->setImage(UIImage::imageNamed("jv_list_empty"));
    m_image->setFrame(CGRect::make(0, 0, 180, 180));
    m_title = label(15, rgb(129, 130, 139));
    m_title->setText(jv_localized("jv_sync_control_empty"));
    m_tips = label(12, rgb(162, 163, 170));
    m_tips->setText(jv_localized("jv_sync_control_empty_tips"));
    for (const auto& l : { m_title, m_tips }) {
        l->setNumberOfLines(0);
        l->setTextAlignment(NSTextAlignment::Center);
    }
    for (const auto& v : { std::static_pointer_cast<UIView>(m_image), std::static_pointer_cast<UIView>(m_title),
             std::static_pointer_cast<UIView>(m_tips) })
        contentView()->addSubview(v);
}

void JVSyncControlEmptyCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const double w = bounds().size.width;
    m_image->setFrame(CGRect::make((w - 180) / 2, 0, 180, 180));
    double y = 180 + 12;
    for (const auto& l : { m_title, m_tips }) {
        auto size = l->sizeThatFits(CGSize { w - 120, 1000 });
        l->setFrame(CGRect::make((w - size.width) / 2, y, size.width, size.height));
        y += size.height + 12;
    }
}

/*
 * Builds the row's labels and images once in initView, fills them from the row item in
 * cellWillAppear and places them in layoutSubviews. The hidden flags set while filling decide the
 * layout: whichever of tick or arrow is showing limits the room for the text. Filling and
 * setChecked both ask for a new layout, because texts, images and flags all change the frames.
 */
#include "features/scene/condition/JVSelectDPTableViewCell.h"

#include <algorithm>

#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/view/UIAccessibilityElement.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/table/JVTableViewCellItem.h"

JV_REGISTER_CLASS(JVSelectDPTableViewCell);

namespace {
constexpr const char* kArrow = "DURezadIviverirArovudeVir.bundle/cell_view_arrow";
constexpr const char* kChecked = "DURezadIviverirArovudeVir.bundle/jv_device_selection_2";
constexpr const char* kUnchecked = "JVSmartSceneModule.bundle/images/jv_scene_condition_repeat_unselected";
constexpr double kRowHeight = 48;
} // namespace

void JVSelectDPTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setAccessibilityIdentifier("choose_devicedp");
    jv_setIsAccessibilityElement(*this, true);
    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setFont(UIFont::systemFontOfSize(16));
    m_titleLabel->setTextColor(JV_HexColor(0x303030));
    m_detailLabel = std::make_shared<UILabel>();
    m_detailLabel->setFont(UIFont::systemFontOfSize(14));
    if (auto theme = JVTheme::theme())
        m_detailLabel->setTextColor(theme->list_sub_color());
    // Detail and arrow start hidden, so until cellWillAppear runs the cell looks like a plain row.
    m_detailLabel->setHidden(true);
    m_arrowImageView = std::make_shared<UIImageView>(UIImage::imageNamed(kArrow));
    m_arrowImageView->setHidden(true);
    m_checkImageView = std::make_shared<UIImageView>();
    m_checkImageView->setTintColor(JV_HexColor(0xFFC400));
    for (const auto& v : std::initializer_list<std::shared_ptr<UIView>> { m_titleLabel, m_detailLabel, m_arrowImageView, m_checkImageView })
        contentView()->addSubview(v);
    // Must come after the image view is made, since setChecked uses m_checkImageView without
    // testing it.
    setChecked(false);
}

void JVSelectDPTableViewCell::setChecked(bool checked)
{
    m_checked = checked;
    if (checked) {
        auto tick = UIImage::imageNamed(kChecked);
        // Template mode makes the picture take the tint set in initView; the unchecked picture is
        // set as it comes. If the picture can't be loaded, the view is cleared rather than keeping
        // the previous one.
        m_checkImageView->setImage(tick ? tick->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate) : nullptr);
    } else {
        m_checkImageView->setImage(UIImage::imageNamed(kUnchecked));
    }
    setNeedsLayout();
}

// Sets each text and hidden flag for both kinds of row, so a reused cell carries nothing over from
// the row it showed before.
void JVSelectDPTableViewCell::cellWillAppear()
{
    auto row = item();
    const Value value = row ? row->rawModelAs<Value>() : Value();
    const Value data = row ? row->customData() : Value();
    m_titleLabel->setText(value[1].stringValue());
    const std::int64_t index = row && row->indexPath() ? std::int64_t(row->indexPath()->row()) : -1;
    // The number test keeps a missing "selectedRow" from counting as a row. With selectedRow 2,
    // only the row at index 2 is ticked.
    setChecked(data["selectedRow"].isNumber() && data["selectedRow"].intValue() == index);
    const bool held = value[2].stringValue() == "fake";
    const std::string detail = data["detailText"].stringValue();
    m_checkImageView->setHidden(held);
    m_arrowImageView->setHidden(!held);
    m_detailLabel->setText(held ? detail : "");
    m_detailLabel->setHidden(!held || detail.empty());
    setNeedsLayout();
}

void JVSelectDPTableViewCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    const CGRect bounds = contentView()->bounds();
    const double width = bounds.size.width;
    // The centre line is at least 24 down, even while the content view is still lower than a full
    // row.
    const double mid = std::max(bounds.size.height, kRowHeight) / 2;
    // An image view without a picture is laid out as 16 by 16, so the text beside it still gets a
    // sensible limit.
    auto sizeOf = [](const std::shared_ptr<UIImageView>& v) {
        auto image = v->image();
        return image ? image->size() : CGSize { 16, 16 };
    };
    const CGSize arrow = sizeOf(m_arrowImageView);
    m_arrowImageView->setFrame(CGRect::make(width - 16 - arrow.width, mid - arrow.height / 2, arrow.width, arrow.height));
    const CGSize check = sizeOf(m_checkImageView);
    m_checkImageView->setFrame(CGRect::make(width - 15 - check.width, mid - check.height / 2, check.width, check.height));
    // The title keeps its whole width; the held time gives way.
    const CGSize title = m_titleLabel->sizeThatFits(CGSize { width, kRowHeight });
    // The text ends at the left edge of the visible image. At width 375 with 16-point images that
    // is 343 for the arrow and 344 for the tick.
    double right = m_arrowImageView->isHidden() ? m_checkImageView->frame().origin.x : m_arrowImageView->frame().origin.x;
    if (!m_detailLabel->isHidden()) {
        const CGSize detail = m_detailLabel->sizeThatFits(CGSize { width, kRowHeight });
        const double detailRight = right - 8;
        // With right at 343 and a title 100 wide, detailRight is 335 and 335 - 8 - 16 - 100 leaves
        // 211. A detail 60 wide keeps its 60 and starts at 275; a title too long for the row
        // pushes the detail down to 0, never below.
        const double detailWidth = std::max(0.0, std::min(detail.width, detailRight - 8 - 16 - title.width));
        m_detailLabel->setFrame(CGRect::make(detailRight - detailWidth, mid - detail.height / 2, detailWidth, detail.height));
        right = m_detailLabel->frame().origin.x;
    }
    // Here right is the detail's left edge when one is shown, so the title stops 8 points before
    // it.
    m_titleLabel->setFrame(CGRect::make(16, mid - title.height / 2, std::max(0.0, std::min(title.width, right - 8 - 16)), title.height));
}

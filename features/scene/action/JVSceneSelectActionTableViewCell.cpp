/*
 * Lays out and fills a menu row with a title, a right-aligned subtitle and one mark at the right
 * edge, an arrow or a warning picture. initView puts the four lazily made subviews into the
 * content view. Before the row is shown, cellWillAppear takes its content from the row's entity
 * or, failing that, from its customData. Both paths end in showRefused, which picks the mark, and
 * in a request for layout, because layoutSubviews sizes the title by its text and gives the
 * subtitle the rest.
 */
#include "features/scene/action/JVSceneSelectActionTableViewCell.h"

#include <algorithm>
#include <cmath>

#include "features/scene/action/JVSmartSceneUtil.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/view/UIAccessibilityElement.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/table/JVTableViewCellItem.h"

JV_REGISTER_CLASS(JVSceneSelectActionTableViewCell);
JV_INSTANCE_VARIABLES(JVSceneSelectActionTableViewCell, m_titleLabel, m_subTitleLabel, m_arrowImageView, m_warningImageView)

namespace {

constexpr double kSide = 16, kGap = 8;

} // namespace

const std::shared_ptr<UILabel>& JVSceneSelectActionTableViewCell::titleLabel()
{
    // Made on the first call and kept, so setTitle or setData may run before initView, which then
    // adds this same label to the content view.
    if (!m_titleLabel) {
        m_titleLabel = std::make_shared<UILabel>();
        m_titleLabel->setFont(UIFont::systemFontOfSize(16));
        m_titleLabel->setTextColor(JV_HexColor(0x22242C));
    }
    return m_titleLabel;
}

const std::shared_ptr<UILabel>& JVSceneSelectActionTableViewCell::subTitleLabel()
{
    if (!m_subTitleLabel) {
        m_subTitleLabel = std::make_shared<UILabel>();
        m_subTitleLabel->setFont(UIFont::systemFontOfSize(14));
        m_subTitleLabel->setTextColor(JV_HexColor(0x81828B));
        m_subTitleLabel->setTextAlignment(NSTextAlignment::Right);
        m_subTitleLabel->setLineBreakMode(NSLineBreakMode::ByTruncatingTail);
    }
    return m_subTitleLabel;
}

const std::shared_ptr<UIImageView>& JVSceneSelectActionTableViewCell::arrowImageView()
{
    if (!m_arrowImageView) {
        m_arrowImageView = std::make_shared<UIImageView>(UIImage::imageNamed(kArrow));
        m_arrowImageView->setContentMode(UIViewContentMode::Center);
    }
    return m_arrowImageView;
}

const std::shared_ptr<UIImageView>& JVSceneSelectActionTableViewCell::warningImageView()
{
    if (!m_warningImageView) {
        m_warningImageView = std::make_shared<UIImageView>(UIImage::imageNamed(kWarning));
        m_warningImageView->setContentMode(UIViewContentMode::Center);
        // Starts hidden because it shares the arrow's place; showRefused later swaps the two.
        m_warningImageView->setHidden(true);
    }
    return m_warningImageView;
}

void JVSceneSelectActionTableViewCell::initView()
{
    contentView()->setBackgroundColor(UIColor::clearColor());
    auto selected = std::make_shared<UIView>();
    selected->setBackgroundColor(JV_HexColor(0xF8F8F8));
    setSelectedBackgroundView(selected);
    contentView()->addSubview(titleLabel());
    contentView()->addSubview(subTitleLabel());
    contentView()->addSubview(arrowImageView());
    contentView()->addSubview(warningImageView());
    jv_setIsAccessibilityElement(*this, true);
}

void JVSceneSelectActionTableViewCell::cellWillAppear()
{
    auto row = item();
    if (!row)
        return;
    warningImageView()->setAccessibilityIdentifier(accessibilityIdentifier() + "_warn");
    // The pointer form of any_cast gives null instead of throwing when the raw model is of another
    // type or empty, which sends such a row on to its customData.
    if (const auto* entity = std::any_cast<JVSceneSelectActionEntity>(&row->rawModel())) {
        // This must come before setData, whose showRefused has the last word on the arrow: a
        // refused row ends with it hidden.
        setArrowHidden(false);
        setData(*entity);
        return;
    }
    const Value data = row->customData();
    setTitle(data["title"].stringValue());
    subTitleLabel()->setText("");
    // A missing "available" counts as true, so only an explicit false value fades the row.
    setAvailable(data["available"].isNil() || data["available"].boolValue());
}

// Shows one mark and hides the other in the same call. It overrides an earlier setArrowHidden, so
// a caller that wants no arrow at all must call setArrowHidden(true) afterwards.
void JVSceneSelectActionTableViewCell::showRefused(bool refused)
{
    arrowImageView()->setHidden(refused);
    warningImageView()->setHidden(!refused);
}

void JVSceneSelectActionTableViewCell::setData(const JVSceneSelectActionEntity& entity)
{
    titleLabel()->setText(entity.title);
    subTitleLabel()->setText(entity.subTitle);
    // Depends on the scene being edited at this moment, not only on the entity, so the row must be
    // filled again if that scene changes kind. Automation, delay and device rows are never refused
    // here.
    const bool refused = (entity.type == JVSceneSelectActionEntity::RunScene || entity.type == JVSceneSelectActionEntity::Notice)
        && JVSmartSceneUtil::editingManualScene();
    // Fades the title alone, while setAvailable fades the whole content view.
    titleLabel()->setAlpha(refused ? 0.4 : 1.0);
    showRefused(refused);
    setNeedsLayout();
}

void JVSceneSelectActionTableViewCell::setTitle(const std::string& title)
{
    titleLabel()->setText(title);
    setNeedsLayout();
}

void JVSceneSelectActionTableViewCell::setAvailable(bool available)
{
    contentView()->setAlpha(available ? 1.0 : 0.4);
    showRefused(!available);
}

void JVSceneSelectActionTableViewCell::setArrowHidden(bool hidden) { arrowImageView()->setHidden(hidden); }

void JVSceneSelectActionTableViewCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    const double w = b.size.width, h = b.size.height;
    // The arrow and the warning keep their size whatever the texts.
    CGSize arrow = arrowImageView()->image() ? arrowImageView()->image()->size() : CGSize { 8, 24 };
    arrowImageView()->setFrame(CGRect::make(w - kSide - arrow.width, (h - arrow.height) / 2, arrow.width, arrow.height));
    warningImageView()->setFrame(CGRect::make(w - kSide - 16, (h - 16) / 2, 16, 16));
    // The wider mark decides where the texts end, even when it is hidden, so they do not move when
    // the marks swap. With w = 375 and an arrow 8 wide, the arrow starts at 351 and the warning at
    // 343, so markLeft is 343.
    const double markLeft = std::min(arrowImageView()->frame().origin.x, warningImageView()->frame().origin.x);
    // Leaves room for the side margin and for a gap on both sides of the subtitle: 343 - 8 - 8 -
    // 16 = 311. The floor of 0 keeps a very narrow cell from giving a negative width.
    const double most = std::max(0.0, markLeft - kGap - kGap - kSide);
    // Rounded up, since a label even a fraction too narrow would cut its text. The title is served
    // first, up to the limit.
    const double titleWidth = std::min(std::ceil(titleLabel()->sizeThatFits({ w, 22 }).width), most);
    titleLabel()->setFrame(CGRect::make(kSide, (h - 22) / 2, titleWidth, 22));
    // A title 100 wide gives left 124 and right 335, so the subtitle gets 211. A title at the
    // limit of 311 gives left 335 as well, and the subtitle shrinks to 0 without overlapping
    // anything.
    const double left = kSide + titleWidth + kGap, right = markLeft - kGap;
    subTitleLabel()->setFrame(CGRect::make(left, (h - 20) / 2, std::max(0.0, right - left), 20));
}

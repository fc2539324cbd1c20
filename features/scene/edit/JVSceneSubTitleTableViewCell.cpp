#include "features/scene/edit/JVSceneSubTitleTableViewCell.h"

#include <cmath>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/table/JVTableViewCellItem.h"

JV_REGISTER_CLASS(JVSceneSubTitleTableViewCell);
JV_INSTANCE_VARIABLES(JVSceneSubTitleTableViewCell, m_titleLabel, m_subTitleLabel, m_checkImageView)

const std::shared_ptr<UILabel>& JVSceneSubTitleTableViewCell::titleLabel()
{
    if (!m_titleLabel) {
        m_titleLabel = std::make_shared<UILabel>();
        m_titleLabel->setFont(UIFont::systemFontOfSize(16));
        m_titleLabel->setTextColor(JV_HexColor(0x22242C));
    }
    return m_titleLabel;
}

const std::shared_ptr<UILabel>& JVSceneSubTitleTableViewCell::subTitleLabel()
{
    if (!m_subTitleLabel) {
        m_subTitleLabel = std::make_shared<UILabel>();
        m_subTitleLabel->setFont(UIFont::systemFontOfSize(12));
        m_subTitleLabel->setTextColor(JV_HexColor(0xA2A3AA));
    }
    return m_subTitleLabel;
}

const std::shared_ptr<UIImageView>& JVSceneSubTitleTableViewCell::checkImageView()
{
    if (!m_checkImageView) {
        m_checkImageView = std::make_shared<UIImageView>();
        m_checkImageView->setTintColor(JV_HexColor(0xFFC400));
    }
    return m_checkImageView;
}

void JVSceneSubTitleTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    contentView()->addSubview(titleLabel());
    contentView()->addSubview(subTitleLabel());
    contentView()->addSubview(checkImageView());
}

void JVSceneSubTitleTableViewCell::cellWillAppear()
{
    const Value data = item() ? item()->customData() : Value();
    show(data["title"].stringValue(), data["subTitle"].stringValue(), data["isSelect"].boolValue());
}

void JVSceneSubTitleTableViewCell::show(const std::string& title, const std::string& subTitle, bool selected)
{
    titleLabel()->setText(title);
    subTitleLabel()->setText(subTitle);
    if (selected) {
        auto tick = UIImage::imageNamed(kSelected);
        checkImageView()->setImage(tick ? tick->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate) : nullptr);
    } else {
        checkImageView()->setImage(UIImage::imageNamed(kUnselected));
    }
    setNeedsLayout();
}

void JVSceneSubTitleTableViewCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    const double w = b.size.width, mid = b.size.height / 2;
    const CGSize tick = checkImageView()->image() ? checkImageView()->image()->size() : CGSize { 24, 24 };
    checkImageView()->setFrame(CGRect::make(w - 16 - tick.width, mid - tick.height / 2, tick.width, tick.height));
    const double textWidth = std::max(0.0, checkImageView()->frame().origin.x - 8 - 16);
    const double titleHeight = std::ceil(titleLabel()->font()->lineHeight());
    const double subHeight = std::ceil(subTitleLabel()->font()->lineHeight());
    // With a subtitle the title sits 8 points above the middle and the
    // subtitle 8 below; alone, the title is centred.
    const bool alone = subTitleLabel()->text().empty();
    titleLabel()->setFrame(CGRect::make(16, (alone ? mid : mid - 8) - titleHeight / 2, textWidth, titleHeight));
    subTitleLabel()->setFrame(CGRect::make(16, mid + 8 - subHeight / 2, textWidth, subHeight));
}

#include "features/pairing/gateway/JVCategoryCell.h"

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCategoryCell);

std::shared_ptr<JVCategoryCell> JVCategoryCell::make()
{
    auto cell = std::make_shared<JVCategoryCell>();
    cell->setupUI();
    return cell;
}

void JVCategoryCell::setupUI()
{
    setBackgroundColor(UIColor::whiteColor());
    m_iconImageView = std::make_shared<UIImageView>();
    m_iconImageView->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_titleLable = std::make_shared<UILabel>();
    m_titleLable->setFont(UIFont::systemFontOfSize(14));
    m_titleLable->setTextColor(JV_HexColor(0x303030));
    m_arrow = std::make_shared<UIImageView>(UIImage::imageNamed("cell_view_arrow"));
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>> { m_iconImageView, m_titleLable, m_arrow }) {
        view->setUserInteractionEnabled(false);
        addSubview(view);
    }
}

void JVCategoryCell::setItem(const JVDeviceCategoryModel& item)
{
    jv_setImageWithURL(m_iconImageView, item.icon);
    m_titleLable->setText(item.name);
    setAccessibilityIdentifier("gateway_category_" + item.pid);
}

void JVCategoryCell::layoutSubviews()
{
    UIButton::layoutSubviews();
    double width = JV_ScreenWidth();
    m_iconImageView->setFrame(CGRect::make(17, 7, 46, 46));
    m_titleLable->setFrame(CGRect::make(80, 0, width - 100, kRowHeight));
    auto arrow = m_arrow->image() ? m_arrow->image()->size() : CGSize { 0, 0 };
    m_arrow->setFrame(CGRect::make(width - 22, (kRowHeight - arrow.height) / 2, arrow.width, arrow.height));
}

#include "features/home/tiles/JVHomeDeviceControlItemView.h"

#include <algorithm>

#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVHomeDeviceControlItemView);

JVHomeDeviceControlItemView::JVHomeDeviceControlItemView()
    : m_iconLabel(std::make_shared<UILabel>())
    , m_nameLabel(std::make_shared<UILabel>())
    , m_valueLabel(std::make_shared<UILabel>())
{
    setAccessibilityIdentifier("homepage_fold_switch");
    setBackgroundColor(UIColor::clearColor());
    auto iconFont = UIFont::fontWithName("iconfont", 22);
    m_iconLabel->setFont(iconFont ? iconFont : UIFont::systemFontOfSize(22));
    m_nameLabel->setFont(UIFont::systemFontOfSize(12));
    m_nameLabel->setTextAlignment(NSTextAlignment::Center);
    m_nameLabel->setTextColor(jv_colorWithHexString("#4B4B4B"));
    m_valueLabel->setFont(UIFont::systemFontOfSize(10));
    m_valueLabel->setTextColor(jv_colorWithHexString("#8A8E91"));
    m_valueLabel->setAccessibilityIdentifier("homepage_fold_value");
    for (const auto& label : { m_iconLabel, m_nameLabel, m_valueLabel }) {
        label->setNumberOfLines(1);
        addSubview(label);
    }
}

void JVHomeDeviceControlItemView::refreshWithData(const JVJXHomeQuickDataEntity& item)
{
    m_itemData = item;
    m_iconLabel->setTextColor(jv_colorWithHexString(item.iconColor));
    refreshWithIcon(item.imageName, item.title, item.subTitle);
}

void JVHomeDeviceControlItemView::refreshWithIcon(const std::string& icon, const std::string& name, const std::string& value)
{
    m_iconLabel->setText(icon);
    m_nameLabel->setText(name);
    m_valueLabel->setText(value);
    setNeedsLayout();
}

void JVHomeDeviceControlItemView::layoutSubviews()
{
    CGFloat w = bounds().size.width;
    CGFloat inner = std::max<CGFloat>(w - 6, 0);
    auto fit = [inner](UILabel& label) {
        CGSize size = label.sizeThatFits(CGSize { inner, 100 });
        return CGSize { std::min(size.width, inner), size.height };
    };
    CGSize icon = fit(*m_iconLabel);
    CGSize name = fit(*m_nameLabel);
    CGSize value = fit(*m_valueLabel);
    m_iconLabel->setFrame(CGRectMake((w - icon.width) / 2, 16, icon.width, icon.height));
    m_nameLabel->setFrame(CGRectMake((w - inner) / 2, 16 + icon.height + 5, inner, name.height));
    CGFloat valueTop = 16 + icon.height + 5 + name.height + 3;
    m_valueLabel->setFrame(CGRectMake((w - value.width) / 2, valueTop, value.width, value.height));
}

#include "features/pairing/search/JVActivatorSearchResultVC.h"

#include <algorithm>

#include "features/pairing/flow/JVActivatorRouter.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVActivatorSearchResultVC);

std::string JVActivatorSearchResultVC::noResultText(const std::string& searchText)
{
    return jv_localized("jv_activator_noSearch") + "\"" + searchText + "\"";
}

void JVActivatorSearchResultVC::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("jv_activator_search_title")));
    m_model = std::make_shared<JVActivatorSearchModel>();
    std::weak_ptr<JVActivatorSearchResultVC> weak = weakFromThis<JVActivatorSearchResultVC>();
    m_model->setOnChange([weak] {
        if (auto self = weak.lock())
            self->rebuild();
    });
    m_field = std::make_shared<UITextField>();
    m_field->setFont(UIFont::systemFontOfSize(16));
    m_field->setPlaceholder(jv_localized("search_add_device_mode"));
    m_field->setBackgroundColor(JV_HexColor(0xF8F8F8));
    auto magnifier = std::make_shared<UIImageView>(UIImage::imageNamed("Activator.bundle/jv_activator_search"));
    magnifier->setFrame(CGRect::make(0, 0, 36, 24));
    magnifier->setContentMode(UIViewContentMode::Center);
    m_field->setLeftView(magnifier);
    m_field->setAccessibilityIdentifier("activator_search_field");
    m_go = UIButton::buttonWithType(UIButtonType::Custom);
    m_go->setTitle(jv_localized("search_placeholder"), UIControlStateNormal);
    m_go->setTitleColor(JV_HexColor(0x1E6FFF), UIControlStateNormal);
    m_go->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    m_go->setAccessibilityIdentifier("activator_search_go");
    m_go->setEnabled(false);
    m_field->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->m_go->setEnabled(!JVActivatorSearchModel::trimSpaceAndNewline(self->m_field->text()).empty());
    }, UIControlEventEditingChanged);
    m_go->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->searchClick();
    }, UIControlEventTouchUpInside);
    m_list = std::make_shared<UIScrollView>();
    m_list->setHidden(true);
    m_empty = std::make_shared<UILabel>();
    m_empty->setFont(UIFont::systemFontOfSize(14));
    m_empty->setTextColor(JV_HexColor(0x81828B));
    m_empty->setTextAlignment(NSTextAlignment::Center);
    m_empty->setNumberOfLines(0);
    m_empty->setAccessibilityIdentifier("activator_search_empty");
    m_empty->setHidden(true);
    for (auto v : std::initializer_list<std::shared_ptr<UIView>> { m_field, m_go, m_list, m_empty })
        view()->addSubview(v);
}

void JVActivatorSearchResultVC::searchClick()
{
    m_field->resignFirstResponder();
    m_empty->setHidden(true);
    m_model->search(m_field->text());
}

void JVActivatorSearchResultVC::pick(const JVDeviceCategoryModel& product)
{
    if (auto error = JVActivatorRouter::gotoActivator(product, true))
        JXProgressUtils::showError(*error);
    m_model->service().pushProductInfo(product.pid);
}

void JVActivatorSearchResultVC::rebuild()
{
    for (auto& row : m_rows)
        row->removeFromSuperview();
    m_rows.clear();
    bool none = m_model->devices().empty();
    m_list->setHidden(none);
    m_empty->setHidden(!none || !m_model->showsNoResult());
    m_empty->setText(none ? noResultText(m_model->searchText()) : "");
    double width = view()->bounds().size.width;
    double rowHeight = 72 * width / 375;
    std::weak_ptr<JVActivatorSearchResultVC> weak = weakFromThis<JVActivatorSearchResultVC>();
    double y = 0;
    for (const auto& product : m_model->devices()) {
        auto row = UIButton::buttonWithType(UIButtonType::Custom);
        row->setTitle(product.name, UIControlStateNormal);
        row->setTitleColor(JV_HexColor(0x22242C), UIControlStateNormal);
        row->titleLabel()->setFont(UIFont::systemFontOfSize(16));
        row->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Left);
        row->setAccessibilityIdentifier("activator_search_item_" + product.pid);
        row->setFrame(CGRect::make(16, y, width - 32, rowHeight));
        // The product's own picture from the cloud, a plain one until it comes.
        double unit = width / 375;
        auto icon = std::make_shared<UIImageView>(CGRect::make(0, (rowHeight - 48 * unit) / 2, 48 * unit, 48 * unit));
        icon->setContentMode(UIViewContentMode::ScaleAspectFit);
        icon->setUserInteractionEnabled(false);
        icon->setAccessibilityIdentifier("activator_search_icon_" + product.pid);
        jv_setImageWithURL(icon, product.icon, UIImage::imageNamed("Activator.bundle/jv_add_device_placeholder"));
        row->addSubview(icon);
        auto arrow = std::make_shared<UIImageView>(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/cell_view_arrow"));
        arrow->setFrame(CGRect::make(width - 32 - 8 * unit, (rowHeight - 15 * unit) / 2, 8 * unit, 15 * unit));
        arrow->setUserInteractionEnabled(false);
        row->addSubview(arrow);
        row->setContentEdgeInsets({ 0, 60 * unit, 0, 18 * unit });
        row->addTarget([weak, product](UIControl&) {
            if (auto self = weak.lock())
                self->pick(product);
        }, UIControlEventTouchUpInside);
        m_list->addSubview(row);
        m_rows.push_back(row);
        y += rowHeight;
    }
    if (m_model->hasMore()) {
        auto more = UIButton::buttonWithType(UIButtonType::Custom);
        more->setTitle(jv_localized("jv_refresh_footer_idle"), UIControlStateNormal);
        more->setTitleColor(JV_HexColor(0x81828B), UIControlStateNormal);
        more->titleLabel()->setFont(UIFont::systemFontOfSize(14));
        more->setAccessibilityIdentifier("activator_search_more");
        more->setFrame(CGRect::make(0, y, width, 44));
        more->addTarget([weak](UIControl&) {
            if (auto self = weak.lock())
                self->m_model->loadMore();
        }, UIControlEventTouchUpInside);
        m_list->addSubview(more);
        m_rows.push_back(more);
        y += 44;
    }
    m_list->setContentSize(CGSizeMake(width, y));
}

void JVActivatorSearchResultVC::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    auto bounds = view()->bounds();
    double s = bounds.size.width / 375;
    double top = JV_NaviBarHeight();
    m_field->setFrame(CGRect::make(10 * s, top + 4 * s, bounds.size.width - 100 * s, 36 * s));
    m_go->setFrame(CGRect::make(bounds.size.width - 86 * s, top + 4 * s, 76 * s, 36 * s));
    double listTop = top + 43 * s;
    m_list->setFrame(CGRect::make(0, listTop, bounds.size.width, std::max(0.0, bounds.size.height - listTop)));
    m_empty->setFrame(CGRect::make(20 * s, listTop, bounds.size.width - 40 * s, 120));
}

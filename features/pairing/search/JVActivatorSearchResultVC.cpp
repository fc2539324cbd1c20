#include "features/pairing/search/JVActivatorSearchResultVC.h"

#include <algorithm>
#include <cmath>

#include "features/pairing/flow/JVActivatorRouter.h"
#include "modulekit/JVUsageEvent.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/refresh/JVRefreshAutoFooter.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVActivatorSearchResultVC);
JV_INSTANCE_VARIABLES(JVActivatorSearchResultVC, m_field, m_go, m_list, m_empty)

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
    auto footer = JVRefreshAutoFooter::footerWithRefreshingBlock([weak] {
        auto self = weak.lock();
        // Nothing to ask for: the footer is idle again at once.
        if (self && !self->m_model->loadMore())
            self->rebuild();
    });
    footer->setTitle(jv_localized("jv_refresh_footer_idle"), JVRefreshState::Idle);
    footer->setTitle(jv_localized("jv_refresh_footer_pulling"), JVRefreshState::Pulling);
    footer->setTitle(jv_localized("jv_refresh_footer_refreshing"), JVRefreshState::Refreshing);
    footer->setTitle(jv_localized("jv_refresh_footer_nomoredata"), JVRefreshState::NoMoreData);
    footer->setAccessibilityIdentifier("activator_search_more");
    setJv_refreshFooter(*m_list, footer);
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
    std::string text = JVActivatorSearchModel::trimSpaceAndNewline(m_field->text());
    if (m_model->search(text))
        jv_usageEvent(kSearchEvent, Value::dict({ { "searchContent", text } }));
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
    double u = width / 375;
    for (const auto& product : m_model->devices()) {
        // The product's picture, its name and an arrow: a tap opens its flow.
        auto row = UIButton::buttonWithType(UIButtonType::Custom);
        row->setAccessibilityIdentifier("activator_search_item_" + product.pid);
        row->setAccessibilityLabel(product.name);
        row->setFrame(CGRect::make(0, y, width, rowHeight));
        auto icon = std::make_shared<UIImageView>(CGRect::make(16 * u, (rowHeight - 48 * u) / 2, 48 * u, 48 * u));
        icon->setContentMode(UIViewContentMode::ScaleAspectFit);
        icon->setUserInteractionEnabled(false);
        icon->setAccessibilityIdentifier("activator_search_icon_" + product.pid);
        jv_setImageWithURL(icon, product.icon, UIImage::imageNamed(kRowPlaceholder));
        auto arrow = std::make_shared<UIImageView>(UIImage::imageNamed(kRowArrow));
        arrow->setFrame(CGRect::make(width - 15 * u - 8 * u, (rowHeight - 15 * u) / 2, 8 * u, 15 * u));
        arrow->setUserInteractionEnabled(false);
        arrow->setAccessibilityIdentifier("activator_search_arrow_" + product.pid);
        auto name = std::make_shared<UILabel>();
        name->setText(product.name);
        name->setFont(UIFont::systemFontOfSize(16));
        name->setTextColor(JV_HexColor(0x22242C));
        name->setNumberOfLines(2);
        name->setUserInteractionEnabled(false);
        double nameLeft = icon->frame().maxX() + 12 * u;
        double nameRoom = std::max(0.0, arrow->frame().minX() - 10 * u - nameLeft);
        CGSize fits = name->sizeThatFits(CGSizeMake(nameRoom, rowHeight));
        double nameWidth = std::min(nameRoom, std::ceil(fits.width));
        double nameHeight = std::min(rowHeight, std::ceil(fits.height));
        name->setFrame(CGRect::make(nameLeft, (rowHeight - nameHeight) / 2, nameWidth, nameHeight));
        for (const auto& part : std::initializer_list<std::shared_ptr<UIView>> { icon, name, arrow })
            row->addSubview(part);
        row->addTarget([weak, product](UIControl&) {
            if (auto self = weak.lock())
                self->pick(product);
        }, UIControlEventTouchUpInside);
        m_list->addSubview(row);
        m_rows.push_back(row);
        y += rowHeight;
    }
    // The footer loads the next page when the list is scrolled to its end,
    // and says when there is none.
    if (auto footer = jv_refreshFooter(*m_list)) {
        footer->setHidden(none);
        if (footer->state() == JVRefreshState::Refreshing)
            footer->endRefreshing();
        if (!none && !m_model->hasMore())
            footer->endRefreshingWithNoMoreData();
        else if (footer->state() == JVRefreshState::NoMoreData)
            footer->resetNoMoreData();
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

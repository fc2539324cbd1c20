#include "features/pairing/search/JVActivatorSearchResultVC.h"

#include <algorithm>
#include <cmath>

#include "features/pairing/flow/JVActivatorRouter.h"
#include "features/pairing/search/JVActivatorSearchBar.h"
#include "features/pairing/search/JVActivatorSearchTextField.h"
#include "platform/uikit/controllers/UINavigationController.h"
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
JV_INSTANCE_VARIABLES(JVActivatorSearchResultVC, m_searchBar, m_list, m_empty)

std::string JVActivatorSearchResultVC::noResultText(const std::string& searchText)
{
    return jv_localized("jv_activator_noSearch") + "\"" + searchText + "\"";
}

void JVActivatorSearchResultVC::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    m_model = std::make_shared<JVActivatorSearchModel>();
    std::weak_ptr<JVActivatorSearchResultVC> weak = weakFromThis<JVActivatorSearchResultVC>();
    m_model->setOnChange([weak] {
        if (auto self = weak.lock())
            self->rebuild();
    });
    // The page's own bar sits where the top bar would be.
    m_searchBar = JVActivatorSearchBar::searchBar(CGRect::make(0, 0, JV_ScreenWidth(), 36 * JV_ScreenWidth() / 375));
    m_searchBar->setOnSearch([weak](const std::string&) {
        if (auto self = weak.lock())
            self->searchClick();
    });
    m_searchBar->setOnBack([weak] {
        if (auto self = weak.lock(); self && self->navigationController())
            self->navigationController()->popViewControllerAnimated(true);
    });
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
    // Any scroll of the list closes the keyboard.
    m_list->setKeyboardDismissMode(UIScrollViewKeyboardDismissMode::OnDrag);
    for (auto v : std::initializer_list<std::shared_ptr<UIView>> { m_searchBar, m_list, m_empty })
        view()->addSubview(v);
}

void JVActivatorSearchResultVC::searchClick()
{
    auto field = m_searchBar->searchTextField();
    field->resignFirstResponder();
    m_empty->setHidden(true);
    std::string text = JVActivatorSearchModel::trimSpaceAndNewline(field->text());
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

void JVActivatorSearchResultVC::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    setJv_topBarHidden(*this, true);
}

void JVActivatorSearchResultVC::viewDidAppear(bool animated)
{
    JXBaseViewController::viewDidAppear(animated);
    // On screen, the field can take the keyboard.
    if (m_model->devices().empty())
        m_searchBar->searchTextField()->becomeFirstResponder();
}

void JVActivatorSearchResultVC::viewWillDisappear(bool animated)
{
    JXBaseViewController::viewWillDisappear(animated);
    m_searchBar->searchTextField()->resignFirstResponder();
    setJv_topBarHidden(*this, false);
}

void JVActivatorSearchResultVC::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    auto bounds = view()->bounds();
    double s = bounds.size.width / 375;
    double top = JV_NaviBarHeight();
    m_searchBar->setFrame(CGRect::make(0, top - 36 * s, bounds.size.width, 36 * s));
    double listTop = m_searchBar->frame().maxY() + 3 * s;
    m_list->setFrame(CGRect::make(0, listTop, bounds.size.width, std::max(0.0, bounds.size.height - listTop)));
    m_empty->setFrame(CGRect::make(20 * s, top, std::max(0.0, bounds.size.width - 40 * s), std::max(0.0, bounds.size.height - top - 50 * s)));
}

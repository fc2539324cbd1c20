#include "features/panel/bridges/JVRCTTopBar.h"

#include "features/panel/script/JVRCTBridge.h"
#include "features/panel/script/JVRCTPanelContext.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/JVNavigationBarRefresh.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/script/ScriptRootView.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/base/JXBaseViewController.h"
#include "uikit/core/JVUIKitFunctions.h"

std::shared_ptr<JVRCTPanelContext> JVRCTTopBar::panelContext() const
{
    for (auto view = superview(); view; view = view->superview())
        if (auto root = std::dynamic_pointer_cast<ScriptRootView>(view))
            return JVRCTBridge::panelContextOf(root->bridge());
    return nullptr;
}

std::shared_ptr<JVNavigationBarItem> JVRCTTopBar::item(Place place) const
{
    auto context = panelContext();
    auto vc = context ? context->panelVc() : nullptr;
    if (!vc)
        return nullptr;
    switch (place) {
    case Place::Left:
        return jv_topBarLeftItem(*vc);
    case Place::Center:
        return jv_topBarCenterItem(*vc);
    case Place::Right:
        return jv_topBarRightItem(*vc);
    }
    return nullptr;
}

void JVRCTTopBar::refresh(Place place) const
{
    auto context = panelContext();
    auto vc = context ? context->panelVc() : nullptr;
    auto nav = vc ? vc->navigationController() : nullptr;
    if (!nav)
        return;
    if (place == Place::Left)
        jv_refreshBackAndLeftItems(*nav);
    else if (place == Place::Center)
        jv_refreshCenterItem(*nav);
    else
        jv_refreshRightItem(*nav);
}

void JVRCTTopBar::setText(Place place, std::optional<std::string> text)
{
    if (auto i = item(place))
        i->setNormalTitle(text);
    refresh(place);
    m_texts[int(place)] = std::move(text);
}

void JVRCTTopBar::setImage(Place place, UIImagePtr image)
{
    if (auto i = item(place))
        i->setNormalImage(image);
    refresh(place);
    m_images[int(place)] = std::move(image);
}

void JVRCTTopBar::setTextColor(Place place, const std::string& hex)
{
    auto colour = UIColor::colorWithHexString(hex);
    auto context = panelContext();
    auto vc = context ? context->panelVc() : nullptr;
    if (vc && place == Place::Left) {
        for (const auto& left : jv_topBarLeftItems(*vc))
            if (left)
                left->setNormalTintColor(colour);
        if (auto back = jv_topBarBackItem(*vc))
            back->setNormalTintColor(colour);
    } else if (auto i = item(place)) {
        i->setNormalTintColor(colour);
    }
    refresh(place);
}

void JVRCTTopBar::setItemHidden(Place place, bool hidden)
{
    if (auto i = item(place)) {
        i->setNormalImage(hidden ? nullptr : m_images[int(place)]);
        i->setNormalTitle(hidden ? std::nullopt : m_texts[int(place)]);
    }
    refresh(place);
}

void JVRCTTopBar::setBarBackgroundColor(UIColorPtr colour)
{
    auto context = panelContext();
    if (auto vc = context ? context->panelVc() : nullptr)
        setJv_topBarBackgroundColor(*vc, std::move(colour));
}

void JVRCTTopBar::setBarHidden(bool hidden)
{
    setHidden(hidden);
    auto context = panelContext();
    if (!context)
        return;
    double bar = hidden ? 0 : JV_NaviBarHeight();
    if (auto root = context->rootView())
        root->setFrame(CGRect::make(0, bar, JV_ScreenWidth(), JV_ScreenHeight() - bar));
    if (auto vc = context->panelVc())
        setJv_topBarHidden(*vc, hidden);
    // The panel on top hides or shows its status bar with its bar.
    auto top = JV_TopViewController();
    if (top && top->isKindOfClass("JVBasePanelViewController"))
        if (auto screen = std::dynamic_pointer_cast<JXBaseViewController>(top))
            screen->setStatusBarHidden(hidden);
}

#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "modulekit/navigation/JVNavigationBarAppearance.h"
#include "modulekit/navigation/JVNavigationBarItemProxy.h"
#include "modulekit/navigation/JVNavigationBarRefresh.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "modulekit/navigation/JVNaviViewControllerHooks.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/layer/CAShapeLayer.h"

namespace {

// Loaded with the kit: every view controller's title and status bar go
// through it, as a method exchange at class load would make them.
[[maybe_unused]] const bool s_viewControllerHooksInstalled = (JVNaviViewControllerHooks::install(), true);

// One attached-value key per level of a setting.
struct Slot {
    char top { 0 };
    char navi { 0 };
};

Slot kEnableBackItem;
Slot kBackItem;
Slot kLeftItems;
Slot kCenterItems;
Slot kRightItems;
Slot kHidden;
Slot kAlpha;
Slot kUseAlphaInsteadHidden;
Slot kBlurAlpha;
Slot kBackgroundAlpha;
Slot kTransform;
Slot kBackgroundColor;
Slot kBackgroundImage;
Slot kBackgroundLayer;
Slot kSeparatorColor;
Slot kSeparatorAlpha;
Slot kPopGestureType;
Slot kHitThrough;
const char kRenderSwitchKey = 0;
const char kDefaultBackItemKey = 0;
const char kDefaultCancelItemKey = 0;

// Declaring anything about the bar opts the screen in, unless it already
// chose either way.
void optIn(UIViewController& c)
{
    if (!c.hasAttached(&kRenderSwitchKey))
        c.setAttached(&kRenderSwitchKey, true);
}

void runRefresh(UIViewController& c, JVNavigationBarRefreshOperation refresh)
{
    if (auto nav = c.navigationController())
        refresh(*nav);
}

template<class Stored> void store(UIViewController& c, const void* key, Stored value, JVNavigationBarRefreshOperation refresh)
{
    c.setAttached(key, std::move(value));
    optIn(c);
    runRefresh(c, refresh);
}

// Null removes the declaration.
template<class Ptr> void storeObject(UIViewController& c, const void* key, Ptr value, JVNavigationBarRefreshOperation refresh)
{
    if (value)
        c.setAttached(key, std::move(value));
    else
        c.removeAttached(key);
    optIn(c);
    runRefresh(c, refresh);
}

template<class Ptr> Ptr storedObject(const UIViewController& c, const void* key)
{
    auto v = c.attached<Ptr>(key);
    return v ? *v : nullptr;
}

JVNavigationBarItemPtr storedItem(const UIViewController& c, const void* key) { return storedObject<JVNavigationBarItemPtr>(c, key); }

JVNavigationBarItems storedItems(const UIViewController& c, const void* key)
{
    auto v = c.attached<JVNavigationBarItems>(key);
    return v ? *v : JVNavigationBarItems {};
}

std::shared_ptr<UIViewController> sharedController(UIViewController& c)
{
    return std::static_pointer_cast<UIViewController>(c.weak_from_this().lock());
}

bool isTopOfStack(UIViewController& c)
{
    auto nav = c.navigationController();
    return nav && nav->topViewController().get() == &c;
}

// On the top screen items go out with a proxy behind them, so changes
// made through them refresh the bar when they are let go.
JVNavigationBarItemPtr handOut(UIViewController& c, const JVNavigationBarItemPtr& item, JVNavigationBarRefreshOperation refresh)
{
    if (!item || !isTopOfStack(c))
        return item;
    auto self = sharedController(c);
    if (!self)
        return item;
    auto proxy = item->proxy();
    if (!proxy) {
        proxy = JVNavigationBarItemProxy::proxyWithTarget(item);
        item->setProxy(proxy);
    }
    proxy->setProxyVC(self);
    proxy->setProxySEL(refresh);
    return proxy->item();
}

JVNavigationBarItems handOutAll(UIViewController& c, const JVNavigationBarItems& items, JVNavigationBarRefreshOperation refresh)
{
    JVNavigationBarItems out;
    out.reserve(items.size());
    for (const auto& item : items)
        out.push_back(handOut(c, item, refresh));
    return out;
}

void storeBackItem(UIViewController& c, const void* key, const JVNavigationBarItemPtr& item)
{
    // A back item can be replaced or erased, never removed.
    if (!item)
        return;
    store(c, key, JVNavigationBarItemProxy::plainItem(item), jv_refreshBackAndLeftItems);
}

void storeItems(UIViewController& c, const void* key, const JVNavigationBarItems& items, JVNavigationBarRefreshOperation refresh)
{
    if (std::ranges::any_of(items, [](const auto& item) { return item == nullptr; }))
        return;
    if (items.empty()) {
        c.removeAttached(key);
        optIn(c);
        runRefresh(c, refresh);
        return;
    }
    JVNavigationBarItems plain;
    plain.reserve(items.size());
    for (const auto& item : items)
        plain.push_back(JVNavigationBarItemProxy::plainItem(item));
    store(c, key, std::move(plain), refresh);
}

JVNavigationBarItemPtr first(const JVNavigationBarItems& items) { return items.empty() ? nullptr : items.front(); }

JVNavigationBarItems single(const JVNavigationBarItemPtr& item)
{
    return item ? JVNavigationBarItems { item } : JVNavigationBarItems {};
}

// What a stack resolves to at its root, and what a screen outside any
// stack resolves to (the values of a fresh appearance).
const JVNavigationBarAppearance& detachedDefaults()
{
    static const JVNavigationBarAppearance& defaults = *new JVNavigationBarAppearance();
    return defaults;
}

std::shared_ptr<CALayer> copyLayer(const CALayer& layer)
{
    std::shared_ptr<CALayer> copy;
    if (auto* gradient = dynamic_cast<const CAGradientLayer*>(&layer)) {
        auto g = std::make_shared<CAGradientLayer>();
        g->setColors(gradient->colors());
        g->setLocations(gradient->locations());
        g->setStartPoint(gradient->startPoint());
        g->setEndPoint(gradient->endPoint());
        g->setType(gradient->type());
        copy = g;
    } else if (auto* shape = dynamic_cast<const CAShapeLayer*>(&layer)) {
        auto s = std::make_shared<CAShapeLayer>();
        s->setPath(shape->path());
        s->setFillColor(shape->fillColor());
        s->setStrokeColor(shape->strokeColor());
        s->setLineWidth(shape->lineWidth());
        s->setLineCap(shape->lineCap());
        s->setLineJoin(shape->lineJoin());
        s->setLineDashPattern(shape->lineDashPattern());
        s->setStrokeStart(shape->strokeStart());
        s->setStrokeEnd(shape->strokeEnd());
        copy = s;
    } else {
        copy = std::make_shared<CALayer>();
    }
    copy->setBounds(layer.bounds());
    copy->setPosition(layer.position());
    copy->setAnchorPoint(layer.anchorPoint());
    copy->setAffineTransform(layer.affineTransform());
    copy->setOpacity(layer.opacity());
    copy->setHidden(layer.isHidden());
    copy->setMasksToBounds(layer.masksToBounds());
    copy->setBackgroundColor(layer.backgroundColor());
    copy->setCornerRadius(layer.cornerRadius());
    copy->setMaskedCorners(layer.maskedCorners());
    copy->setBorderWidth(layer.borderWidth());
    copy->setBorderColor(layer.borderColor());
    copy->setShadowColor(layer.shadowColor());
    copy->setShadowOpacity(layer.shadowOpacity());
    copy->setShadowOffset(layer.shadowOffset());
    copy->setShadowRadius(layer.shadowRadius());
    copy->setContents(layer.contents());
    copy->setName(layer.name());
    copy->setMask(layer.mask());
    return copy;
}

// Walks the stack from `c` down:
//   stop(cur) — a value this screen gives (declarations, special rules);
//   root(cur, nav) — the value at the root of the stack;
//   detached — the value outside any stack.
template<class T, class Stop, class Root>
T resolve(UIViewController& c, T detached, Stop stop, Root root)
{
    auto nav = c.navigationController();
    if (!nav)
        return detached;
    auto stack = nav->viewControllers();
    if (stack.empty())
        return detached;
    UIViewController* cur = &c;
    // A screen is visited at most once per step down, so the stack's size
    // bounds the walk.
    for (std::size_t guard = 0; guard <= stack.size() + 1; ++guard) {
        if (std::optional<T> v = stop(*cur))
            return *v;
        auto it = std::ranges::find_if(stack, [cur](const auto& s) { return s.get() == cur; });
        std::size_t index = it == stack.end() ? stack.size() : std::size_t(it - stack.begin());
        if (index == 0)
            return root(*cur, *nav);
        cur = stack[std::min(index, stack.size()) - 1].get();
    }
    return root(*stack.front(), *nav);
}

// The common shape: navi-bar value, then the asking screen's top-bar value.
template<class Stored, class T>
std::optional<T> declared(const UIViewController& cur, const UIViewController& asking, const Slot& slot)
{
    if (auto v = cur.attached<Stored>(&slot.navi))
        return T(*v);
    if (&cur == &asking)
        if (auto v = cur.attached<Stored>(&slot.top))
            return T(*v);
    return std::nullopt;
}

template<class Stored, class T, class Read>
T resolveValue(UIViewController& c, UIViewController& asking, const Slot& slot, Read read)
{
    return resolve<T>(
        c, read(detachedDefaults()), [&](UIViewController& cur) { return declared<Stored, T>(cur, asking, slot); },
        [&](UIViewController&, UINavigationController& nav) { return read(*jv_naviApperance(nav)); });
}

template<class Ptr> std::optional<Ptr> declaredObject(const UIViewController& cur, const UIViewController& asking, const Slot& slot)
{
    if (auto v = storedObject<Ptr>(cur, &slot.navi))
        return v;
    if (&cur == &asking)
        if (auto v = storedObject<Ptr>(cur, &slot.top))
            return v;
    return std::nullopt;
}

template<class Ptr, class Read>
Ptr resolveObject(UIViewController& c, UIViewController& asking, const Slot& slot, Read read)
{
    return resolve<Ptr>(
        c, read(detachedDefaults()), [&](UIViewController& cur) { return declaredObject<Ptr>(cur, asking, slot); },
        [&](UIViewController&, UINavigationController& nav) { return read(*jv_naviApperance(nav)); });
}

JVNavigationBarItems resolveItems(UIViewController& c, UIViewController& asking, const Slot& slot, bool titleItem)
{
    return resolve<JVNavigationBarItems>(
        c, {},
        [&](UIViewController& cur) -> std::optional<JVNavigationBarItems> {
            auto navi = storedItems(cur, &slot.navi);
            if (!navi.empty())
                return navi;
            if (&cur != &asking)
                return std::nullopt;
            auto top = storedItems(cur, &slot.top);
            if (!top.empty())
                return top;
            // Only the asking screen's own title shows; screens above do
            // not inherit it.
            if (titleItem && !cur.title().empty()) {
                auto item = JVNavigationBarItem::centerItem(cur.title());
                item->setUserInteractionEnabled(jv_respondsToNaviCenterItemAction(asking));
                return JVNavigationBarItems { item };
            }
            return std::nullopt;
        },
        [](UIViewController&, UINavigationController&) { return JVNavigationBarItems {}; });
}

bool isPlatformClassName(std::string_view name)
{
    static constexpr std::array<std::string_view, 29> prefixes { "AB", "AC", "AL", "AU", "AV", "CA", "CB", "CF", "CL", "CG",
        "EA", "EK", "GC", "MF", "MK", "MP", "NK", "NS", "PK", "QL", "SC", "SK", "SS", "TW", "UI", "UT", "PU", "PL", "_" };
    return std::ranges::any_of(prefixes, [name](std::string_view p) { return name.starts_with(p); });
}

} // namespace

// Settings.

#define JV_NAVI_VALUE_SETTING(Name, Type, Stored, Default, Refresh)                                                   \
    Type jv_topBar##Name(const UIViewController& c) { return Type(c.attached<Stored>(&k##Name.top).value_or(Default)); } \
    Type jv_naviBar##Name(const UIViewController& c) { return Type(c.attached<Stored>(&k##Name.navi).value_or(Default)); } \
    void setJv_naviBar##Name(UIViewController& c, Type v) { store(c, &k##Name.navi, Stored(v), Refresh); }

#define JV_NAVI_VALUE_TOP_SETTER(Name, Type, Stored, Refresh) \
    void setJv_topBar##Name(UIViewController& c, Type v) { store(c, &k##Name.top, Stored(v), Refresh); }

#define JV_NAVI_OBJECT_SETTING(Name, Ptr, Refresh)                                                                        \
    Ptr jv_topBar##Name(const UIViewController& c) { return storedObject<Ptr>(c, &k##Name.top); }                         \
    Ptr jv_naviBar##Name(const UIViewController& c) { return storedObject<Ptr>(c, &k##Name.navi); }                       \
    void setJv_topBar##Name(UIViewController& c, Ptr v) { storeObject(c, &k##Name.top, std::move(v), Refresh); }         \
    void setJv_naviBar##Name(UIViewController& c, Ptr v) { storeObject(c, &k##Name.navi, std::move(v), Refresh); }

JV_NAVI_VALUE_SETTING(EnableBackItem, bool, bool, true, jv_refreshBackAndLeftItems)
JV_NAVI_VALUE_TOP_SETTER(EnableBackItem, bool, bool, jv_refreshBackAndLeftItems)
JV_NAVI_VALUE_SETTING(Hidden, bool, bool, false, jv_refreshHidden)
JV_NAVI_VALUE_SETTING(Alpha, CGFloat, float, 1.0f, jv_refreshBarAlpha)
JV_NAVI_VALUE_TOP_SETTER(Alpha, CGFloat, float, jv_refreshBarAlpha)
JV_NAVI_VALUE_SETTING(UseAlphaInsteadHidden, bool, bool, true, jv_refreshHidden)
JV_NAVI_VALUE_TOP_SETTER(UseAlphaInsteadHidden, bool, bool, jv_refreshHidden)
JV_NAVI_VALUE_SETTING(BlurAlpha, CGFloat, float, 0.0f, jv_refreshBlurAlpha)
JV_NAVI_VALUE_TOP_SETTER(BlurAlpha, CGFloat, float, jv_refreshBlurAlpha)
JV_NAVI_VALUE_SETTING(BackgroundAlpha, CGFloat, float, 1.0f, jv_refreshBackground)
JV_NAVI_VALUE_SETTING(SeparatorAlpha, CGFloat, float, 1.0f, jv_refreshSeparator)
JV_NAVI_VALUE_TOP_SETTER(SeparatorAlpha, CGFloat, float, jv_refreshSeparator)
JV_NAVI_VALUE_SETTING(Transform, CGAffineTransform, CGAffineTransform, CGAffineTransform::identity(), jv_refreshTransform)
JV_NAVI_VALUE_TOP_SETTER(Transform, CGAffineTransform, CGAffineTransform, jv_refreshTransform)
JV_NAVI_VALUE_SETTING(PopGestureType, unsigned, unsigned, 1u, jv_refreshPopGesture)
JV_NAVI_VALUE_TOP_SETTER(PopGestureType, unsigned, unsigned, jv_refreshPopGesture)
JV_NAVI_VALUE_SETTING(HitThrough, bool, bool, true, jv_refreshHitThrough)
JV_NAVI_VALUE_TOP_SETTER(HitThrough, bool, bool, jv_refreshHitThrough)

JV_NAVI_OBJECT_SETTING(BackgroundColor, UIColorPtr, jv_refreshBackground)
JV_NAVI_OBJECT_SETTING(BackgroundImage, UIImagePtr, jv_refreshBackground)
JV_NAVI_OBJECT_SETTING(BackgroundLayer, std::shared_ptr<CALayer>, jv_refreshBackground)
JV_NAVI_OBJECT_SETTING(SeparatorColor, UIColorPtr, jv_refreshSeparator)

void setJv_topBarHidden(UIViewController& c, bool v)
{
    // Setting what it already reads stores nothing, so an undeclared
    // screen set to "shown" keeps inheriting.
    if (v == jv_topBarHidden(c))
        return;
    store(c, &kHidden.top, v, jv_refreshHidden);
}

void setJv_topBarBackgroundAlpha(UIViewController& c, CGFloat v)
{
    store(c, &kBackgroundAlpha.top, float(std::clamp(v, 0.0, 1.0)), jv_refreshBackground);
}

// Items.

JVNavigationBarItemPtr jv_topBarBackItem(UIViewController& c)
{
    auto item = storedItem(c, &kBackItem.top);
    if (!item) {
        auto nav = c.navigationController();
        bool presentedAlone = c.presentingViewController() && nav && nav->viewControllers().size() == 1;
        item = presentedAlone ? UIViewControllerJVNavigationBar::_jv_topBarDefaultCancelItem(c)
                              : UIViewControllerJVNavigationBar::_jv_topBarDefaultBackItem(c);
    }
    return handOut(c, item, jv_refreshBackAndLeftItems);
}

void setJv_topBarBackItem(UIViewController& c, const JVNavigationBarItemPtr& item) { storeBackItem(c, &kBackItem.top, item); }

JVNavigationBarItemPtr jv_naviBarBackItem(UIViewController& c)
{
    return handOut(c, storedItem(c, &kBackItem.navi), jv_refreshBackAndLeftItems);
}

void setJv_naviBarBackItem(UIViewController& c, const JVNavigationBarItemPtr& item) { storeBackItem(c, &kBackItem.navi, item); }

#define JV_NAVI_ITEMS_SETTING(Name, Level, Refresh)                                                                   \
    JVNavigationBarItems jv_##Level##Bar##Name##Items(UIViewController& c)                                            \
    {                                                                                                                 \
        return handOutAll(c, storedItems(c, &k##Name##Items.Level), Refresh);                                         \
    }                                                                                                                 \
    void setJv_##Level##Bar##Name##Items(UIViewController& c, const JVNavigationBarItems& items)                      \
    {                                                                                                                 \
        storeItems(c, &k##Name##Items.Level, items, Refresh);                                                         \
    }                                                                                                                 \
    JVNavigationBarItemPtr jv_##Level##Bar##Name##Item(UIViewController& c)                                           \
    {                                                                                                                 \
        return handOut(c, first(storedItems(c, &k##Name##Items.Level)), Refresh);                                     \
    }                                                                                                                 \
    void setJv_##Level##Bar##Name##Item(UIViewController& c, const JVNavigationBarItemPtr& item)                      \
    {                                                                                                                 \
        storeItems(c, &k##Name##Items.Level, single(item), Refresh);                                                  \
    }

JV_NAVI_ITEMS_SETTING(Left, top, jv_refreshBackAndLeftItems)
JV_NAVI_ITEMS_SETTING(Left, navi, jv_refreshBackAndLeftItems)
JV_NAVI_ITEMS_SETTING(Center, top, jv_refreshCenterItem)
JV_NAVI_ITEMS_SETTING(Center, navi, jv_refreshCenterItem)
JV_NAVI_ITEMS_SETTING(Right, top, jv_refreshRightItem)
JV_NAVI_ITEMS_SETTING(Right, navi, jv_refreshRightItem)

JVNavigationBarItemPtr UIViewControllerJVNavigationBar::_jv_topBarDefaultBackItem(UIViewController& c)
{
    if (auto item = storedItem(c, &kDefaultBackItemKey))
        return item;
    auto item = JVNavigationBarItem::backItem();
    c.setAttached(&kDefaultBackItemKey, item);
    optIn(c);
    return item;
}

JVNavigationBarItemPtr UIViewControllerJVNavigationBar::_jv_topBarDefaultCancelItem(UIViewController& c)
{
    if (auto item = storedItem(c, &kDefaultCancelItemKey))
        return item;
    auto item = JVNavigationBarItem::cancelItem();
    c.setAttached(&kDefaultCancelItemKey, item);
    optIn(c);
    return item;
}

// Rendering switch and title.

bool jv_enableJVNaviRender(const UIViewController& c)
{
    if (auto stored = c.attached<bool>(&kRenderSwitchKey))
        return *stored;
    if (isPlatformClassName(c.className()))
        return false;
    auto bundle = NSBundle::mainBundle();
    return bundle && bundle->objectForInfoDictionaryKey("JV_EnableJVNaviRender").boolValue();
}

void setJv_enableJVNaviRender(UIViewController& c, bool v) { c.setAttached(&kRenderSwitchKey, v); }

void jv_navi_swiz_setTitle(UIViewController& c, std::string title, const std::function<void(std::string)>& platformSetTitle)
{
    // A screen without a title always takes the new one.
    if (!c.title().empty() && c.title() == title)
        return;
    platformSetTitle(std::move(title));
    runRefresh(c, jv_refreshCenterItem);
}

// Resolution.

bool UIViewControllerJVNavigationBar::_jv_naviEnableBackItem(UIViewController& c, UIViewController& asking)
{
    return resolve<bool>(
        c, false, [&](UIViewController& cur) { return declared<bool, bool>(cur, asking, kEnableBackItem); },
        [](UIViewController& root, UINavigationController& nav) {
            return nav.presentingViewController() != nullptr || root.presentingViewController() != nullptr
                || nav.viewControllers().size() > 1;
        });
}

JVNavigationBarItemPtr UIViewControllerJVNavigationBar::_jv_naviBackItem(UIViewController& c, UIViewController& asking)
{
    return resolve<JVNavigationBarItemPtr>(
        c, nullptr, [&](UIViewController& cur) { return declaredObject<JVNavigationBarItemPtr>(cur, asking, kBackItem); },
        [](UIViewController& root, UINavigationController& nav) -> JVNavigationBarItemPtr {
            auto stack = nav.viewControllers();
            auto top = stack.back();
            if (root.presentingViewController() && stack.size() == 1)
                return _jv_topBarDefaultCancelItem(*top);
            return _jv_topBarDefaultBackItem(*top);
        });
}

JVNavigationBarItems UIViewControllerJVNavigationBar::_jv_naviLeftItems(UIViewController& c, UIViewController& asking)
{
    return resolveItems(c, asking, kLeftItems, false);
}

JVNavigationBarItems UIViewControllerJVNavigationBar::_jv_naviCenterItems(UIViewController& c, UIViewController& asking)
{
    return resolveItems(c, asking, kCenterItems, true);
}

JVNavigationBarItems UIViewControllerJVNavigationBar::_jv_naviRightItems(UIViewController& c, UIViewController& asking)
{
    return resolveItems(c, asking, kRightItems, false);
}

bool UIViewControllerJVNavigationBar::_jv_naviHidden(UIViewController& c, UIViewController& asking)
{
    return resolveValue<bool, bool>(c, asking, kHidden, [](const JVNavigationBarAppearance& a) { return a.naviBarHidden(); });
}

CGFloat UIViewControllerJVNavigationBar::_jv_naviAlpha(UIViewController& c, UIViewController& asking)
{
    return resolveValue<float, CGFloat>(c, asking, kAlpha, [](const JVNavigationBarAppearance& a) { return a.naviBarAlpha(); });
}

bool UIViewControllerJVNavigationBar::_jv_naviUseAlphaInsteadHidden(UIViewController& c, UIViewController& asking)
{
    return resolveValue<bool, bool>(
        c, asking, kUseAlphaInsteadHidden, [](const JVNavigationBarAppearance& a) { return a.naviBarUseAlphaInsteadHidden(); });
}

CGFloat UIViewControllerJVNavigationBar::_jv_naviBlurAlpha(UIViewController& c, UIViewController& asking)
{
    // A child of a stack's screen shows no blur of its own.
    if (auto nav = c.navigationController()) {
        auto stack = nav->viewControllers();
        if (std::ranges::none_of(stack, [&](const auto& s) { return s.get() == &c; }))
            return 0;
    }
    return resolveValue<float, CGFloat>(c, asking, kBlurAlpha, [](const JVNavigationBarAppearance& a) { return a.naviBarBlurAlpha(); });
}

CGFloat UIViewControllerJVNavigationBar::_jv_naviBackgroundAlpha(UIViewController& c, UIViewController& asking)
{
    return resolveValue<float, CGFloat>(
        c, asking, kBackgroundAlpha, [](const JVNavigationBarAppearance& a) { return a.naviBarBackgroundAlpha(); });
}

CGFloat UIViewControllerJVNavigationBar::_jv_naviSeparatorAlpha(UIViewController& c, UIViewController& asking)
{
    return resolveValue<float, CGFloat>(
        c, asking, kSeparatorAlpha, [](const JVNavigationBarAppearance& a) { return a.naviBarSeparatorAlpha(); });
}

CGAffineTransform UIViewControllerJVNavigationBar::_jv_naviTransform(UIViewController& c, UIViewController& asking)
{
    return resolveValue<CGAffineTransform, CGAffineTransform>(
        c, asking, kTransform, [](const JVNavigationBarAppearance& a) { return a.naviBarTransform(); });
}

UIColorPtr UIViewControllerJVNavigationBar::_jv_naviBackgroundColor(UIViewController& c, UIViewController& asking)
{
    return resolveObject<UIColorPtr>(c, asking, kBackgroundColor, [](const JVNavigationBarAppearance& a) { return a.naviBarBackgroundColor(); });
}

UIImagePtr UIViewControllerJVNavigationBar::_jv_naviBackgroundImage(UIViewController& c, UIViewController& asking)
{
    return resolveObject<UIImagePtr>(c, asking, kBackgroundImage, [](const JVNavigationBarAppearance& a) { return a.naviBarBackgroundImage(); });
}

std::shared_ptr<CALayer> UIViewControllerJVNavigationBar::_jv_naviBackgroundLayer(UIViewController& c, UIViewController& asking)
{
    using LayerPtr = std::shared_ptr<CALayer>;
    return resolve<LayerPtr>(
        c, detachedDefaults().naviBarBackgroundLayer(),
        [&](UIViewController& cur) -> std::optional<LayerPtr> {
            // One layer cannot sit in two bars: an inherited one goes out as a copy.
            if (auto layer = storedObject<LayerPtr>(cur, &kBackgroundLayer.navi))
                return copyLayer(*layer);
            if (&cur == &asking)
                if (auto layer = storedObject<LayerPtr>(cur, &kBackgroundLayer.top))
                    return layer;
            return std::nullopt;
        },
        [](UIViewController&, UINavigationController& nav) { return jv_naviApperance(nav)->naviBarBackgroundLayer(); });
}

UIColorPtr UIViewControllerJVNavigationBar::_jv_naviSeparatorColor(UIViewController& c, UIViewController& asking)
{
    return resolveObject<UIColorPtr>(c, asking, kSeparatorColor, [](const JVNavigationBarAppearance& a) { return a.naviBarSeparatorColor(); });
}

unsigned UIViewControllerJVNavigationBar::_jv_naviPopGestureType(UIViewController& c, UIViewController& asking)
{
    return resolveValue<unsigned, unsigned>(
        c, asking, kPopGestureType, [](const JVNavigationBarAppearance& a) { return a.naviBarPopGestureType(); });
}

bool UIViewControllerJVNavigationBar::_jv_naviHitThrough(UIViewController& c, UIViewController& asking)
{
    return resolveValue<bool, bool>(c, asking, kHitThrough, [](const JVNavigationBarAppearance& a) { return a.naviBarHitThrough(); });
}

#define JV_NAVI_PRESENT(Name, Type) \
    Type jv_naviPresent##Name(UIViewController& c) { return UIViewControllerJVNavigationBar::_jv_navi##Name(c, c); }

JV_NAVI_PRESENT(EnableBackItem, bool)
JV_NAVI_PRESENT(BackItem, JVNavigationBarItemPtr)
JV_NAVI_PRESENT(LeftItems, JVNavigationBarItems)
JV_NAVI_PRESENT(CenterItems, JVNavigationBarItems)
JV_NAVI_PRESENT(RightItems, JVNavigationBarItems)
JV_NAVI_PRESENT(Hidden, bool)
JV_NAVI_PRESENT(Alpha, CGFloat)
JV_NAVI_PRESENT(UseAlphaInsteadHidden, bool)
JV_NAVI_PRESENT(BlurAlpha, CGFloat)
JV_NAVI_PRESENT(BackgroundAlpha, CGFloat)
JV_NAVI_PRESENT(SeparatorAlpha, CGFloat)
JV_NAVI_PRESENT(Transform, CGAffineTransform)
JV_NAVI_PRESENT(BackgroundColor, UIColorPtr)
JV_NAVI_PRESENT(BackgroundImage, UIImagePtr)
JV_NAVI_PRESENT(BackgroundLayer, std::shared_ptr<CALayer>)
JV_NAVI_PRESENT(SeparatorColor, UIColorPtr)
JV_NAVI_PRESENT(PopGestureType, unsigned)
JV_NAVI_PRESENT(HitThrough, bool)

JVNavigationBarItemPtr jv_naviPresentLeftItem(UIViewController& c) { return first(jv_naviPresentLeftItems(c)); }
JVNavigationBarItemPtr jv_naviPresentCenterItem(UIViewController& c) { return first(jv_naviPresentCenterItems(c)); }
JVNavigationBarItemPtr jv_naviPresentRightItem(UIViewController& c) { return first(jv_naviPresentRightItems(c)); }

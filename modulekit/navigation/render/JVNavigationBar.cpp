#include "modulekit/navigation/render/JVNavigationBar.h"

#include <algorithm>

#include "modulekit/navigation/JVNavigationBarRefresh.h"
#include "modulekit/navigation/render/JVNavigationBarCustomButton.h"
#include "modulekit/navigation/render/JVUIBarButtonItem.h"
#include "platform/uikit/controllers/UIBarButtonItem.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controllers/UINavigationItem.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UIVisualEffectView.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIViewJVFrame.h"

JV_REGISTER_CLASS(JVNavigationBar);

namespace {

std::size_t indexOf(const UIView& parent, const UIView* child)
{
    const auto& subs = parent.subviews();
    for (std::size_t i = 0; i < subs.size(); ++i)
        if (subs[i].get() == child)
            return i;
    return subs.size();
}

bool takesTouches(const UIView& v) { return v.isUserInteractionEnabled() && v.alpha() > 0 && !v.isHidden(); }

} // namespace

JVNavigationBar::JVNavigationBar() { initial(); }

JVNavigationBar::JVNavigationBar(const CGRect& frame) : UINavigationBar(frame) { initial(); }

void JVNavigationBar::initial()
{
    m_hitThrough = true;
    m_naviAlpha = 1.0;
    UIView::setAlpha(1.0);
    UINavigationBar::setTranslucent(true);
    // An empty image leaves nothing of the platform's own background.
    auto empty = std::make_shared<UIImage>();
    UINavigationBar::setShadowImage(empty);
    UINavigationBar::setBackgroundImage(empty, UIBarMetrics::Default);
}

// Values.

void JVNavigationBar::setNaviAlpha(double alpha)
{
    m_naviAlpha = alpha;
    // The guard every bar's alpha passes: a screen's chosen alpha is not
    // undone by anyone else.
    if (auto nav = std::dynamic_pointer_cast<UINavigationController>(delegate()))
        if (!jv_naviBarShouldSetAlpha(*nav, alpha))
            return;
    UIView::setAlpha(alpha);
}

void JVNavigationBar::setNaviBackgroundColor(UIColorPtr color)
{
    m_backgroundColor = color;
    backgroundColorView()->setBackgroundColor(std::move(color));
}

void JVNavigationBar::setNaviBackgroundAlpha(double alpha)
{
    m_backgroundAlpha = alpha;
    backgroundColorView()->setAlpha(alpha);
}

void JVNavigationBar::setNaviBlurAlpha(double alpha)
{
    m_blurAlpha = alpha;
    blurView()->setAlpha(alpha);
}

void JVNavigationBar::setNaviSeparatorColor(UIColorPtr color)
{
    m_separatorColor = color;
    separatorView()->setBackgroundColor(std::move(color));
}

void JVNavigationBar::setNaviSeparatorImage(UIImagePtr image)
{
    m_separatorImage = image;
    separatorView()->setImage(std::move(image));
}

void JVNavigationBar::setNaviSeparatorAlpha(double alpha)
{
    m_separatorAlpha = alpha;
    separatorView()->setAlpha(alpha);
}

// Ignored platform setters.

void JVNavigationBar::setAlpha(CGFloat) { }

void JVNavigationBar::setHidden(bool) { }

void JVNavigationBar::setBackgroundColor(UIColorPtr) { }

void JVNavigationBar::setTranslucent(bool) { }

void JVNavigationBar::setBackgroundImage(UIImagePtr image, UIBarMetrics) { m_backgroundImage = std::move(image); }

// Background views.

std::shared_ptr<UIView> JVNavigationBar::backgroundColorView()
{
    if (!m_colorView) {
        m_colorView = std::make_shared<UIView>();
        m_colorView->setUserInteractionEnabled(false);
        m_colorView->setTag(kColorViewTag);
    }
    return m_colorView;
}

std::shared_ptr<UIVisualEffectView> JVNavigationBar::blurView()
{
    if (!m_blurView) {
        m_blurView = std::make_shared<UIVisualEffectView>(UIBlurEffect::effectWithStyle(UIBlurEffectStyle::Light));
        m_blurView->setUserInteractionEnabled(false);
        m_blurView->setTag(kBlurViewTag);
    }
    return m_blurView;
}

std::shared_ptr<UIImageView> JVNavigationBar::separatorView()
{
    if (!m_separatorView) {
        m_separatorView = std::make_shared<UIImageView>();
        m_separatorView->setContentMode(UIViewContentMode::ScaleToFill);
        m_separatorView->setUserInteractionEnabled(false);
        m_separatorView->setTag(kSeparatorViewTag);
    }
    return m_separatorView;
}

std::shared_ptr<UIImageView> JVNavigationBar::fromImageView()
{
    if (!m_fromImageView) {
        auto v = std::make_shared<UIImageView>();
        v->setContentMode(UIViewContentMode::ScaleAspectFill);
        v->setClipsToBounds(true);
        v->setUserInteractionEnabled(false);
        v->setTag(kFromImageViewTag);
        auto color = backgroundColorView();
        if (m_toImageView)
            color->insertSubview_belowSubview(v, m_toImageView.get());
        else
            color->addSubview(v);
        if (color->superviewPointer())
            v->setFrame(color->bounds());
        m_fromImageView = v;
    }
    return m_fromImageView;
}

std::shared_ptr<UIImageView> JVNavigationBar::toImageView()
{
    if (!m_toImageView) {
        auto v = std::make_shared<UIImageView>();
        v->setContentMode(UIViewContentMode::ScaleAspectFill);
        v->setClipsToBounds(true);
        v->setUserInteractionEnabled(false);
        v->setTag(kToImageViewTag);
        auto color = backgroundColorView();
        if (m_fromImageView)
            color->insertSubview_aboveSubview(v, m_fromImageView.get());
        else
            color->addSubview(v);
        if (color->superviewPointer())
            v->setFrame(color->bounds());
        m_toImageView = v;
    }
    return m_toImageView;
}

// Layout.

void JVNavigationBar::layoutSubviews()
{
    UINavigationBar::layoutSubviews();
    auto platform = backgroundView();
    if (platform)
        platform->setTag(kPlatformBackgroundTag);
    if (!platform || !platform->superviewPointer() || subviews().empty())
        return;
    UIView* host = platform->superviewPointer();
    auto color = backgroundColorView();
    auto blur = blurView();
    auto separator = separatorView();
    if (!color->superviewPointer())
        host->insertSubviewAtIndex(color, 0);
    if (!blur->superviewPointer())
        host->insertSubview_aboveSubview(blur, color.get());
    if (indexOf(*this, platform.get()) < indexOf(*this, color.get())) {
        sendSubviewToBack(color.get());
        sendSubviewToBack(blur.get());
    }
    if (!separator->superviewPointer())
        host->addSubview(separator);
    if (indexOf(*this, separator.get()) < indexOf(*this, platform.get()))
        bringSubviewToFront(separator.get());
    setupViewsFrame();
    placeKitItems();
}

void JVNavigationBar::placeKitItems()
{
    auto item = topItem();
    if (!item)
        return;
    auto kitItems = [](const UINavigationItem::Items& items) {
        return !items.empty() && std::all_of(items.begin(), items.end(), [](const std::shared_ptr<UIBarButtonItem>& i) {
            return dynamic_cast<JVUIBarButtonItem*>(i.get()) != nullptr;
        });
    };
    // The kit's groups carry their outer edges in fixed spaces: they sit
    // exactly that far from the bar's edges, past the platform's margins.
    double width = bounds().width();
    double leftEnd = 0;
    double rightStart = width;
    auto moveX = [](UIView& v, double x) {
        CGRect f = v.frame();
        f.origin.x = x;
        v.setFrame(f);
    };
    const auto& left = item->leftBarButtonItems();
    if (kitItems(left) && left.size() == leftItemViews().size()) {
        double x = 0;
        for (std::size_t i = 0; i < left.size(); ++i) {
            auto* kit = static_cast<JVUIBarButtonItem*>(left[i].get());
            auto& v = *leftItemViews()[i];
            if (!kit->isFixedSpace())
                moveX(v, x);
            x += kit->isFixedSpace() ? kit->width() : v.frame().width();
        }
        leftEnd = x;
    }
    const auto& right = item->rightBarButtonItems();
    if (kitItems(right) && right.size() == rightItemViews().size()) {
        double x = width;
        for (std::size_t i = 0; i < right.size(); ++i) {
            auto* kit = static_cast<JVUIBarButtonItem*>(right[i].get());
            auto& v = *rightItemViews()[i];
            x -= kit->isFixedSpace() ? kit->width() : v.frame().width();
            if (!kit->isFixedSpace())
                moveX(v, x);
        }
        rightStart = x;
    }
    if (auto title = titleViewShown(); title && item->titleView() == title) {
        // As a phone's bar: centred on the bar when it fits, else moved into
        // the room the items leave (a gap on each side), else shrunk to that
        // room, its text cut with an ellipsis. A kit title measures its text
        // each time, so it widens again when the items make room.
        double roomLeft = leftEnd + kTitleGap;
        double roomRight = std::max(roomLeft, rightStart - kTitleGap);
        double natural = title->frame().width();
        if (auto* button = dynamic_cast<JVNavigationBarCustomButton*>(title.get()))
            natural = button->sizeThatFits({ width, bounds().height() }).width;
        double w = std::min(natural, roomRight - roomLeft);
        double x = std::clamp((width - w) / 2, roomLeft, roomRight - w);
        CGRect f = title->frame();
        title->setFrame(CGRect::make(x, f.minY(), w, f.height()));
    }
}

void JVNavigationBar::setupViewsFrame()
{
    double y = frame().minY();
    auto color = backgroundColorView();
    if (auto* super = color->superviewPointer()) {
        CGRect f = super->frame();
        color->setFrame(CGRect::make(0, -y, f.width(), y + f.height()));
    }
    if (m_fromImageView)
        m_fromImageView->setFrame(color->bounds());
    if (m_toImageView)
        m_toImageView->setFrame(color->bounds());
    auto blur = blurView();
    if (auto* super = blur->superviewPointer()) {
        CGRect f = super->frame();
        blur->setFrame(CGRect::make(0, -y, f.width(), y + f.height()));
    }
    auto separator = separatorView();
    if (auto* super = separator->superviewPointer()) {
        CGRect b = super->bounds();
        separator->setFrame(CGRect::make(0, b.height() - 0.5, b.width(), 0.5));
    }
    layoutNaviBackgroundLayer();
}

void JVNavigationBar::layoutNaviBackgroundLayer()
{
    if (!m_backgroundLayer || !m_toImageView || m_backgroundLayer->superlayer() != m_toImageView->layer().get())
        return;
    CGRect to = m_toImageView->bounds();
    CGSize size = m_backgroundLayer->bounds().size;
    m_backgroundLayer->setFrame(CGRect::make(to.width() / 2 - size.width / 2, to.height() - size.height, size.width, size.height));
}

void JVNavigationBar::updateBackgroundWith(UIImagePtr image, std::shared_ptr<CALayer> layer)
{
    if ((!image && !m_backgroundImage && !layer && !m_backgroundLayer) || (image == m_backgroundImage && layer == m_backgroundLayer))
        return;
    if (layer && layer->frame() == CGRect::zero())
        layer->setFrame(CGRect::make(0, 0, JV_ScreenWidth(), JV_NaviBarHeight()));
    m_backgroundImage = std::move(image);
    m_backgroundLayer = std::move(layer);
    auto from = fromImageView();
    auto to = toImageView();
    from->layer()->removeAllAnimations();
    to->layer()->removeAllAnimations();
    UIView::performWithoutAnimation([&] {
        from->setAlpha(1);
        to->setAlpha(0);
        // The old background moves to the from view.
        for (auto sub : std::vector(from->layer()->sublayers()))
            sub->removeFromSuperlayer();
        from->setImage(to->image());
        if (!to->layer()->sublayers().empty()) {
            auto first = to->layer()->sublayers().front();
            first->removeFromSuperlayer();
            from->layer()->addSublayer(first);
        }
        for (auto sub : std::vector(to->layer()->sublayers()))
            sub->removeFromSuperlayer();
        to->setImage(m_backgroundImage);
        if (m_backgroundLayer) {
            m_backgroundLayer->removeFromSuperlayer();
            to->layer()->addSublayer(m_backgroundLayer);
        }
        layoutNaviBackgroundLayer();
    });
    from->setAlpha(0);
    to->setAlpha(1);
}

// Touches.

bool JVNavigationBar::hitTestOfItemCustomView(const std::shared_ptr<UIView>& view, CGPoint point, const UIEvent* event) const
{
    if (!view || !takesTouches(*view))
        return false;
    if (jv_hitExtend(*view) == UIEdgeInsets {})
        return false;
    return view->pointInside(view->convertPoint_fromView(point, this), event);
}

std::shared_ptr<UIView> JVNavigationBar::hitTest(CGPoint point, const UIEvent* event)
{
    auto hit = UINavigationBar::hitTest(point, event);
    if (!hit)
        return nullptr;
    if (auto item = topItem()) {
        std::vector<std::shared_ptr<UIView>> candidates;
        auto gather = [&](const UINavigationItem::Items& items, const std::vector<std::shared_ptr<UIView>>& shown) -> bool {
            for (std::size_t i = 0; i < items.size(); ++i) {
                auto v = items[i]->customView();
                if (!v && i < shown.size())
                    v = shown[i];
                if (!v)
                    continue;
                if (v == hit)
                    return true;
                if (takesTouches(*v))
                    candidates.push_back(v);
            }
            return false;
        };
        if (gather(item->leftBarButtonItems(), leftItemViews()) || gather(item->rightBarButtonItems(), rightItemViews()))
            return hit;
        if (auto title = item->titleView()) {
            if (title == hit)
                return hit;
            candidates.push_back(title);
        }
        for (auto& c : candidates) {
            if (c == hit)
                break;
            if (hitTestOfItemCustomView(c, point, event)) {
                hit = c->hitTest(c->convertPoint_fromView(point, this), event);
                break;
            }
        }
    }
    if (m_hitThrough && hit.get() == this)
        return nullptr;
    return hit;
}

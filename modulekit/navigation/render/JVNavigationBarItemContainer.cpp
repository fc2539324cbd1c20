#include "modulekit/navigation/render/JVNavigationBarItemContainer.h"

#include <cmath>

#include "modulekit/navigation/render/JVUIBarButtonItem.h"

JV_REGISTER_CLASS(JVNavigationBarItemContainer);

JVNavigationBarItemContainer::JVNavigationBarItemContainer(const std::vector<std::shared_ptr<JVUIBarButtonItem>>& items,
    unsigned alignment)
    : UIButton(CGRect::make(0, 0, 0, 44))
    , m_alignment(alignment)
{
    setUserInteractionEnabled(true);
    UIView::performWithoutAnimation([&] {
        double x = 0;
        double width = 0;
        double height = frame().height();
        for (std::size_t k = 0; k < items.size(); ++k) {
            const auto& item = items[k];
            auto v = item ? item->customView() : nullptr;
            if (!v)
                continue;
            addSubview(v);
            CGRect f = v->frame();
            double left = (k == 0 && alignment == kAlignmentLeft) ? 0 : x + item->jv_leftEdge();
            f.origin = { left, height / 2 - f.height() / 2 };
            v->setFrame(f);
            x = f.maxX() + item->jv_rightEdge();
            if (k + 1 == items.size())
                width = alignment == kAlignmentRight ? f.maxX() : f.maxX() + item->jv_rightEdge();
            UIOffset offset = item->jv_offset();
            f.origin = { std::round(f.minX() + offset.horizontal), std::round(f.minY() + offset.vertical) };
            v->setFrame(f);
        }
        CGRect f = frame();
        f.size.width = width;
        setFrame(f);
        setContentSize({ width, height });
    });
}

std::shared_ptr<JVNavigationBarItemContainer> JVNavigationBarItemContainer::containerWithItems(
    const std::vector<std::shared_ptr<JVUIBarButtonItem>>& items, unsigned alignment)
{
    return std::make_shared<JVNavigationBarItemContainer>(items, alignment);
}

void JVNavigationBarItemContainer::setContentSize(CGSize size)
{
    if (size == m_contentSize)
        return;
    m_contentSize = size;
    invalidateIntrinsicContentSize();
}

bool JVNavigationBarItemContainer::pointInside(CGPoint point, const UIEvent* event) const
{
    if (UIButton::pointInside(point, event))
        return true;
    for (const auto& sub : subviews())
        if (sub->pointInside(sub->convertPoint_fromView(point, this), event))
            return true;
    return false;
}

std::shared_ptr<UIView> JVNavigationBarItemContainer::hitTest(CGPoint point, const UIEvent* event)
{
    auto hit = UIButton::hitTest(point, event);
    return hit.get() == this ? nullptr : hit;
}

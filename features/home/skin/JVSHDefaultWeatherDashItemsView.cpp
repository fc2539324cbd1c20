/*
 * Builds a fixed row of slots once, then only refills and hides them as readings change. create()
 * constructs the row and lays the slots out left to right; setDashItems() keeps the leading
 * readings and reloadUI() spreads them over the slots by index.
 */
#include "features/home/skin/JVSHDefaultWeatherDashItemsView.h"

#include <cmath>

#include "platform/uikit/constraints/ConstraintMaker.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSHDefaultWeatherDashItemsView);

JVSHDefaultWeatherDashItemsView::JVSHDefaultWeatherDashItemsView(const CGRect& frame)
    : UIView(frame)
{
    setBackgroundColor(UIColor::clearColor());
}

std::shared_ptr<JVSHDefaultWeatherDashItemsView> JVSHDefaultWeatherDashItemsView::create(const CGRect& frame)
{
    auto row = std::make_shared<JVSHDefaultWeatherDashItemsView>(frame);
    row->buildContent();
    return row;
}

CGFloat JVSHDefaultWeatherDashItemsView::slotGap()
{
    // On a screen 375 wide this gives (375 - 68) * 0.12 = 36.84, rounded up to 37.
    return std::ceil((JV_ScreenWidth() - 68) * 0.12);
}

void JVSHDefaultWeatherDashItemsView::buildContent()
{
    for (std::size_t i = 0; i < kSlots; ++i) {
        auto slot = JVSHDefaultWeatherDashItem::create();
        slot->setTag(int(i));
        addSubview(slot);
        // Each slot hangs on the right edge of the one before it, so it must be read before the
        // new slot is pushed.
        std::shared_ptr<JVSHDefaultWeatherDashItem> previous = m_items.empty() ? nullptr : m_items.back();
        slot->mas_makeConstraints([&](ConstraintMaker& make) {
            if (previous)
                make.left().equalTo(previous->mas_right()).offset(slotGap());
            else
                make.left().equalTo(2);
            make.top().equalTo(5);
            make.bottom().equalTo(0);
        });
        m_items.push_back(slot);
    }
}

void JVSHDefaultWeatherDashItemsView::setDashItems(const std::vector<JVHIWeatherDashEntity>& items)
{
    // The cut to kSlots keeps every index in reloadUI() inside m_items.
    m_dashItems.assign(items.begin(), items.begin() + std::ptrdiff_t(std::min(items.size(), kSlots)));
    reloadUI();
}

void JVSHDefaultWeatherDashItemsView::reloadUI()
{
    // Emptying all slots first means going from three readings to one leaves no old reading
    // behind.
    for (const auto& slot : m_items) {
        slot->setDashItem(std::nullopt);
        slot->setHidden(true);
    }
    for (std::size_t i = 0; i < m_dashItems.size(); ++i) {
        m_items[i]->setDashItem(m_dashItems[i]);
        m_items[i]->setHidden(false);
    }
}

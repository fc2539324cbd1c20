#pragma once
// The row of sensor readings under the weather header: three slots side by
// side, of which as many show as there are readings (at most three, the
// first ones).
//
// Thread-safety: main thread.

#include <memory>
#include <vector>

#include "features/home/skin/JVSHDefaultWeatherDashItem.h"

class JVSHDefaultWeatherDashItemsView : public UIView {
    JV_CLASS(JVSHDefaultWeatherDashItemsView, UIView)
public:
    static constexpr std::size_t kSlots = 3;

    static std::shared_ptr<JVSHDefaultWeatherDashItemsView> create(const CGRect& frame = CGRect::zero());
    explicit JVSHDefaultWeatherDashItemsView(const CGRect& frame = CGRect::zero());

    void setDashItems(const std::vector<JVHIWeatherDashEntity>& items);
    const std::vector<JVHIWeatherDashEntity>& dashItems() const { return m_dashItems; }
    const std::vector<std::shared_ptr<JVSHDefaultWeatherDashItem>>& items() const { return m_items; }
    void reloadUI();
    // The gap between slots at this screen width.
    static CGFloat slotGap();

private:
    void buildContent();

    std::vector<JVHIWeatherDashEntity> m_dashItems;
    std::vector<std::shared_ptr<JVSHDefaultWeatherDashItem>> m_items;
};

#pragma once
// One sensor reading under the weather header: the value and its unit on
// one line, the room and the reading's name below in small type ("Kitchen
// Temp", or the name alone without a room), wrapped to a second line when
// it is wider than the slot.
//
// Thread-safety: main thread.

#include <memory>
#include <optional>
#include <string>

#include "features/home/JVHICommonHeaderEntity.h"
#include "platform/uikit/controls/UILabel.h"

class JVSHDefaultWeatherDashItem : public UIView {
    JV_CLASS(JVSHDefaultWeatherDashItem, UIView)
public:
    // Constraints need the view owned, so views come from here.
    static std::shared_ptr<JVSHDefaultWeatherDashItem> create(const CGRect& frame = CGRect::zero());
    explicit JVSHDefaultWeatherDashItem(const CGRect& frame = CGRect::zero());

    // nullopt empties the labels.
    void setDashItem(std::optional<JVHIWeatherDashEntity> item);
    const std::optional<JVHIWeatherDashEntity>& dashItem() const { return m_dashItem; }
    // Lines the name may take before its end is cut.
    static constexpr int kNameLines = 2;
    // The slot's widest, for every screen the same share of its width.
    static CGFloat widestSlot();
    // The name line for a reading.
    static std::string nameLine(const JVHIWeatherDashEntity& item);

    std::shared_ptr<UILabel> valueLabel() const { return m_valueLabel; }
    std::shared_ptr<UILabel> unitLabel() const { return m_unitLabel; }
    std::shared_ptr<UILabel> nameLabel() const { return m_nameLabel; }
    void layoutSubviews() override;

private:
    void buildContent();

    std::shared_ptr<UILabel> m_valueLabel, m_unitLabel, m_nameLabel;
    std::optional<JVHIWeatherDashEntity> m_dashItem;
};

#pragma once
// JVCameraPTZCruiseModeCell: the cruise list's two tiles, the cruise mode
// (panoramic or memory points) and its time (all day or the window, with
// "next day" when the end is not after the start); a tap on a tile opens
// its sheet.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/view/UIView.h"

class JVPTZCruiseModeView : public UIView {
    JV_CLASS(JVPTZCruiseModeView, UIView)
public:
    static constexpr double kWidth = 84, kHeight = 118;
    explicit JVPTZCruiseModeView(const CGRect& frame = {});
    // The tile's tap runs `action` (the owner holds what it needs).
    void addTapGestureWithTarget_action(std::function<void()> action);
    const std::shared_ptr<UIImageView>& imageView() const { return m_image; }
    const std::shared_ptr<UILabel>& textLabel() const { return m_text; }
    const std::shared_ptr<UILabel>& subTextLabel() const { return m_subText; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> m_image;
    std::shared_ptr<UILabel> m_text, m_subText;
    std::function<void()> m_tap;
};

class JVCameraPTZCruiseModeCell : public UIView {
    JV_CLASS(JVCameraPTZCruiseModeCell, UIView)
public:
    static constexpr double kHeight = 140;
    explicit JVCameraPTZCruiseModeCell(const CGRect& frame = {});
    void setCruiseMode_cruiseTimeMode_cruiseTime(std::int64_t mode, std::int64_t timeMode,
        const std::optional<std::string>& window);
    // "22:00-06:00 next day"; "10:00 PM-06:00 AM" on a 12-hour clock; empty
    // for no window.
    static std::string timeStringWithCruiseTime(const std::string& window);
    std::function<void()> goCruiseModeSetting;
    std::function<void()> goCruiseTimeModeSetting;
    void cruiseModeTapAction();
    void cruiseTimeModeTapAction();
    const std::shared_ptr<JVPTZCruiseModeView>& cruiseMode() const { return m_mode; }
    const std::shared_ptr<JVPTZCruiseModeView>& cruiseTimeMode() const { return m_time; }
    void layoutSubviews() override;

private:
    std::shared_ptr<JVPTZCruiseModeView> m_mode, m_time;
};

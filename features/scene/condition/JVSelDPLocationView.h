#pragma once
// JVSelDPLocationView: a weather condition's city row: its title on the
// left, the city on the right up to the arrow. A long city name is
// shortened before the title gives way.
//
//   auto row = std::make_shared<JVSelDPLocationView>(CGRect::make(0, 16, width, 48));
//   row->setCity("Shanghai");
//   row->addTarget([](UIControl&) { ... open the city list ... }, UIControlEventTouchUpInside);
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/view/UIInstanceNames.h"

class UIImageView;
class UILabel;

class JVSelDPLocationView : public UIControl {
    JV_CLASS(JVSelDPLocationView, UIControl)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr double kTitleLeft = 15, kTitleMinWidth = 100, kGap = 10, kSubtitleRight = 36, kArrowRight = 15;

    explicit JVSelDPLocationView(const CGRect& frame = CGRect());

    void setCity(const std::string& city);
    const std::shared_ptr<UILabel>& titleLabel() const { return m_titleLabel; }
    const std::shared_ptr<UILabel>& subTitleLabel() const { return m_subTitleLabel; }
    const std::shared_ptr<UIImageView>& arrowImageView() const { return m_arrowImageView; }

    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> m_titleLabel, m_subTitleLabel;
    std::shared_ptr<UIImageView> m_arrowImageView;
};

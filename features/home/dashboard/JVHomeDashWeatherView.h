#pragma once
// The weather block above the dashboard's readings: the condition at the
// home's place and the place's name, which an administrator taps to move
// the home (the map picker of the map module, when it is there).
//
// Thread-safety: main thread.

#include <functional>
#include <memory>

#include "features/home/dashboard/JVHomeDashboardModels.h"
#include "platform/uikit/view/UIView.h"

class UIImageView;
class UILabel;

class JVHomeDashWeatherView : public UIView {
    JV_CLASS(JVHomeDashWeatherView, UIView)
public:
    explicit JVHomeDashWeatherView(CGRect frame = {});

    void configureWithModel(const JarvoSmartWeatherSketchModel& model);
    void goToHomeManager();
    void setBlock(std::function<void()> block) { m_block = std::move(block); }
    void layoutSubviews() override;

    std::shared_ptr<UILabel> weatherLabel() const { return m_weatherLabel; }
    std::shared_ptr<UILabel> cityLabel() const { return m_cityLabel; }

private:
    std::function<void()> m_block;
    std::shared_ptr<UIImageView> m_weatherView, m_arrowView;
    std::shared_ptr<UILabel> m_weatherLabel, m_cityLabel;
};

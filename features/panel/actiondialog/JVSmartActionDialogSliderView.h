#pragma once
// The base of the value dialog's slider pages: the page model, the sheet's
// view (where a page may float its value bubble) and the block that gets
// every value report.
//
// Thread-safety: main thread only.

#include <memory>

#include "features/panel/actiondialog/JVSmartActionDialogBottomViews.h"
#include "features/panel/actiondialog/JVSmartActionDialogModelProtocols.h"

class JVSmartActionDialogSliderView : public UIView, public JVActionDialogCenterViewProtocol {
    JV_CLASS(JVSmartActionDialogSliderView, UIView)
public:
    // A numeric slider for a number model, a palette for a colour model (the
    // palette winning for a model of both), null for neither.
    static std::shared_ptr<JVSmartActionDialogSliderView> sliderViewWithModel(const std::shared_ptr<JVDeviceSliderFuctionModelProtocol>& model);

    std::shared_ptr<JVDeviceSliderFuctionModelProtocol> model() const { return m_model; }
    virtual void setModel(const std::shared_ptr<JVDeviceSliderFuctionModelProtocol>& model) { m_model = model; }
    std::shared_ptr<UIView> dialogView() const { return m_dialogView.lock(); }
    virtual void setDialogView(const std::shared_ptr<UIView>& view) { m_dialogView = view; }
    const JVSmartActionDialogEventBlock& callback() const { return m_callback; }
    void setCallback(JVSmartActionDialogEventBlock b) { m_callback = std::move(b); }
    virtual void showTips() {}
    virtual void dismissTips() {}

protected:
    std::shared_ptr<JVDeviceSliderFuctionModelProtocol> m_model;
    std::weak_ptr<UIView> m_dialogView;
    JVSmartActionDialogEventBlock m_callback;
};

#pragma once
// The compact controls for one data point, sized for an alert's width: an
// option list for an enum point (JVQuickOpEnumView) and a slider with minus
// and plus for a value point (JVQuickOpValueSliderView). Each reads the
// device's value once and reports a new one to its delegate as
// {data-point id: value}; the delegate publishes it. A schema without a
// data-point id reports nothing.
//
// Thread-safety: main thread.

#include <memory>

#include "platform/foundation/Value.h"
#include "platform/uikit/view/UIView.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartSchemaModel.h"

class JVQuickOpContentView;
class UIButton;
class UILabel;

class JVQuickOpContentViewDelegate {
public:
    virtual ~JVQuickOpContentViewDelegate() = default;
    virtual void quickOpView_publishDps(JVQuickOpContentView& view, const Value& dps) = 0;
};

class JVQuickOpContentView : public UIView {
    JV_CLASS(JVQuickOpContentView, UIView)
public:
    JVQuickOpContentView(std::shared_ptr<JarvoSmartDeviceModel> device, JarvoSmartSchemaModel schema);

    const std::shared_ptr<JarvoSmartDeviceModel>& device() const { return m_device; }
    const JarvoSmartSchemaModel& schema() const { return m_schema; }
    virtual Value dpValue() const { return m_dpValue; }
    void setDelegate(std::weak_ptr<JVQuickOpContentViewDelegate> delegate) { m_delegate = std::move(delegate); }

protected:
    // Hands {dpId: dpValue()} to the delegate.
    void report();

    std::shared_ptr<JarvoSmartDeviceModel> m_device;
    JarvoSmartSchemaModel m_schema;
    Value m_dpValue;
    std::weak_ptr<JVQuickOpContentViewDelegate> m_delegate;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UIButton> m_cancelButton;
};

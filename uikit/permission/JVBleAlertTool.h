#pragma once
// JVBleAlertTool: shows the Bluetooth card that fits an alert type (1: the
// app may not use Bluetooth, 2: Bluetooth is off; anything else shows
// nothing) and tells its delegate when the user closed the card.
// The platform here is the modern one, so both types show the two-step
// card (with the settings step open for 1, done for 2).
//
//   tool->setDelegate(self);
//   tool->showBleAertView_inSuperView(state == unauthorised ? 1 : 2, keyWindow);
//   ...
//   tool->dismissBleAlertView();        // Bluetooth usable again; the delegate is not told
//
// Thread-safety: main thread only.

#include <memory>

class JVBleAlertLimitView;
class JVBleAlertNormalView;
class UIView;

class JVBleAlertToolDelegate {
public:
    virtual ~JVBleAlertToolDelegate() = default;
    virtual bool respondsToDoSomethingWhenAlertClosed() const { return false; }
    virtual void doSomethingWhenAlertClosed() {}
};

class JVBleAlertTool : public std::enable_shared_from_this<JVBleAlertTool> {
public:
    // The platform answers "iOS 13 or later" here; false picks the older card.
    static bool usesTwoStepCards();

    void showBleAertView_inSuperView_topMargin(long type, const std::shared_ptr<UIView>& container, double margin);
    void showBleAertView_inSuperView(long type, const std::shared_ptr<UIView>& container)
    {
        showBleAertView_inSuperView_topMargin(type, container, 0);
    }
    void dismissBleAlertView();

    std::shared_ptr<JVBleAlertToolDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<JVBleAlertToolDelegate> d) { m_delegate = std::move(d); }
    std::shared_ptr<JVBleAlertNormalView> oneBleAlertView();
    std::shared_ptr<JVBleAlertLimitView> twoBleAlertView();

private:
    std::weak_ptr<JVBleAlertToolDelegate> m_delegate;
    std::shared_ptr<JVBleAlertNormalView> m_one;
    std::shared_ptr<JVBleAlertLimitView> m_two;
};

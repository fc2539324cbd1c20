#pragma once
// The parts of the bottom action dialog and the handle they get on it.
//
// A part is a view that adopts one of the three part protocols; the sheet
// asks the top and bottom parts for their heights and hands each part that
// wants one its manager, through which the part closes the sheet.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

class JVActionDialogView;
class UIView;

class JVActionDialogViewManagerProtocol {
public:
    virtual ~JVActionDialogViewManagerProtocol() = default;
    virtual void showDialog() = 0;
    virtual void dismiss() = 0;
    virtual void delayDismiss() = 0;
    virtual std::shared_ptr<JVActionDialogView> dialogView() const = 0;
    virtual std::shared_ptr<UIView> topView() const = 0;
    virtual std::shared_ptr<UIView> centerView() const = 0;
    virtual std::shared_ptr<UIView> bottomView() const = 0;
    virtual const std::function<void()>& dismissCallback() const = 0;
    virtual void setDismissCallback(std::function<void()> callback) = 0;
};

// A part that wants the manager answers respondsToSetManager().
class JVActionDialogPart {
public:
    virtual ~JVActionDialogPart() = default;
    virtual bool respondsToSetManager() const { return false; }
    virtual void setManager(std::weak_ptr<JVActionDialogViewManagerProtocol> manager) { (void)manager; }
};

class JVActionDialogTopViewProtocol : public JVActionDialogPart {
public:
    virtual double topViewHeight() const = 0;
};

class JVActionDialogCenterViewProtocol : public JVActionDialogPart {};

class JVActionDialogBottomViewProtocol : public JVActionDialogPart {
public:
    virtual double bottomViewHeight() const = 0;
};

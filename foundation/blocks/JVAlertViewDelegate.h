#pragma once
// JVAlertViewDelegate: the proxy delegate of an alert or action sheet made
// by the block helpers (UIAlertControllerBlocksKit). It keeps the button
// handlers by button index and the dismissal block, and passes every
// message on to the app's own delegate first, when there is one.
//
// Messages arrive after the alert has been dismissed (a tapped button runs
// its action once the alert is gone): clicked, then did-dismiss.
//
//   auto proxy = jv_delegate(*alert);
//   proxy->setRealDelegate(screen);            // held weakly
//   proxy->setJv_didDismissBlock([](UIAlertController&, long index) { ... });
//
// Thread-safety: main thread only.

#include <functional>
#include <map>
#include <memory>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSObject.h"

class UIAlertController;

// What the app's own delegate of a block alert may hear; every message is
// optional.
class JVAlertViewRealDelegate {
public:
    virtual ~JVAlertViewRealDelegate() = default;
    virtual void alertView_clickedButtonAtIndex(UIAlertController& alert, long index) { (void)alert, (void)index; }
    virtual void alertView_didDismissWithButtonIndex(UIAlertController& alert, long index) { (void)alert, (void)index; }
};

class JVAlertViewDelegate : public NSObject {
    JV_CLASS(JVAlertViewDelegate, NSObject)
public:
    using DismissBlock = std::function<void(UIAlertController& alert, long buttonIndex)>;

    std::shared_ptr<JVAlertViewRealDelegate> realDelegate() const { return m_realDelegate.lock(); }
    void setRealDelegate(std::weak_ptr<JVAlertViewRealDelegate> delegate) { m_realDelegate = std::move(delegate); }

    // Button index to handler; a null handler removes the entry.
    Task handlerForButtonAtIndex(long index) const;
    void setHandler_forButtonAtIndex(Task handler, long index);

    const DismissBlock& jv_didDismissBlock() const { return m_didDismissBlock; }
    void setJv_didDismissBlock(DismissBlock block) { m_didDismissBlock = std::move(block); }

    // Forward to the real delegate, then act: run the button's handler,
    // call the dismissal block. A sheet tapped outside reports its cancel
    // button as clicked.
    void alertView_clickedButtonAtIndex(UIAlertController& alert, long index);
    void alertView_didDismissWithButtonIndex(UIAlertController& alert, long index);

private:
    std::weak_ptr<JVAlertViewRealDelegate> m_realDelegate;
    std::map<long, Task> m_handlers;
    DismissBlock m_didDismissBlock;
};

// Sheets keep their handlers the same way.
using JVActionSheetDelegate = JVAlertViewDelegate;

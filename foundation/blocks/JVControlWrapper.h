#pragma once
// JVControlWrapper: the target of one block handler on a control. It keeps
// the handler and the exact event mask it was added for; the control's
// handler table (UIControlBlocksKit) keeps the wrapper alive, since the
// control holds its targets only weakly.
//
//   auto wrapper = JVControlWrapper::make([](UIControl& sender) { ... }, UIControlEventTouchUpInside);
//   wrapper->invoke(*button);
//
// Thread-safety: main thread only, as the controls it serves.

#include <functional>
#include <memory>

#include "platform/foundation/NSObject.h"
#include "platform/uikit/controls/UIControl.h"

class JVControlWrapper : public NSObject {
    JV_CLASS(JVControlWrapper, NSObject)
public:
    using Handler = std::function<void(UIControl& sender)>;

    static std::shared_ptr<JVControlWrapper> make(Handler handler, unsigned controlEvents);
    JVControlWrapper() = default;

    const Handler& handler() const { return m_handler; }
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    unsigned controlEvents() const { return m_controlEvents; }
    void setControlEvents(unsigned events) { m_controlEvents = events; }

    // An equal wrapper: the same handler and mask.
    std::shared_ptr<JVControlWrapper> copy() const;

    // The action the control sends.
    void invoke(UIControl& sender) const;

private:
    Handler m_handler;
    unsigned m_controlEvents { 0 };
};

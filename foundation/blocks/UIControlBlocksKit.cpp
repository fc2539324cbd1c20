#include "foundation/blocks/UIControlBlocksKit.h"

#include <map>
#include <memory>
#include <vector>

#include "foundation/blocks/JVControlWrapper.h"

namespace {

const char kHandlersKey = 0;

struct Registered {
    std::shared_ptr<JVControlWrapper> wrapper;
    UIControl::Token token;
};

// Exact event mask to the wrappers added for it.
using HandlerTable = std::map<unsigned, std::vector<Registered>>;

std::shared_ptr<HandlerTable> table(const UIControl& control)
{
    return control.attached<std::shared_ptr<HandlerTable>>(&kHandlersKey).value_or(nullptr);
}

} // namespace

void bk_addEventHandler(UIControl& control, std::function<void(UIControl& sender)> handler, unsigned controlEvents)
{
    if (!handler)
        return;
    auto handlers = table(control);
    if (!handlers) {
        handlers = std::make_shared<HandlerTable>();
        control.setAttached(&kHandlersKey, handlers);
    }
    auto wrapper = JVControlWrapper::make(std::move(handler), controlEvents);
    // Weak: the table owns the wrapper, and the wrapper's handler may
    // capture the control.
    std::weak_ptr<JVControlWrapper> weak = wrapper;
    auto token = control.addTarget([weak](UIControl& sender) {
        if (auto w = weak.lock())
            w->invoke(sender);
    }, controlEvents);
    (*handlers)[controlEvents].push_back({ std::move(wrapper), token });
}

void bk_removeEventHandlersForControlEvents(UIControl& control, unsigned controlEvents)
{
    auto handlers = table(control);
    if (!handlers)
        return;
    auto it = handlers->find(controlEvents);
    if (it == handlers->end())
        return;
    for (const auto& registered : it->second)
        control.removeTarget(registered.token);
    handlers->erase(it);
}

bool bk_hasEventHandlersForControlEvents(const UIControl& control, unsigned controlEvents)
{
    auto handlers = table(control);
    if (!handlers)
        return false;
    auto it = handlers->find(controlEvents);
    return it != handlers->end() && !it->second.empty();
}

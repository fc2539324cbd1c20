#include "foundation/blocks/JVControlWrapper.h"

JV_REGISTER_CLASS(JVControlWrapper);

std::shared_ptr<JVControlWrapper> JVControlWrapper::make(Handler handler, unsigned controlEvents)
{
    auto wrapper = std::make_shared<JVControlWrapper>();
    wrapper->m_handler = std::move(handler);
    wrapper->m_controlEvents = controlEvents;
    return wrapper;
}

std::shared_ptr<JVControlWrapper> JVControlWrapper::copy() const
{
    return make(m_handler, m_controlEvents);
}

void JVControlWrapper::invoke(UIControl& sender) const
{
    if (m_handler)
        m_handler(sender);
}

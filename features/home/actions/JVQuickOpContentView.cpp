#include "features/home/actions/JVQuickOpContentView.h"

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"


JVQuickOpContentView::JVQuickOpContentView(std::shared_ptr<JarvoSmartDeviceModel> device, JarvoSmartSchemaModel schema)
    : m_device(std::move(device))
    , m_schema(std::move(schema))
{
    if (m_device)
        m_dpValue = m_device->dps()[m_schema.dpId];
}

void JVQuickOpContentView::report()
{
    auto delegate = m_delegate.lock();
    if (!delegate || m_schema.dpId.empty())
        return;
    delegate->quickOpView_publishDps(*this, Value::dict({ { m_schema.dpId, dpValue() } }));
}

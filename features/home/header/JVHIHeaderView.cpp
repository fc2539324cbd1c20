#include "features/home/header/JVHIHeaderView.h"

#include "platform/foundation/Dispatch.h"

JV_REGISTER_CLASS(JVHIHeaderView);

std::shared_ptr<JVHIHeaderView> JVHIHeaderView::create(std::shared_ptr<JVTSIViewDataProvider> dataProvider,
    std::shared_ptr<JVTSViewConfig> config, std::weak_ptr<JVTSViewRequestProtocol> requestDelegate,
    std::weak_ptr<JVTSViewCallbackProtocol> callbackDelegate, CGFloat width)
{
    auto view = std::make_shared<JVHIHeaderView>();
    view->setUp(std::move(dataProvider), std::move(config), std::move(requestDelegate), std::move(callbackDelegate), width);
    return view;
}

void JVHIHeaderView::layoutSubviews()
{
    JVTSBaseCombineView::layoutSubviews();
    // After this turn: the owner may move the header itself, which would
    // lay it out again from inside this layout.
    DispatchQueue::main()->async([weak = weakFromThis<JVHIHeaderView>()] {
        auto self = weak.lock();
        if (self && self->m_viewSizeUpate)
            self->m_viewSizeUpate(self->frame().size);
    });
}

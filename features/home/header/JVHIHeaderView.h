#pragma once
// The home screen's header: network tips, weather and pinned scenes stacked
// by the template skeleton. The owner follows the header's height through
// `viewSizeUpate`, told one turn after each layout, so items that appear or
// vanish move the device pages under it.
//
//   auto header = JVHIHeaderView::create(loader->getDataProvider(), JVHomeHeaderConfig::getViewConfig(), loader, self, w);
//   header->setViewSizeUpate([weak](CGSize size) { ... });
//
// Thread-safety: main thread.

#include <functional>

#include "features/home/skeleton/JVTSBaseCombineView.h"

class JVHIHeaderView : public JVTSBaseCombineView {
    JV_CLASS(JVHIHeaderView, JVTSBaseCombineView)
public:
    static std::shared_ptr<JVHIHeaderView> create(std::shared_ptr<JVTSIViewDataProvider> dataProvider,
        std::shared_ptr<JVTSViewConfig> config, std::weak_ptr<JVTSViewRequestProtocol> requestDelegate,
        std::weak_ptr<JVTSViewCallbackProtocol> callbackDelegate, CGFloat width = 0);

    using SizeUpdate = std::function<void(CGSize)>;
    void setViewSizeUpate(SizeUpdate callback) { m_viewSizeUpate = std::move(callback); }
    const SizeUpdate& viewSizeUpate() const { return m_viewSizeUpate; }

    void layoutSubviews() override;

private:
    SizeUpdate m_viewSizeUpate;
};

#pragma once
// Stacks the components of a template configuration from top to bottom: one
// view per single-instance item, one per element of a multiple-instance
// item (keys "<id>" and "<id>_<position>"). A rebuild refreshes the views it
// can reuse, makes the missing ones and removes those whose data is gone or
// reports height 0; layout keeps each view's reported aspect ratio at the
// full width (a reported height of 0 lays out 1 point high; a reported
// width of 0 keeps the reported height, so nothing divides by zero).
//
//   auto header = JVTSBaseCombineView::create(provider, config, loader, controller);
//   header->fetchAndReloadData();
//
// Thread-safety: main thread; the request delegate calls back there.

#include <map>
#include <memory>
#include <string>

#include "features/home/skeleton/JVTSComponent.h"
#include "features/home/skeleton/JVTSViewConfig.h"
#include "platform/uikit/view/UIView.h"

class JVTSBaseCombineView : public UIView {
    JV_CLASS(JVTSBaseCombineView, UIView)
public:
    static std::shared_ptr<JVTSBaseCombineView> create(std::shared_ptr<JVTSIViewDataProvider> dataProvider,
        std::shared_ptr<JVTSViewConfig> config, std::weak_ptr<JVTSViewRequestProtocol> requestDelegate,
        std::weak_ptr<JVTSViewCallbackProtocol> callbackDelegate, CGFloat width = 0);

    void reloadData();
    void fetchAndReloadData();
    std::shared_ptr<UIView> getViewByViewIndentify(const std::string& identifier) const;
    std::shared_ptr<UIView> getGroupViewByViewIndentify(const std::string& identifier, std::int64_t index) const;
    bool autoResizeAfterDataReload() const { return m_autoResizeAfterDataReload; }
    void setAutoResizeAfterDataReload(bool value) { m_autoResizeAfterDataReload = value; }
    bool isRefresh() const { return m_isRefresh; }
    std::size_t viewCount() const { return m_indentify2View.size(); }

    CGSize getExpectSize() const;
    void layoutSubviews() override;
    CGSize sizeThatFits(CGSize) const override { return getExpectSize(); }
    CGSize intrinsicContentSize() const override { return getExpectSize(); }

    // The height a view gets at width W for a reported size.
    static CGFloat layoutHeight(CGFloat width, CGSize reported);

protected:
    // The initialiser's body, for the composite views built on this one.
    void setUp(std::shared_ptr<JVTSIViewDataProvider> dataProvider, std::shared_ptr<JVTSViewConfig> config,
        std::weak_ptr<JVTSViewRequestProtocol> requestDelegate, std::weak_ptr<JVTSViewCallbackProtocol> callbackDelegate,
        CGFloat width);

private:
    void innerReloadData();
    void requestFinish();
    // Calls `each` with (item, key, data) for every item and element.
    void forEachEntry(const std::function<void(const JVTSViewConfigItem&, const std::string&, const JVTSViewDataPtr&)>& each) const;

    std::map<std::string, std::shared_ptr<UIView>> m_indentify2View;
    std::shared_ptr<JVTSIViewDataProvider> m_dataProvider;
    std::shared_ptr<JVTSViewConfig> m_viewConfig;
    std::weak_ptr<JVTSViewRequestProtocol> m_requestDelegate;
    std::weak_ptr<JVTSViewCallbackProtocol> m_callbackDelegate;
    bool m_isRefresh { false };
    bool m_autoResizeAfterDataReload { true };
};

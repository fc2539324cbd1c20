#pragma once
// The event delegate a component table gives every component it hosts.
// It answers the two skeleton events itself, against its table: a size
// change re-asks every row's height inside one batch of updates; a reload
// refreshes the one row of a view the table placed, or the whole table for
// any other view. Each then goes on to the screen's own callback delegate,
// which also receives, through JVTSCallbackAs, every event of the
// components' own protocols.
//
//   auto handler = JVTSBaseCallbackHandler::create(table);
//   handler->setOutterCallbackHandler(controller);
//   componentView->setEventDelegate(handler);
//
// Thread-safety: main thread.

#include <memory>

#include "features/home/skeleton/JVTSComponent.h"

class JVTSTableViewController;

class JVTSBaseCallbackHandler : public JVTSViewCallbackProtocol {
public:
    static std::shared_ptr<JVTSBaseCallbackHandler> create(std::weak_ptr<JVTSTableViewController> table);

    std::shared_ptr<JVTSTableViewController> tsVC() const { return m_tsVC.lock(); }
    void setOutterCallbackHandler(std::weak_ptr<JVTSViewCallbackProtocol> outer) { m_outterCallbackHandler = std::move(outer); }
    std::shared_ptr<JVTSViewCallbackProtocol> outterCallbackHandler() const { return m_outterCallbackHandler.lock(); }

    void viewComponentNeedsUpdateSize(UIView& view) override;
    void viewComponentNeedsReload(UIView& view) override;
    std::shared_ptr<JVTSViewCallbackProtocol> forwardingTarget() const override { return outterCallbackHandler(); }

private:
    std::weak_ptr<JVTSTableViewController> m_tsVC;
    std::weak_ptr<JVTSViewCallbackProtocol> m_outterCallbackHandler;
};

/*
 * Handles each event in two independent steps, first on the table and then on the outer delegate.
 * Both are held weakly and locked per event, so if one is gone the other still gets its turn.
 */
#include "features/home/skeleton/JVTSBaseCallbackHandler.h"

#include "features/home/skeleton/JVTSTableViewController.h"

std::shared_ptr<JVTSBaseCallbackHandler> JVTSBaseCallbackHandler::create(std::weak_ptr<JVTSTableViewController> table)
{
    auto handler = std::make_shared<JVTSBaseCallbackHandler>();
    handler->m_tsVC = std::move(table);
    return handler;
}

void JVTSBaseCallbackHandler::viewComponentNeedsUpdateSize(UIView& view)
{
    if (auto table = tsVC()) {
        auto list = table->tableView();
        // The empty batch is enough: as in UIKit, it makes the table ask for its heights again
        // without reloading cells.
        list->beginUpdates();
        list->endUpdates();
    }
    if (auto outer = outterCallbackHandler())
        outer->viewComponentNeedsUpdateSize(view);
}

void JVTSBaseCallbackHandler::viewComponentNeedsReload(UIView& view)
{
    if (auto table = tsVC()) {
        auto list = table->tableView();
        if (auto row = table->indexPathOfComponentView(view)) {
            list->beginUpdates();
            list->reloadRowsAtIndexPaths_withRowAnimation({ *row }, UITableViewRowAnimation::Automatic);
            list->endUpdates();
        } else {
            list->reloadData();
        }
    }
    if (auto outer = outterCallbackHandler())
        outer->viewComponentNeedsReload(view);
}

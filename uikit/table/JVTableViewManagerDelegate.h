#pragma once
// What a screen that owns a described table may answer: cell actions by
// name, and row moves the manager has applied (both optional).

#include <string>

#include "platform/foundation/Value.h"
#include "platform/uikit/lists/NSIndexPath.h"

class UITableView;

class JVTableViewManagerDelegate {
public:
    virtual ~JVTableViewManagerDelegate() = default;
    virtual bool respondsToInvokeAction() const { return false; }
    virtual void tableView_invokeActionWithName_param(UITableView& tableView, const std::string& name, const Value& param)
    {
        (void)tableView, (void)name, (void)param;
    }
};

class JVTableViewManagerReorderDelegate {
public:
    virtual ~JVTableViewManagerReorderDelegate() = default;
    virtual void JVtableView_moveRowAtIndexPath_toIndexPath(UITableView& tableView, const NSIndexPath& from, const NSIndexPath& to) = 0;
};

inline constexpr const char* JVTableViewBeginReorderNotification = "JVTableViewBeginReorderNotification";
inline constexpr const char* JVTableViewFinishReorderNotification = "JVTableViewFinishReorderNotification";

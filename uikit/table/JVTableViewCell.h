#pragma once
// JVTableViewCell: the base of every cell the table manager shows. A
// subclass builds its views in initView (once, before its first row) and
// fills them from `item()` in cellWillAppear (each time it is handed out);
// didSelectRow runs on a tap when the row has no select block. Cells raise
// screen actions by name through sendActionWithName.
//
//   class RoomCell : public JVTableViewCell {
//       JV_CLASS(RoomCell, JVTableViewCell)
//       void initView() override { contentView()->addSubview(m_name); ... }
//       void cellWillAppear() override { m_name->setText(item()->rawModelAs<Value>()["name"].stringValue()); }
//   };
//   JV_REGISTER_CLASS(RoomCell);                      // cells are made by name
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/uikit/lists/UITableViewCell.h"
#include "uikit/table/JVTableViewCellItem.h"

class JVTableViewManager;

class JVTableViewCell : public UITableViewCell {
    JV_CLASS(JVTableViewCell, UITableViewCell)
public:
    JVTableViewCell();

    std::shared_ptr<JVTableViewCellItem> item() const { return m_item; }
    void setItem(std::shared_ptr<JVTableViewCellItem> item) { m_item = std::move(item); }
    std::shared_ptr<JVTableViewManager> manager() const { return m_manager.lock(); }
    void setManager(std::weak_ptr<JVTableViewManager> manager) { m_manager = std::move(manager); }

    // Runs initView the first time (C++ cannot call a subclass from the
    // constructor, so the manager calls this before the first row).
    void jv_initViewIfNeeded();
    void sendActionWithName(const std::string& name, const Value& param);

    virtual void initView() {}
    virtual void cellWillAppear() {}
    virtual void didSelectRow() {}

private:
    std::shared_ptr<JVTableViewCellItem> m_item;
    std::weak_ptr<JVTableViewManager> m_manager;
    bool m_viewInitialised { false };
};

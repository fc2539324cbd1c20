#pragma once
// JVTableViewCellMaker and JVDatePickCellMaker: the row builders of the
// table maker. Each step sets one property of the row description and
// returns the builder, so a row reads as one chain:
//
//   maker.cell("room").height(64).rawModel(room).selectBlock(open);
//
// The builder edit style counts differently from the platform: 1 insert,
// 2 delete, anything else leaves the row's style alone.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/NSDate.h"
#include "uikit/table/JVTableViewCellItem.h"

class JVTableViewCellMaker {
public:
    JVTableViewCellMaker();
    explicit JVTableViewCellMaker(std::shared_ptr<JVTableViewCellItem> item);
    virtual ~JVTableViewCellMaker() = default;

    const std::shared_ptr<JVTableViewCellItem>& item() const { return m_item; }

    JVTableViewCellMaker& height(double h);
    JVTableViewCellMaker& accessibilityIdentifier(std::string id);
    JVTableViewCellMaker& cellClass(std::string className);
    JVTableViewCellMaker& rawModel(std::any model);
    JVTableViewCellMaker& isEditable(bool v);
    JVTableViewCellMaker& editStyle(long builderStyle);
    JVTableViewCellMaker& isMoveable(bool v);
    JVTableViewCellMaker& canDeteleNotEdit(bool v);
    JVTableViewCellMaker& selectBlock(JVTableViewCellItem::ItemBlock b);
    JVTableViewCellMaker& deleteBlock(JVTableViewCellItem::ItemBlock b);
    JVTableViewCellMaker& insertBlock(JVTableViewCellItem::ItemBlock b);
    JVTableViewCellMaker& deleteTitle(std::string t);
    JVTableViewCellMaker& customData(Value data);
    JVTableViewCellMaker& backgroundColor(UIColorPtr c);

protected:
    std::shared_ptr<JVTableViewCellItem> m_item;
};

class JVDatePickCellMaker : public JVTableViewCellMaker {
public:
    JVDatePickCellMaker();
    JVDatePickCellMaker& selectDate(std::function<void(const NSDate&)> block);
};

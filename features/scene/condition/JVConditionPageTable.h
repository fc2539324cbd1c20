#pragma once
// The grouped table a condition page shows under its bar: the screen's
// width, down to the bottom, clear over the page's grey, its cells from
// the scene module's bundle.
//
//   m_tableView = JVConditionPageTable([](JVTableViewMaker& m) { m.cls("item", "JVSelConditionTableViewCell"); });

#include <memory>

#include "uikit/table/JVTableView.h"

std::shared_ptr<JVTableView> JVConditionPageTable(const JVTableView::MakerBlock& cells);

#pragma once
// What both mesh group pages show alike: the page's frame and the state of
// their Confirm item.
//
//   m_tipsLabel = jv_layOutMeshGroupPage(*this, tableView(), 0);
//   jv_setMeshConfirmEnabled(*this, m_confirmItem, !chooser.members().empty());
//
// Thread-safety: main thread.

#include <memory>

#include "modulekit/navigation/JVNavigationBarItem.h"

class UILabel;
class UITableView;
class UIViewController;

// The theme's background, the table from under the bar down to
// `bottomInset` above the screen's foot, the tips band over the table's
// first 30 points, and the title. Returns the tips label, already placed.
std::shared_ptr<UILabel> jv_layOutMeshGroupPage(UIViewController& page, const std::shared_ptr<UITableView>& table, double bottomInset);

// Confirm is enabled (status 0) or disabled (2); the bar is told only of a change.
void jv_setMeshConfirmEnabled(UIViewController& page, const JVNavigationBarItemPtr& confirm, bool enabled);

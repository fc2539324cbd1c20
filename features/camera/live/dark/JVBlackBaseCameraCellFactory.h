#pragma once
// JVBlackBaseCameraCellFactory: the camera kit's setting cells dressed for
// a dark page: white titles (the setting cell's value at half white), a
// faint white row, system 16 titles, no selection highlight, and a switch
// whose off track is a filled grey capsule. Register the kinds once per
// table, then dequeue them per row; callers set the texts afterwards.
//
//   JVBlackBaseCameraCellFactory::registerBlackSettingCell(*table);
//   auto cell = JVBlackBaseCameraCellFactory::createBlackSettingCell(*table);
//   cell->setTitle_subTitle_showArrow(title, "", true);
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/lists/UITableView.h"
#include "uikit/camera/cells/JVCameraSettingCell.h"

class JVBlackBaseCameraCellFactory {
public:
    // Reuse identifiers: each cell's class name.
    static void registerBlackSettingCell(UITableView& tableView);
    static void registerBlackSelectCell(UITableView& tableView);
    // The kind must be registered; nothing otherwise.
    static std::shared_ptr<JVCameraSettingCell> createBlackSettingCell(UITableView& tableView);
    static std::shared_ptr<JVCameraSettingSelectCell> createBlackSelectCell(UITableView& tableView);
    // The dark dress alone, for cells a page lays out itself.
    static void styleBlackSettingCell(JVCameraSettingCell& cell);
    static void styleBlackSelectCell(JVCameraSettingSelectCell& cell);
};

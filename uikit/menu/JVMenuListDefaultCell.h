#pragma once
// The menu's ready row: an image and a title, 62 points high, and its data.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/lists/UITableViewCell.h"
#include "uikit/menu/JVMenuListViewController.h"

class JVMenuListDefaultCellData : public NSObject, public JVMenuListDataProtocol {
    JV_CLASS(JVMenuListDefaultCellData, NSObject)
public:
    static std::shared_ptr<JVMenuListDefaultCellData> dataWithTitle_image(std::string title, UIImagePtr image);
    std::string title;
    UIImagePtr image;
};

class JVMenuListDefaultCell : public UITableViewCell, public JVMenuListCellProtocol {
    JV_CLASS(JVMenuListDefaultCell, UITableViewCell)
public:
    // Always the default style.
    JVMenuListDefaultCell();
    static JVMenuListCellClass cellClass();
    void setupMenuWithData(const std::shared_ptr<NSObject>& data) override;
};

#pragma once
// JVCameraSettingButtonCell: the centred button row at the end of the
// classic settings list (remove, give the share back, restart), without
// separator lines.
//
// Thread-safety: main thread only.

#include "platform/foundation/Value.h"
#include "platform/uikit/lists/UITableViewCell.h"

class JVCameraSettingButtonCell : public UITableViewCell {
    JV_CLASS(JVCameraSettingButtonCell, UITableViewCell)
public:
    explicit JVCameraSettingButtonCell(UITableViewCellStyle style = UITableViewCellStyle::Default, std::string reuseIdentifier = {});
    // A row item's "title", "titleColor" (0xRRGGBB or a theme colour name)
    // and "backgroundColor" ("white" or "clear").
    void setItem(const Value& item);
    void layoutSubviews() override;
};

#pragma once
// JVLoginSelectRegionCell: one row of the region list: the region's name
// (with the recommendation for the cloud's default) and, for the chosen
// region, the tinted check mark as its accessory.
//
// Thread-safety: main thread only.

#include <string>

#include "platform/uikit/lists/UITableViewCell.h"
#include "sdk/base/account/JVRegionModel.h"

class JVLoginSelectRegionCell : public UITableViewCell {
    JV_CLASS(JVLoginSelectRegionCell, UITableViewCell)
public:
    static constexpr const char* kCheckedImage = "JVLoginModule.bundle/images/jv_login_checked";
    static constexpr std::uint32_t kCheckedTint = 0xFFC400;

    explicit JVLoginSelectRegionCell(std::string reuseIdentifier = {});

    // The text of a row: the name, with the recommendation for the default.
    static std::string rowText(const JVRegionModel& model);
    void setModel(const JVRegionModel& model, bool selected);
};

#pragma once
// JVGeoSearchResultCell: one place found by the geofence map's search,
// its name in one line.
//
//   cell->reloadData(place.name);
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/lists/UITableViewCell.h"
#include "platform/uikit/view/UIInstanceNames.h"

class UILabel;

class JVGeoSearchResultCell : public UITableViewCell {
    JV_CLASS(JVGeoSearchResultCell, UITableViewCell)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr const char* kReuseIdentifier = "JVGeoSearchResultCell";
    static constexpr double kLabelLeft = 15, kSideInsets = 30;

    JVGeoSearchResultCell();

    void reloadData(const std::string& name);
    const std::shared_ptr<UILabel>& geoTitleLabel() const { return m_geoTitleLabel; }

    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> m_geoTitleLabel;
};

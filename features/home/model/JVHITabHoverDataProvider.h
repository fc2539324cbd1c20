#pragma once
// The room tab strip's data: the page titles, the selected tab and the tile
// layout flag, set by the device list model; the indicator colour is the
// theme's primary button colour. It answers the strip's data protocol
// itself.
//
// Thread-safety: main thread.

#include <string>
#include <vector>

#include "features/home/skeleton/JVTSComponent.h"
#include "platform/uikit/graphics/UIColor.h"

class JVHITabHoverDataProvider : public JVTSIViewDataProvider,
                                 public JVTSIViewData,
                                 public std::enable_shared_from_this<JVHITabHoverDataProvider> {
public:
    std::string dataClassName() const override { return "JVHITabHoverDataProvider"; }
    JVTSViewDataPtr getViewData(const std::string& dataProtocol, const std::string& identifier) override;
    std::vector<JVTSViewDataPtr> getGroupViewData(const std::string&, const std::string&) override { return {}; }

    UIColorPtr tabIndicatorColor() const;

    std::vector<std::string> roomList;
    std::size_t currentRoomIndex { 0 };
    bool isSimpleCell { false };
};

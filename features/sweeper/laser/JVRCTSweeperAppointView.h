#pragma once
// JVRCTSweeperAppointView: the appointment pin on a robot map: a picture
// whose bottom middle, its tip, is the point `center` places (the anchor
// sits there), so the pin keeps its tip on the spot while the map zooms
// and its transform counters the zoom. It carries the appointment's
// area record.
//
//   auto pin = std::make_shared<JVRCTSweeperAppointView>();
//   pin->setup();                        // the kit's pin at a third of its pixels
//   pin->setCenter(spot);
//
// Thread-safety: main thread only.

#include <string>

#include "features/sweeper/util/JVRCTSweeperEditView.h"
#include "platform/uikit/controls/UIImageView.h"

class JVRCTSweeperAppointView : public UIImageView, public JVRCTSweeperEditViewProtocol {
    JV_CLASS(JVRCTSweeperAppointView, UIImageView)
public:
    explicit JVRCTSweeperAppointView(const CGRect& frame = {});

    // The kit's pin, sized a third of its pixels each way.
    void setup();
    // A panel's picture by URL, the kit's pin until it loads (and when it
    // fails); no URL or an empty one: the kit's pin at its own size.
    void setIcon(const std::string& url);
    // Shown at `at`, dropped in from above the map over a quarter second
    // when animated, and kept at its screen size under the map's `zoom`.
    void placeAt(CGPoint at, bool animated, const CGAffineTransform& inverseZoom);

    const JVRCTSweeperAreaInfo& areaInfo() const override { return m_info; }
    void setAreaInfo(const JVRCTSweeperAreaInfo& info) override { m_info = info; }

private:
    JVRCTSweeperAreaInfo m_info;
};

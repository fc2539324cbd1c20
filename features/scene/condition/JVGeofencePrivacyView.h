#pragma once
// JVGeofencePrivacyView: what the geofence permission guidance shows: a
// title, why, and a small likeness of the app's location settings in which
// the choice to make, "Always", stands out as a raised card.
//
//   auto view = std::make_shared<JVGeofencePrivacyView>(CGRect::make(50, 120, 275, 0));
//   view->frame().size.height;                  // as tall as its rows
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/view/UIView.h"

class UILabel;

class JVGeofencePrivacyView : public UIView {
    JV_CLASS(JVGeofencePrivacyView, UIView)
public:
    explicit JVGeofencePrivacyView(const CGRect& frame);

    // Row styles: 0 a section heading, 1 a raised card, 2 a plain row.
    std::shared_ptr<UIView> getCellViewWithPic(const std::string& image, const std::string& title, int style, bool picRight,
        double width);

private:
    void build();
    double place(const std::shared_ptr<UIView>& row, double y, double width);

    std::shared_ptr<UILabel> m_title, m_content;
};

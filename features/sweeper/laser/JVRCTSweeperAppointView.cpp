/*
 * Shows a pin image whose bottom centre marks a spot on the map. setup or setIcon supplies the
 * image, and placeAt puts the pin in place, with or without a drop.
 */
#include "features/sweeper/laser/JVRCTSweeperAppointView.h"

#include "features/sweeper/util/JVRCTSweeperImage.h"
#include "features/sweeper/util/JVRCTSweeperViewGeometry.h"

JV_REGISTER_CLASS(JVRCTSweeperAppointView);

JVRCTSweeperAppointView::JVRCTSweeperAppointView(const CGRect& frame)
    : UIImageView(frame)
{
    m_info.type = JVRCTSweeperAreaInfo::Appoint;
    setAccessibilityIdentifier("sweeper_appoint");
    setContentMode(UIViewContentMode::ScaleAspectFit);
    // With the anchor at the bottom centre, setCenter places the pin's tip and scaling leaves the
    // tip where it is.
    jvrct_setAnchorPoint(*this, { 0.5, 1.0 });
}

void JVRCTSweeperAppointView::setup()
{
    auto pin = jvrct_imageNamed("jv_panel_sweeper_laser_appoint");
    setImage(pin);
    // A third of the pixel size: 90 by 120 pixels give 30 by 40 points.
    if (pin)
        setBounds({ 0, 0, double(pin->pixelWidth() / 3), double(pin->pixelHeight() / 3) });
}

void JVRCTSweeperAppointView::setIcon(const std::string& url)
{
    auto pin = jvrct_imageNamed("jv_panel_sweeper_laser_appoint");
    if (!url.empty()) {
        // sharedFromThis needs a view already owned by a shared_ptr.
        jvrct_setSweeperImageWithURL(sharedFromThis<JVRCTSweeperAppointView>(), url, pin);
        return;
    }
    setImage(pin);
    if (pin)
        setBounds({ 0, 0, pin->size().width, pin->size().height });
}

void JVRCTSweeperAppointView::placeAt(CGPoint at, bool animated, const CGAffineTransform& inverseZoom)
{
    setTransform(inverseZoom);
    setHidden(false);
    if (!animated) {
        setCenter(at);
        return;
    }
    // Starts above the map at the same x, so the pin falls straight down.
    setCenter({ at.x, -10 });
    auto pin = sharedFromThis<JVRCTSweeperAppointView>();
    UIView::animateWithDuration_animations(0.25, [pin, at] { pin->setCenter(at); });
}

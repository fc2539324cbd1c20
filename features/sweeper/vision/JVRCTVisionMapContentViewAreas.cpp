// The vision map's shapes: the spot of map state 1, the cleaning zone,
// no-go zone and wall lists in cells and what the user adds while
// editing, all made and kept by the content model.

#include "features/sweeper/util/JVRCTSweeperDrawing.h"
#include "features/sweeper/util/JVRCTSweeperImage.h"
#include "features/sweeper/util/JVRCTSweeperUtil.h"
#include "features/sweeper/vision/JVRCTVisionMapContentView.h"

// Acts only on the main map while it is being edited with a non-zero state. In state 1 the tap
// puts down a pin at that location; in states 2 to 4 it passes null to the model, so no zone or
// wall stays the edited one.
void JVRCTVisionMapContentView::handleSingleTap(CGPoint at)
{
    if (!m_mainMap || !m_editMap || m_mapState == 0)
        return;
    switch (m_mapState) {
    case JVRCTSweeperAreaInfo::Appoint:
        m_model.addAppointViewWithPoint_location_animated(Value(), at, true);
        break;
    case JVRCTSweeperAreaInfo::SweepRegion:
    case JVRCTSweeperAreaInfo::VirtualArea:
        m_model.setEditingCropView_type(nullptr, m_mapState);
        break;
    case JVRCTSweeperAreaInfo::VirtualWall:
        m_model.setEditingVirtualWallView(nullptr);
        break;
    default: break;
    }
}

std::shared_ptr<JVRCTSweeperAppointView> JVRCTVisionMapContentView::spotMarker() const
{
    // Gives the model's first pin, or null when there is none, so callers must check the result.
    auto pins = m_model.getSubAppointViews();
    return pins.empty() ? nullptr : pins[0];
}

std::vector<std::shared_ptr<JVRCTSweeperCropView>> JVRCTVisionMapContentView::zones() const
{
    // Zones are read from the subviews themselves, so their order is the stacking order; walls()
    // asks the model instead.
    return JVRCTSweeperUtil::getSubviewsFromView_withClass<JVRCTSweeperCropView>(*this);
}

std::vector<std::shared_ptr<JVRCTSweeperVWallView>> JVRCTVisionMapContentView::walls() const
{
    return m_model.getSubVWallViews();
}

void JVRCTVisionMapContentView::setAppointIcon(const Value& url)
{
    // Anything but a string clears the setting, so a panel that takes its icon back leaves no old
    // URL behind.
    jvrct_prefetchSweeperImage(url);
    m_model.rnAttribute().appointIcon = url.isString() ? std::optional(url.stringValue()) : std::nullopt;
}

void JVRCTVisionMapContentView::setAreaList(std::uint64_t type, const Value& list)
{
    // The model gives null for a type that has no list, and the call then changes nothing.
    if (auto* model = m_model.changeModel(type))
        model->setList(list);
}

void JVRCTVisionMapContentView::setAreaColor(std::uint64_t type, const Value& color)
{
    if (auto* setting = m_model.rnAttribute().colorOf(type))
        *setting = color.isString() ? std::optional(color.stringValue()) : std::nullopt;
}

void JVRCTVisionMapContentView::sweeperEditViewDidBeginEditing(UIView& view)
{
    if (auto* zone = dynamic_cast<JVRCTSweeperCropView*>(&view)) {
        // The zone is handed over under the map's current state, not its own type. In state 1 or 4
        // picking a zone changes nothing here.
        if (m_mapState == JVRCTSweeperAreaInfo::SweepRegion || m_mapState == JVRCTSweeperAreaInfo::VirtualArea)
            m_model.setEditingCropView_type(zone, m_mapState);
    } else if (auto* wall = dynamic_cast<JVRCTSweeperVWallView*>(&view)) {
        m_model.setEditingVirtualWallView(wall);
    }
}

void JVRCTVisionMapContentView::sweeperEditViewDidEndEditing(UIView& view)
{
    // Runs for zones only, and needs both a listener and readable points. The single zone is
    // wrapped in an array, the same form the close report uses.
    if (auto* zone = dynamic_cast<JVRCTSweeperCropView*>(&view); zone && didEditZone)
        if (Value p = zonePoints(*zone); !p.isNil())
            didEditZone(Value::array({ p }));
}

void JVRCTVisionMapContentView::sweeperEditViewDidClose(UIView& view)
{
    if (auto* wall = dynamic_cast<JVRCTSweeperVWallView*>(&view)) {
        m_model.removeVirtualWallView(wall);
    } else if (auto* zone = dynamic_cast<JVRCTSweeperCropView*>(&view)) {
        // Uses the zone's own type, which can differ from the map state: a zone of type 3 closed
        // in state 2 is still removed as type 3. The empty array sent afterwards tells the
        // listener that the zone is gone.
        m_model.removeCropView_type(zone, zone->type());
        if (didEditZone)
            didEditZone(Value::array({}));
    }
}

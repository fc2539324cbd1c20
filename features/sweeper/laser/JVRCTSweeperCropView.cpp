/*
 * Turns touches on a map zone into changes of its bounds, centre and transform, and reports the
 * steps of an edit through m_delegate. Pans on the zone and on its resize handle share followPan,
 * which applies one finger step at a time, while the turn handle works from the angle saved when
 * its pan began. Live geometry sits in the view itself; storageAreaInfo copies it into m_info when
 * an edit ends. Setters such as setZoomScale and setAngle force a layout pass, in which
 * refreshHandleView places outline, handles, badge and labels again. Sizes meant for the screen
 * are divided by m_zoom there, since the map's zoom multiplies them back.
 */
#include "features/sweeper/laser/JVRCTSweeperCropView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "features/sweeper/laser/JVRCTSweeperFactorLabel.h"
#include "features/sweeper/laser/JVRCTSweeperHandle.h"
#include "features/sweeper/util/JVRCTSweeperImage.h"
#include "features/sweeper/util/JVRCTSweeperViewGeometry.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UILongPressGestureRecognizer.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/scroll/UIScrollView.h"

JV_REGISTER_CLASS(JVRCTSweeperCropView);

namespace {

// The read-out has a fixed box under the zone.
constexpr CGSize kFactorBox { 80, 12 };
// In on-screen points, so it is divided by m_zoom wherever it becomes a position in the zone.
constexpr double kFactorGap = 3;

// A map's scroll view pans only once the zone's own move or turn has failed.
struct MapWaitsForTheZone : UIGestureRecognizerDelegate {
    // Asked about each competing recogniser; true makes the other one wait until this one fails.
    std::optional<bool> gestureRecognizer_shouldBeRequiredToFailByGestureRecognizer(UIGestureRecognizer&,
        UIGestureRecognizer& other) override
    {
        // Matches any recogniser attached directly to a scroll view, not just its pan. For other
        // views the cast gives null and the answer is false.
        return dynamic_cast<UIScrollView*>(other.view()) != nullptr;
    }
};

std::shared_ptr<UILabel> makeZoneLabel(const char* identifier)
{
    auto label = std::make_shared<UILabel>();
    label->setTextAlignment(NSTextAlignment::Center);
    // Touches on the text fall through to the zone, so a drag or tap that starts on a label still
    // edits it.
    label->setUserInteractionEnabled(false);
    label->setAccessibilityIdentifier(identifier);
    return label;
}

} // namespace

JVRCTSweeperCropView::JVRCTSweeperCropView(const CGRect& frame, std::uint64_t type)
    : UIView(frame)
    , m_rotate(JVRCTMakeSweeperHandle("jv_panel_sweeper_laser_rotate", "sweeper_zone_rotate", "Turn zone"))
    , m_close(JVRCTMakeSweeperHandle("jv_panel_sweeper_laser_close", "sweeper_zone_close", "Remove zone"))
    , m_resize(JVRCTMakeSweeperHandle("jv_panel_sweeper_laser_resize", "sweeper_zone_resize", "Resize zone"))
    , m_mapWaits(std::make_shared<MapWaitsForTheZone>())
{
    m_info.type = type;
    setAccessibilityIdentifier("sweeper_zone");
    // What a screen reader says of the shape: what the robot does with it.
    if (type == 2)
        setAccessibilityLabel("Zone to clean");
    else if (type == 3)
        setAccessibilityLabel("No-go area");
    // The tint comes from the view's background. A shape layer fills with black by default, which
    // would cover it.
    m_outline->setFillColor(nullptr);
    // Butt caps add nothing to the dash ends, so a dash of 5 stays 5 long and the gap of 2 stays
    // open.
    m_outline->setLineCap(CGLineCap::Butt);
    m_outline->setLineJoin(CGLineJoin::Round);
    layer()->addSublayer(m_outline);
    // setColor paints both outline and fill, so the lighter background has to be set after it.
    setColor(UIColor::colorWithHex(0xE0533D));
    // Until a record or a panel gives its own, a light tint of the outline.
    setBackgroundColor(UIColor::colorWithHex(0xE0533D)->colorWithAlphaComponent(0.25));
    addSubview(m_close);
    addSubview(m_resize);
    auto drag = std::make_shared<UIPanGestureRecognizer>();
    drag->setMaximumNumberOfTouches(1);
    // The zone is looked up from the recogniser at each call rather than captured, so the handler
    // holds no pointer that could outlive the zone.
    drag->addTarget([](UIGestureRecognizer& g) {
        if (auto* self = dynamic_cast<JVRCTSweeperCropView*>(g.view()))
            self->didPanView(static_cast<UIPanGestureRecognizer&>(g));
    });
    drag->setDelegate(m_mapWaits);
    addGestureRecognizer(drag);
    // The view keeps the recogniser; this weak link lets setViewUserEnabled switch it on and off.
    m_drag = drag;
    // The handles' recognisers act on the zone they sit on.
    auto onZone = [](UIGestureRecognizer& g) {
        // Works only while a handle is a direct subview of the zone. Wrapping a handle in another
        // view would make the cast fail and its gestures do nothing.
        return dynamic_cast<JVRCTSweeperCropView*>(g.view() ? g.view()->superview().get() : nullptr);
    };
    auto stretch = std::make_shared<UIPanGestureRecognizer>();
    stretch->setMaximumNumberOfTouches(1);
    stretch->addTarget([onZone](UIGestureRecognizer& g) {
        if (auto* self = onZone(g))
            self->resizePanHandle(static_cast<UIPanGestureRecognizer&>(g));
    });
    m_resize->addGestureRecognizer(stretch);
    auto close = std::make_shared<UITapGestureRecognizer>();
    close->addTarget([onZone](UIGestureRecognizer& g) {
        if (auto* self = onZone(g))
            self->closeTapHandle(static_cast<UITapGestureRecognizer&>(g));
    });
    m_close->addGestureRecognizer(close);
    auto turn = std::make_shared<UIPanGestureRecognizer>();
    turn->setMaximumNumberOfTouches(1);
    turn->addTarget([onZone](UIGestureRecognizer& g) {
        if (auto* self = onZone(g))
            self->rotatePanHandle(static_cast<UIPanGestureRecognizer&>(g));
    });
    turn->setDelegate(m_mapWaits);
    m_rotate->addGestureRecognizer(turn);
    // Matches m_rotateEnabled, which starts false; updateSettings can allow the handle later.
    m_rotate->setHidden(true);
    addSubview(m_rotate);
    auto pick = std::make_shared<UITapGestureRecognizer>();
    pick->addTarget([](UIGestureRecognizer& g) {
        if (auto* self = dynamic_cast<JVRCTSweeperCropView*>(g.view()))
            self->didTapView(static_cast<UITapGestureRecognizer&>(g));
    });
    addGestureRecognizer(pick);
    m_pick = pick;
    auto hold = std::make_shared<UILongPressGestureRecognizer>();
    hold->setMinimumPressDuration(1.0);
    hold->addTarget([](UIGestureRecognizer& g) {
        if (auto* self = dynamic_cast<JVRCTSweeperCropView*>(g.view()))
            self->didLongPressView(static_cast<UILongPressGestureRecognizer&>(g));
    });
    addGestureRecognizer(hold);
    // A tap counts only once the hold has failed, so pressing for a second does not also ask to
    // edit the zone.
    pick->requireGestureRecognizerToFail(hold);
}

void JVRCTSweeperCropView::didPanView(UIPanGestureRecognizer& pan)
{
    followPan(pan, &JVRCTSweeperCropView::move);
}

void JVRCTSweeperCropView::resizePanHandle(UIPanGestureRecognizer& pan)
{
    followPan(pan, &JVRCTSweeperCropView::resize);
}

// `step` is move or resize and receives the finger's way in the superview's space, which does not
// turn with the zone.
void JVRCTSweeperCropView::followPan(UIPanGestureRecognizer& pan, void (JVRCTSweeperCropView::*step)(CGPoint))
{
    if (!superview())
        return;
    // The owner hears this before the first step is applied, so at that call the zone still has
    // its old geometry.
    if (pan.state() == UIGestureRecognizerState::Began)
        m_delegate.didBeginEditing(*this);
    // A pan is recognised after the finger has already travelled a little, so Began applies a step
    // too, though without a didChangeEditing.
    if (pan.state() == UIGestureRecognizerState::Began || pan.state() == UIGestureRecognizerState::Changed) {
        (this->*step)(pan.translationInView(superview().get()));
        // Zeroing the translation makes the next one count from here. Without it, pans reading 5
        // and then 8 would move the zone by 13 instead of 8.
        pan.setTranslation({}, superview().get());
        if (pan.state() == UIGestureRecognizerState::Changed)
            m_delegate.didChangeEditing(*this);
    } else if (pan.state() == UIGestureRecognizerState::Ended) {
        // Stored first, so a delegate that reads areaInfo() in didEndEditing gets the final
        // geometry.
        storageAreaInfo();
        m_delegate.didEndEditing(*this);
    }
}

void JVRCTSweeperCropView::closeTapHandle(UITapGestureRecognizer&)
{
    // Leaving the superview may drop the last owning reference; this one keeps the zone alive
    // until the delegate has been told.
    auto keep = sharedFromThis<JVRCTSweeperCropView>();
    removeFromSuperview();
    m_delegate.didClose(*this);
}

void JVRCTSweeperCropView::rotatePanHandle(UIPanGestureRecognizer& pan)
{
    if (!superview())
        return;
    CGPoint finger = pan.locationInView(superview().get());
    // The translation is never reset in this pan, so at Began it still holds the whole way since
    // touch-down.
    if (pan.state() == UIGestureRecognizerState::Began) {
        // From where the finger came down, not where the pan was recognised.
        CGPoint moved = pan.translationInView(superview().get());
        m_turnFrom = { finger.x - moved.x, finger.y - moved.y };
        m_turnStart = angle();
        m_delegate.didBeginEditing(*this);
    } else if (pan.state() == UIGestureRecognizerState::Changed) {
        // Computed from the saved start at each step rather than added to the current angle, so
        // rounding errors do not pile up.
        setAngle(turnedAngle(center(), m_turnFrom, finger, m_turnStart));
        m_delegate.didChangeEditing(*this);
    } else if (pan.state() == UIGestureRecognizerState::Ended) {
        storageAreaInfo();
        m_delegate.didEndEditing(*this);
    }
}

void JVRCTSweeperCropView::didLongPressView(UILongPressGestureRecognizer& hold)
{
    // A long press goes on reporting changes and its end; taking only Began gives one message per
    // hold.
    if (hold.state() == UIGestureRecognizerState::Began)
        m_delegate.didLongPress(*this);
}

void JVRCTSweeperCropView::setAreaInfo(const JVRCTSweeperAreaInfo& info)
{
    // A record whose type is 0 leaves the zone with the type it already had.
    std::uint64_t type = m_info.type;
    m_info = info;
    if (!m_info.type)
        m_info.type = type;
    setMinimumSide(info.minSize());
    updateSettings();
    setActive(info.viewType && *info.viewType == "active");
    setLabels(info.content, info.factor);
    // Fill before border: setColor repaints the outline as well, and would wipe out the record's
    // own border colour if it ran second.
    if (auto fill = info.boxBgColor())
        setColor(fill);
    // Only a record that names its outline's colour changes it.
    setBorderColor(info.box && info.box->borderColor ? info.boxBorderColor() : nullptr);
}

void JVRCTSweeperCropView::didTapView(UITapGestureRecognizer&)
{
    m_delegate.didBeginEditing(*this);
}

void JVRCTSweeperCropView::updateSettings()
{
    const auto& settings = m_info.cropSettings;
    // Both the type and the setting must agree. It reads m_info, so the record has to be stored
    // before this runs.
    setRotateEnabled(m_info.type == JVRCTSweeperAreaInfo::VirtualArea && settings.enableRotateHandle);
    setHandlesEnabled(settings.enableCloseHandle, settings.enableResizeHandle);
}

void JVRCTSweeperCropView::refreshContentLabel()
{
    if (!m_contentLabel)
        return;
    // Turning by the opposite angle cancels the zone's turn, and scaling by 1 / m_zoom cancels the
    // map's zoom.
    CGAffineTransform counter = CGAffineTransform::makeScale(1 / m_zoom, 1 / m_zoom);
    m_contentLabel->setTransform(CGAffineTransform::makeRotation(-angle()).concat(counter));
    m_contentLabel->setCenter(contentLabelCenter());
}

void JVRCTSweeperCropView::storageAreaInfo()
{
    m_info.size = bounds().size;
    m_info.center = center();
    m_info.angle = angle();
}

void JVRCTSweeperCropView::setViewUserEnabled(bool on)
{
    setUserInteractionEnabled(on);
    if (auto drag = m_drag.lock())
        drag->setEnabled(on);
    if (auto pick = m_pick.lock())
        pick->setEnabled(on);
    // An idle zone shows no size: the read-outs of every zone would crowd the map.
    if (m_factorLabel)
        m_factorLabel->setHidden(!on);
    // Switching off tells the delegate, through hideEditingHandles. Switching on tells it nothing
    // here; showEditingHandles adds that message.
    if (!on) {
        hideEditingHandles();
        return;
    }
    // Set before the layout below, because pointInside and the handle setters depend on it. Each
    // handle still shows only if it is allowed.
    m_handlesShown = true;
    m_close->setHidden(!m_closeEnabled);
    m_resize->setHidden(!m_resizeEnabled);
    m_rotate->setHidden(!m_rotateEnabled);
    setNeedsLayout();
    layoutIfNeeded();
}

void JVRCTSweeperCropView::refresh()
{
    if (!superview())
        return;
    setNeedsLayout();
    layoutIfNeeded();
}

void JVRCTSweeperCropView::showEditingHandles()
{
    // The size read-out moves clear of the handles now showing.
    setViewUserEnabled(true);
    m_delegate.didShowEditingHandles(*this);
}

void JVRCTSweeperCropView::hideEditingHandles()
{
    m_handlesShown = false;
    // The allowed flags are left alone, so the same handles come back when the zone is next
    // enabled.
    for (const auto& handle : { m_close, m_resize, m_rotate })
        handle->setHidden(true);
    setNeedsLayout();
    layoutIfNeeded();
    m_delegate.didHideEditingHandles(*this);
}

std::string JVRCTSweeperCropView::factorText(CGSize size, float factor)
{
    char text[64];
    // At a factor of 0.01, a zone of 200 by 150 points reads "2.0m x 1.5m".
    std::snprintf(text, sizeof text, "%.1fm x %.1fm", double(float(size.width * factor)), double(float(size.height * factor)));
    return text;
}

void JVRCTSweeperCropView::setLabels(
    const std::optional<JVRCTSweeperAreaContent>& content, const std::optional<JVRCTSweeperAreaFactor>& factor)
{
    if (content) {
        if (!m_contentLabel) {
            m_contentLabel = makeZoneLabel("sweeper_zone_label");
            m_contentLabel->setNumberOfLines(0);
            addSubview(m_contentLabel);
        }
        // textColor() belongs to a whole record, so a scratch one carries just this content to it.
        JVRCTSweeperAreaInfo colours;
        colours.content = content;
        if (auto colour = colours.textColor())
            m_contentLabel->setTextColor(colour);
        // A text size of zero or less leaves the label's present font, which is also what the
        // measuring below falls back on.
        if (content->textSize > 0)
            m_contentLabel->setFont(UIFont::systemFontOfSize(content->textSize));
        m_contentLabel->setText(content->text.value_or(""));
        // The record's measure; without a size of its own, in the label's font.
        JVRCTSweeperAreaContent measured = *content;
        // Cleared on a copy, so the size read afterwards is not the one the record came with.
        measured.contentSize = {};
        if (!(measured.textSize > 0))
            measured.textSize = m_contentLabel->font()->pointSize();
        measured.setText(content->text.value_or(""));
        m_contentLabel->setBounds({ 0, 0, measured.contentSize.width, measured.contentSize.height });
    } else if (m_contentLabel) {
        m_contentLabel->removeFromSuperview();
        m_contentLabel.reset();
    }
    if (factor) {
        if (!m_factorLabel) {
            m_factorLabel = makeZoneLabel("sweeper_zone_size");
            // A read-out created on an idle zone starts hidden, in line with setViewUserEnabled.
            m_factorLabel->setHidden(!isUserInteractionEnabled());
            addSubview(m_factorLabel);
        }
        // Kept for later: refreshHandleView writes the text anew from the current bounds at each
        // layout, so it follows a resize live.
        m_factor = factor->factor;
        JVRCTStyleFactorLabel(*m_factorLabel, *factor, kFactorBox);
    } else if (m_factorLabel) {
        m_factorLabel->removeFromSuperview();
        m_factorLabel.reset();
    }
    setNeedsLayout();
    layoutIfNeeded();
}

double JVRCTSweeperCropView::angle() const
{
    // A rotation has a = cos and b = sin, so this gives a value from -pi to pi; a turn set as 3 pi
    // / 2 reads back as -pi / 2.
    CGAffineTransform t = transform();
    return std::atan2(t.b, t.a);
}

void JVRCTSweeperCropView::setAngle(double radians)
{
    // A NaN or infinite angle would spoil the whole transform; the zone keeps its present turn
    // instead.
    if (!std::isfinite(radians))
        return;
    setTransform(CGAffineTransform::makeRotation(radians));
    // The label stays upright.
    setNeedsLayout();
    layoutIfNeeded();
}

void JVRCTSweeperCropView::setHandlesEnabled(bool close, bool resize)
{
    m_closeEnabled = close;
    m_resizeEnabled = resize;
    // Allowed and showing are separate: restyling an idle zone must not make its handles appear.
    m_close->setHidden(!close || !m_handlesShown);
    m_close->setUserInteractionEnabled(close);
    m_resize->setHidden(!resize || !m_handlesShown);
    m_resize->setUserInteractionEnabled(resize);
    setNeedsLayout();
    layoutIfNeeded();
}

void JVRCTSweeperCropView::setActive(bool active)
{
    if (!active) {
        if (m_selectView)
            m_selectView->removeFromSuperview();
        m_selectView.reset();
        return;
    }
    if (!m_selectView) {
        auto badge = std::make_shared<UIImageView>(jvrct_imageNamed("jv_panel_sweeper_laser_selected"));
        badge->setUserInteractionEnabled(false);
        badge->setAccessibilityIdentifier("sweeper_zone_active");
        badge->setAccessibilityLabel("Active zone");
        // Under the handles, which stay on top.
        insertSubviewAtIndex(badge, 0);
        m_selectView = badge;
    }
    setNeedsLayout();
    layoutIfNeeded();
}

void JVRCTSweeperCropView::setRotateEnabled(bool on)
{
    m_rotateEnabled = on;
    m_rotate->setHidden(!on || !m_handlesShown);
    m_rotate->setUserInteractionEnabled(on);
    setNeedsLayout();
    layoutIfNeeded();
}

// With the centre at (0, 0), a start at (10, 0) and a finger at (0, 10), the zone gains a quarter
// turn. Crossing the left side makes the difference jump by 2 pi, which is the same rotation.
double JVRCTSweeperCropView::turnedAngle(CGPoint center, CGPoint start, CGPoint finger, double startAngle)
{
    double from = std::atan2(start.y - center.y, start.x - center.x);
    double to = std::atan2(finger.y - center.y, finger.x - center.x);
    return startAngle + (double(float(to)) - from);
}

void JVRCTSweeperCropView::setColor(UIColorPtr color)
{
    if (!color)
        return;
    // The colour as given, alpha included: "#80FF0000" fills at a half.
    setBackgroundColor(color);
    m_outline->setStrokeColor(color);
}

void JVRCTSweeperCropView::setBorderColor(const UIColorPtr& color)
{
    if (color)
        m_outline->setStrokeColor(color);
}

std::vector<CGPoint> JVRCTSweeperCropView::corners() const
{
    // resize() takes index 0 as the top-left corner, so the order matters.
    return { jvrct_topLeftVertex(*this), jvrct_topRightVertex(*this), jvrct_bottomRightVertex(*this),
        jvrct_bottomLeftVertex(*this) };
}

void JVRCTSweeperCropView::setZoomScale(double zoom)
{
    // m_zoom is a divisor throughout the layout, so zero, negative and NaN values become 1.
    m_zoom = zoom > 0 ? zoom : 1;
    setNeedsLayout();
    layoutIfNeeded();
}

void JVRCTSweeperCropView::layoutSubviews()
{
    UIView::layoutSubviews();
    refreshHandleView();
}

void JVRCTSweeperCropView::refreshHandleView()
{
    // At a zoom of 2 this scale is 0.5, and the 1.5 line becomes 0.75 in the zone, drawn 1.5 wide
    // on screen.
    CGAffineTransform counter = CGAffineTransform::makeScale(1 / m_zoom, 1 / m_zoom);
    CGSize size = bounds().size;
    // Countered like the handles: the same line and dashes on screen at any zoom.
    m_outline->setFrame({ 0, 0, size.width, size.height });
    m_outline->setLineWidth(1.5 / m_zoom);
    m_outline->setLineDashPattern({ 5 / m_zoom, 2 / m_zoom });
    m_outline->setPath(UIBezierPath::bezierPathWithRect({ 0, 0, size.width, size.height }));
    // The close mark stands upright however the zone turns: turned, its
    // cross would read as a plus.
    m_close->setTransform(CGAffineTransform::makeRotation(-angle()).concat(counter));
    m_close->setCenter({ size.width, 0 });
    m_rotate->setTransform(counter);
    m_rotate->setCenter({ 0, 0 });
    m_resize->setTransform(counter);
    m_resize->setCenter({ size.width, size.height });
    if (m_selectView)
        m_selectView->setCenter({ size.width / 2, size.height / 2 });
    refreshContentLabel();
    if (m_factorLabel) {
        // Text first, then the fit, then the bounds are read: the placing below needs the size of
        // the new text. The handles must already be in place too, for touchesShownHandle.
        m_factorLabel->setText(factorText(size, m_factor));
        JVRCTFitFactorLabel(*m_factorLabel, kFactorBox);
        m_factorLabel->setTransform(counter);
        // Under the zone's text, inside it when the zone is large enough on
        // screen, so the read-outs of zones side by side do not pile up;
        // under the zone otherwise.
        CGSize label = m_factorLabel->bounds().size;
        // On-screen height of the zone's text; an empty label takes no room, and the read-out then
        // sits right at the middle.
        double text = m_contentLabel && !m_contentLabel->text().empty() ? m_contentLabel->bounds().size.height : 0;
        double needed = text + label.height + 3 * kFactorGap;
        CGPoint middle = m_contentLabel ? contentLabelCenter() : CGPoint { size.width / 2, size.height / 2 };
        // At zoom 1, in a zone 100 by 60 with text 14 high and a read-out 80 by 12, the text spans
        // 23 to 37 and the read-out centres at 30 + 13 + 3 = 46, spanning 40 to 52. It needs 86 by
        // 35, so it fits unless a handle is in the way.
        CGPoint inside { middle.x, middle.y + (text > 0 ? (text + label.height) / 2 + kFactorGap : 0) / m_zoom };
        bool fits = size.width * m_zoom >= label.width + 2 * kFactorGap && size.height * m_zoom >= needed
            && !touchesShownHandle(inside, label);
        // Under the zone, below the resize handle's reach when it shows, so
        // the handle stays clear to grab and the read-out stays whole.
        double below = m_resize->isHidden() ? 0 : m_resize->bounds().size.height / 2;
        // Under a zone 60 high at zoom 2, with the resize handle hidden and a read-out 12 high,
        // the centre lies at 60 + (0 + 6 + 3) / 2 = 64.5.
        CGPoint at = fits ? inside : CGPoint { size.width / 2, size.height + (below + label.height / 2 + kFactorGap) / m_zoom };
        m_factorLabel->setCenter({ at.x + m_factorShift.x, at.y + m_factorShift.y });
    }
}

bool JVRCTSweeperCropView::touchesShownHandle(CGPoint center, CGSize label) const
{
    // On screen the handles and the read-out keep their size at any zoom.
    CGRect box { center.x - label.width / 2 / m_zoom, center.y - label.height / 2 / m_zoom, label.width / m_zoom,
        label.height / m_zoom };
    // Handle centres are in the zone's own coordinates, like `center`, so the boxes compare
    // directly, whatever the zone's turn.
    for (const auto& handle : { m_close, m_resize, m_rotate }) {
        if (handle->isHidden())
            continue;
        CGSize side = handle->bounds().size;
        CGPoint c = handle->center();
        CGRect reach { c.x - side.width / 2 / m_zoom, c.y - side.height / 2 / m_zoom, side.width / m_zoom, side.height / m_zoom };
        if (box.intersects(reach))
            return true;
    }
    return false;
}

void JVRCTSweeperCropView::setContentLabelCenter(std::optional<CGPoint> center)
{
    // An unchanged centre costs no layout pass, so the owner may set it repeatedly.
    if (center == m_contentCenter)
        return;
    m_contentCenter = center;
    setNeedsLayout();
    layoutIfNeeded();
}

void JVRCTSweeperCropView::setFactorLabelShift(CGPoint shift)
{
    if (shift == m_factorShift)
        return;
    m_factorShift = shift;
    setNeedsLayout();
    layoutIfNeeded();
}

CGPoint JVRCTSweeperCropView::contentLabelCenter() const
{
    CGSize size = bounds().size;
    return m_contentCenter.value_or(CGPoint { size.width / 2, size.height / 2 });
}

void JVRCTSweeperCropView::move(CGPoint by)
{
    CGPoint c = center();
    setCenter({ c.x + by.x, c.y + by.y });
}

void JVRCTSweeperCropView::resize(CGPoint by)
{
    // The finger's step in the zone's own turned axes; the top-left corner stays.
    double a = angle(), cs = std::cos(a), sn = std::sin(a);
    // Undoes the zone's turn. In a zone turned by a quarter, a finger step of (0, 10) becomes (10,
    // 0) and widens it.
    CGPoint local { by.x * cs + by.y * sn, -by.x * sn + by.y * cs };
    // Read before the bounds change, since new bounds grow round the centre and would shift this
    // corner.
    CGPoint topLeft = corners()[0];
    double side = m_minimumSide;
    CGSize s = bounds().size;
    // Each side stops at the minimum by itself. followPan drops the way beyond it, so the side
    // grows again as soon as the finger turns back.
    s.width = std::max(side, s.width + local.x);
    s.height = std::max(side, s.height + local.y);
    setBounds({ 0, 0, s.width, s.height });
    double w = s.width / 2, h = s.height / 2;
    // Half the new size, turned with the zone, leads from the fixed corner to the new centre.
    // Unturned, with the corner at (10, 20) and a size of 100 by 60, that is (60, 50).
    setCenter({ topLeft.x + w * cs - h * sn, topLeft.y + w * sn + h * cs });
    setNeedsLayout();
    layoutIfNeeded();
}

bool JVRCTSweeperCropView::pointInside(CGPoint point, const UIEvent*) const
{
    // A touch outside this area never reaches the subviews, so without the margin the outer half
    // of each handle would be dead. It shrinks as the zoom grows, as the handles do in zone
    // points.
    double r = m_handlesShown ? kHandle / 2 / m_zoom : 0;
    CGRect b = bounds();
    return point.x >= -r && point.y >= -r && point.x <= b.size.width + r && point.y <= b.size.height + r;
}

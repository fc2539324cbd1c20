/*
 * Turns cell lists and drawing settings into shape layers without building paths on the main
 * thread. Each setter stores its value and asks for a render; the request is dropped until size,
 * settings and data are all there. A render takes a snapshot to the serial queue, updates the cell
 * table, builds the shapes and returns to the main queue to install them. The table belongs to
 * that queue, while layers, settings and counters belong to the main thread. An epoch number ties
 * each result to the reset it came after, so stale results are discarded.
 */
#include "features/sweeper/point/JVRCTPointMapContentView.h"

#include "features/sweeper/util/JVRCTSweeperDrawing.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"

JV_REGISTER_CLASS(JVRCTPointMapContentView);

// The cells, touched only on the render queue.
struct JVRCTPointMapContentView::Cells {
    JVRCTPointMapCells table;
};

JVRCTPointMapContentView::JVRCTPointMapContentView()
    : m_marker(std::make_shared<JVRCTSweeperMarkView>(JVRCTSweeperMarkView::Kind::Robot))
    , m_pile(std::make_shared<JVRCTSweeperMarkView>(JVRCTSweeperMarkView::Kind::Pile))
    , m_cells(std::make_shared<Cells>())
{
    setBackgroundColor(UIColor::clearColor());
    setUserInteractionEnabled(true);
    m_borderLayer->setLineCap(CGLineCap::Round);
    m_borderLayer->setLineJoin(CGLineJoin::Round);
    m_borderLayer->setFillColor(nullptr);
    m_dataLayer->setFillColor(nullptr);
    // The icons are the panel's pictures alone.
    m_pile->setShowsBadge(false);
    m_marker->setShowsBadge(false);
    // The charger goes in first so the robot is drawn over it. Both must be subviews before
    // initDataSource, which inserts the shape layers beneath the charger's layer.
    addSubview(m_pile);
    addSubview(m_marker);
    auto doubleTap = std::make_shared<UITapGestureRecognizer>();
    doubleTap->setNumberOfTapsRequired(2);
    // The handler finds the view through the recogniser instead of capturing it, so the recogniser
    // holds no reference back to its owner.
    doubleTap->addTarget([](UIGestureRecognizer& g) {
        if (auto* self = dynamic_cast<JVRCTPointMapContentView*>(g.view()); self && self->doubleTapped)
            self->doubleTapped();
    });
    addGestureRecognizer(doubleTap);
    initDataSource();
}

bool JVRCTPointMapContentView::canRender() const
{
    CGSize size = bounds().size;
    // Only a size with both sides zero counts as not laid out. Setters may therefore run in any
    // order, and the one that completes the set starts the first render.
    return !(size.width == 0 && size.height == 0) && m_settings.canRender() && !m_data.isNil();
}

void JVRCTPointMapContentView::setRn_data(const Value& list)
{
    m_data = list;
    // Marks the list as not yet parsed. If no render can start now, it waits in m_data for the
    // first one that can.
    m_isRenderMap = false;
    renderingMap();
}

void JVRCTPointMapContentView::setRn_barrierColor(const Value& color)
{
    m_settings.barrierColor = color.stringValue();
    // A colour that cannot be read leaves the layer's present fill, while the settings still take
    // the new text.
    if (auto c = JVRCTColorWithHex(color))
        m_barrierLayer->setFillColor(c);
    renderingMap();
}

void JVRCTPointMapContentView::setRn_strokeColor(const Value& color)
{
    m_settings.strokeColor = color.stringValue();
    if (auto c = JVRCTColorWithHex(color))
        m_borderLayer->setStrokeColor(c);
    renderingMap();
}

void JVRCTPointMapContentView::setRn_strokeWidth(double width)
{
    m_settings.strokeWidth = width;
    // The layer strokes at half the given width, so 2 draws a line of 1; the settings keep the
    // full figure for building shapes.
    m_borderLayer->setLineWidth(0.5 * width);
    renderingMap();
}

void JVRCTPointMapContentView::setRn_pointColor(const Value& color)
{
    // No string and an empty string differ: install gives the gap fill the built shapes' colour
    // only for an empty one.
    m_settings.pointColor = color.isString() ? std::optional<std::string>(color.stringValue()) : std::nullopt;
    if (auto c = JVRCTColorWithHex(color))
        m_supplyLayer->setFillColor(c);
    renderingMap();
}

void JVRCTPointMapContentView::initDataSource()
{
    // Renders started before the reset must not bring the old cells back.
    ++m_epoch;
    // Clearing on the render queue keeps the table to one thread and falls after renders already
    // queued but before later ones.
    m_queue->async([cells = m_cells] { cells->table.clear(); });
    for (UIView* icon : { static_cast<UIView*>(m_marker.get()), static_cast<UIView*>(m_pile.get()) })
        icon->setHidden(true);
    for (const auto& shape : { m_borderLayer, m_supplyLayer, m_dataLayer, m_barrierLayer }) {
        shape->setPath(nullptr);
        shape->removeFromSuperlayer();
    }
    while (!m_dataLayer->sublayers().empty())
        m_dataLayer->sublayers().back()->removeFromSuperlayer();
    for (const auto& shape : { m_borderLayer, m_supplyLayer, m_dataLayer, m_barrierLayer })
        layer()->insertSublayerBelow(shape, m_pile->layer().get());
    m_bounds = { -1, -1, -1, -1 };
    m_borderSegments = m_supplyRects = 0;
}

void JVRCTPointMapContentView::renderingMap()
{
    if (!canRender())
        return;
    JVRCTPointMapSettings settings = m_settings;
    // The conversion is (2r + s)·a + b + r: its two figures from the map's.
    auto delegate = m_delegate.lock();
    if (delegate && delegate->respondsTo_convertMapPoint_increment()) {
        // At a = 0 the formula gives r, and at a = 1 it gives 3r + s. With r = 4 and s = 2 that is
        // 4 and 14, so space is 14 - 12 = 2.
        settings.radius = delegate->convertMapPoint_increment(0, 0);
        settings.space = delegate->convertMapPoint_increment(1, 0) - 3 * settings.radius;
    } else {
        settings.radius = settings.space = 0;
    }
    // A nil value tells the queue to reuse the parsed table, so a change of colour or width does
    // not parse the list again.
    Value fresh = m_isRenderMap ? Value() : m_data;
    m_isRenderMap = true;
    ++m_inFlight;
    auto weak = weakFromThis<JVRCTPointMapContentView>();
    // The block owns the cells but holds the view weakly, so a queued render does not keep a
    // removed view alive.
    m_queue->async([weak, cells = m_cells, settings, fresh, epoch = m_epoch] {
        if (auto self = weak.lock())
            if (auto d = self->m_delegate.lock(); d && d->respondsTo_pointMapContentViewWillRendering())
                d->pointMapContentViewWillRendering(*self);
        if (!fresh.isNil())
            cells->table.parse(fresh);
        auto shapes = JVRCTPointMapShapes::build(cells->table, settings);
        // Copied out here because the main thread must not read the table.
        std::array<int, 4> bounds { cells->table.minX(), cells->table.minY(), cells->table.maxX(), cells->table.maxY() };
        DispatchQueue::main()->async([weak, epoch, bounds, shapes = std::move(shapes)]() mutable {
            if (auto self = weak.lock()) {
                // Counted down before the epoch check, so discarded renders also leave the
                // in-flight count.
                --self->m_inFlight;
                self->install(epoch, std::move(shapes), bounds);
            }
        });
    });
}

void JVRCTPointMapContentView::install(std::uint64_t epoch, JVRCTPointMapShapes shapes, const std::array<int, 4>& bounds)
{
    if (epoch != m_epoch)
        return;
    // Set before the delegate hears of the render, since the map's scroll limits read these
    // bounds.
    m_bounds = bounds;
    CGRect frame = this->bounds();
    for (const auto& shape : { m_borderLayer, m_supplyLayer, m_dataLayer, m_barrierLayer })
        shape->setFrame(frame);
    // A missing outline or gap-fill path keeps the former one and its count, whereas the barrier
    // path below is replaced even by null.
    if (shapes.borderPath) {
        m_borderLayer->setPath(shapes.borderPath);
        m_borderSegments = shapes.borderSegments;
    }
    if (shapes.supplyPath) {
        if (m_settings.pointColor && m_settings.pointColor->empty())
            m_supplyLayer->setFillColor(shapes.fillColor);
        m_supplyLayer->setPath(shapes.supplyPath);
        m_supplyRects = shapes.supplyRects;
    }
    // One filled sublayer per colour, reused in first-appearance order.
    auto& colours = m_dataLayer->sublayers();
    // Three sublayers and two colours drop the last sublayer; four colours would append one. The
    // reference follows the live list, so its size changes with each step.
    while (colours.size() > shapes.dataPaths.size())
        colours.back()->removeFromSuperlayer();
    for (std::size_t i = 0; i < shapes.dataPaths.size(); ++i) {
        if (i == colours.size())
            m_dataLayer->addSublayer(CAShapeLayer::layer());
        // The cast relies on m_dataLayer holding only shape layers, as the line above adds.
        auto sub = std::static_pointer_cast<CAShapeLayer>(colours[i]);
        sub->setFrame(frame);
        sub->setFillColor(JVRCTColorWithHex(shapes.dataPaths[i].first));
        sub->setPath(shapes.dataPaths[i].second);
    }
    m_dataLayer->setFillColor(shapes.fillColor);
    m_barrierLayer->setPath(shapes.barrierPath);
    if (auto d = m_delegate.lock(); d && d->respondsTo_pointMapContentViewDidRendering())
        d->pointMapContentViewDidRendering(*this);
}

void JVRCTPointMapContentView::refresh(double zoomScale)
{
    // Zero would divide by zero below. A zoom of 2 scales the icons by 0.5, which cancels it on
    // screen.
    if (zoomScale <= 0)
        return;
    auto inverse = CGAffineTransform::makeScale(1 / zoomScale, 1 / zoomScale);
    m_marker->setZoomTransform(inverse, true);
    m_pile->setZoomTransform(inverse, true);
}

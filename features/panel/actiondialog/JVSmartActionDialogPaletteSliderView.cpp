/*
 * Turns a slider position from 0 to 100 into a colour by sampling the drawn rainbow bar, and shows
 * it in a drop over the thumb. The slider's events and the two step buttons meet in
 * updateValueLabel, which places and tints the drop, and in report, which hands the value and
 * colour to the callback. Both go through colorInProgress, so the drop and the report follow the
 * same geometry. Overlapping hide timers share m_dropGeneration, which lets the latest one decide.
 * The cell at the end wraps the same view for a collection and hands it a model later.
 */
#include "features/panel/actiondialog/JVSmartActionDialogPaletteSliderView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include <algorithm>
#include <cmath>

#include "features/panel/actiondialog/JVSmartActionDialogNumericSliderView.h"
#include "features/panel/actiondialog/UIViewColorOfPoint.h"
#include "platform/foundation/Dispatch.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIImageJVHelpers.h"

JV_REGISTER_CLASS(JVSmartActionDialogPaletteSliderView);
JV_REGISTER_CLASS(JVSmartActionDialogColoursSliderCell);

namespace {
UIImagePtr paletteImage(const char* name) { return UIImage::imageNamed(std::string("JXViews.bundle/smartActionDialog/") + name); }
} // namespace

// The order of steps matters. setModel writes to m_slider, so the slider exists first; initView
// needs a shared owner for its button targets and delegate, so it can't run in a constructor;
// setImages fills views that initView creates and reads the model stored before.
std::shared_ptr<JVSmartActionDialogPaletteSliderView> JVSmartActionDialogPaletteSliderView::sliderViewWithModel(
    const std::shared_ptr<JVSmartActionDialogColoursModelProtocol>& model)
{
    auto v = std::make_shared<JVSmartActionDialogPaletteSliderView>();
    v->m_slider = std::make_shared<JVSlider>();
    v->m_slider->setMinimumValue(0);
    v->m_slider->setMaximumValue(100);
    v->setModel(model);
    v->initView();
    v->setImages();
    if (model)
        v->m_slider->setValue(float(model->originalColorProgress()));
    return v;
}

// A missing model and an unset option both count as false, so the drop is shown unless a model
// explicitly hides it.
bool JVSmartActionDialogPaletteSliderView::hiddenTip() const
{
    return m_model && m_model->hiddenTip().value_or(false);
}

// A null model, or one that is not a colours model, leaves the thumb where it was.
void JVSmartActionDialogPaletteSliderView::setModel(const std::shared_ptr<JVDeviceSliderFuctionModelProtocol>& model)
{
    JVSmartActionDialogSliderView::setModel(model);
    if (auto m = std::dynamic_pointer_cast<JVSmartActionDialogColoursModelProtocol>(model))
        m_slider->setValue(float(m->originalColorProgress()));
}

void JVSmartActionDialogPaletteSliderView::initView()
{
    setClipsToBounds(false);
    // Both buttons are built alike: the image name doubles as the accessibility identifier, and
    // the member pointer picks the step to run on a tap.
    auto button = [&](const char* image, const char* label, void (JVSmartActionDialogPaletteSliderView::*action)()) {
        auto b = UIButton::buttonWithType(UIButtonType::Custom);
        b->setImage(paletteImage(image), UIControlStateNormal);
        b->setAccessibilityIdentifier(image);
        b->setAccessibilityLabel(jv_localized(label));
        b->addTarget(sharedFromThis<JVSmartActionDialogPaletteSliderView>(),
            [action](JVSmartActionDialogPaletteSliderView& s, UIControl&) { (s.*action)(); }, UIControlEventTouchUpInside);
        addSubview(b);
        return b;
    };
    m_subButton = button("jv_smart_action_dialog_sub", "jv_accessibility_decrease", &JVSmartActionDialogPaletteSliderView::subOneStep);
    m_addButton = button("jv_smart_action_dialog_add", "jv_accessibility_increase", &JVSmartActionDialogPaletteSliderView::addOneStep);
    // Added before the slider, so the bar lies beneath it and the thumb is drawn on top.
    m_sliderImageView = std::make_shared<UIImageView>();
    m_sliderImageView->layer()->setCornerRadius(JV_ScreenAdaptionLength(3));
    addSubview(m_sliderImageView);
    m_slider->setMinimumTrackTintColor(JV_HexColor(0xFFAB00));
    m_slider->setMaximumTrackTintColor(JV_HexColor(0xDDDDDD));
    m_slider->setThumbImage(paletteImage("jv_smart_action_dialog_dot"));
    m_slider->setDelegate(weakFromThis<JVSmartActionDialogPaletteSliderView>());
    addSubview(m_slider);
    m_contentView = std::make_shared<UIImageView>();
    // Template mode makes the picture take the view's tint colour, which is how configLabelColor
    // colours the drop.
    if (auto drop = paletteImage("jv_smart_action_dialog_color"))
        m_contentView->setImage(drop->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate));
    m_contentView->setHidden(true);
    addSubview(m_contentView);
}

std::vector<UIColorPtr> JVSmartActionDialogPaletteSliderView::rainbowColors()
{
    static const int stops[7][3] = { { 250, 33, 27 }, { 255, 230, 52 }, { 65, 251, 59 }, { 62, 253, 211 }, { 21, 132, 211 },
        { 227, 50, 252 }, { 250, 21, 44 } };
    std::vector<UIColorPtr> out;
    for (const auto& s : stops)
        out.push_back(UIColor::colorWithRed(s[0] / 255.0, s[1] / 255.0, s[2] / 255.0));
    return out;
}

UIImagePtr JVSmartActionDialogPaletteSliderView::rainbowWithFrame(const CGRect& rect)
{
    return JVSmartActionDialogNumericSliderView::gradientFrame(rect, rainbowColors());
}

void JVSmartActionDialogPaletteSliderView::setImages()
{
    m_sliderImageView->setHidden(false);
    // Clear track images hide the slider's own track, so that the rainbow bar beneath shows
    // through.
    auto clear = jv_imageWithColor(UIColor::clearColor());
    m_slider->setMinimumTrackImage(clear);
    m_slider->setMaximumTrackImage(clear);
    m_sliderImageView->setImage(JVSmartActionDialogNumericSliderView::trackImage(rainbowColors()));
    if (!m_model)
        return;
    // The option may be set yet hold a null image; both are checked, and otherwise the button
    // keeps its stock picture from initView.
    if (auto left = m_model->leftImage(); left && *left)
        m_subButton->setImage(*left, UIControlStateNormal);
    if (auto right = m_model->rightImage(); right && *right)
        m_addButton->setImage(*right, UIControlStateNormal);
}

// With lengths scaled 1:1 and a width of 375, x is 6 + 44 + 6 = 56, the slider is 375 - 112 = 263
// wide and ends at 319, and the plus button starts at 325. The bar copies the slider's left edge
// and width, which colorInProgress relies on when it matches a position to a colour.
void JVSmartActionDialogPaletteSliderView::layoutSubviews()
{
    const CGRect b = bounds();
    const double side = JV_ScreenAdaptionLength(44), gap = JV_ScreenAdaptionLength(6);
    m_subButton->setFrame(CGRect::make(gap, (b.size.height - side) / 2, side, side));
    m_addButton->setFrame(CGRect::make(b.size.width - gap - side, (b.size.height - side) / 2, side, side));
    const double h = JV_ScreenAdaptionLength(40), x = gap + side + gap;
    m_slider->setFrame(CGRect::make(x, (b.size.height - h) / 2, std::max(0.0, b.size.width - 2 * x), h));
    const CGRect sf = m_slider->frame();
    const double th = JV_ScreenAdaptionLength(6);
    m_sliderImageView->setFrame(CGRect::make(sf.minX(), sf.midY() - th / 2, sf.size.width, th));
}

// The drop has one parent at a time. It gets a new frame only at the next colorInProgress, which
// converts to the dialog view's coordinates when there is one.
void JVSmartActionDialogPaletteSliderView::setDialogView(const std::shared_ptr<UIView>& view)
{
    JVSmartActionDialogSliderView::setDialogView(view);
    m_contentView->removeFromSuperview();
    if (view) {
        view->addSubview(m_contentView);
        view->bringSubviewToFront(m_contentView.get());
    } else {
        addSubview(m_contentView);
    }
}

UIColorPtr JVSmartActionDialogPaletteSliderView::colorInProgress(double p)
{
    // The frames read below must be current, even when a report comes before the first layout
    // pass.
    layoutIfNeeded();
    const CGRect sf = m_slider->frame();
    const double w = JV_ScreenAdaptionLength(30);
    const float lo = m_slider->minimumValue(), hi = m_slider->maximumValue();
    // Equal limits would divide by zero, so the drop then stays at the left end.
    const double fraction = hi != lo ? (p - double(lo)) / double(hi - lo) : 0;
    // The drop's centre runs from half its width inside the left end to half its width inside the
    // right end. With a slider at 56, 263 wide, and a drop of 30, p = 50 gives a left edge of 56 +
    // 233 * 0.5 = 172.5 and a centre of 187.5, the middle of the slider.
    CGRect drop = CGRect::make(sf.minX() + w / 2 + (sf.size.width - w) * fraction - w / 2, -JV_ScreenAdaptionLength(20), w,
        JV_ScreenAdaptionLength(38));
    if (auto dv = dialogView())
        drop = convertRect_toView(drop, dv.get());
    m_contentView->setFrame(drop);

    // Read inside the bar: 1 point in at 0, 99 % of the way at 100.
    double x = std::round(p) * m_sliderImageView->bounds().size.width / 100 * 0.99;
    if (x == 0)
        x = 1;
    // The height of 3 is the middle of the bar, which is 6 high. For a bar 263 wide, p = 49.6
    // rounds to 50 and reads at x = 50 * 263 / 100 * 0.99, about 130.2.
    return colorOfPoint(*m_sliderImageView, CGPoint { x, JV_ScreenAdaptionLength(3) });
}

// colorInProgress runs even when the model's block replaces its colour, because that call also
// moves the drop to the thumb.
void JVSmartActionDialogPaletteSliderView::configLabelColor()
{
    UIColorPtr color = colorInProgress(m_slider->value());
    if (m_model)
        if (auto block = m_model->colorBlock(); block && *block)
            color = (*block)();
    m_contentView->setTintColor(color);
}

void JVSmartActionDialogPaletteSliderView::updateValueLabel()
{
    configLabelColor();
    // Each update makes earlier hide checks stale. Updates at 0 s and 0.3 s get generations 1 and
    // 2: the check at 0.5 s finds 2 and returns, and the one at 0.8 s hides the drop. A moving
    // thumb thus keeps it visible.
    const std::uint64_t generation = ++m_dropGeneration;
    if (m_contentView->isHidden())
        UIView::animateWithDuration_animations(0.3, [c = m_contentView] { c->setHidden(false); });
    // The strong capture keeps the view alive until this check has run.
    DispatchQueue::main()->after(0.5, [self = sharedFromThis<JVSmartActionDialogPaletteSliderView>(), generation] {
        if (self->m_dropGeneration != generation)
            return;
        UIView::animateWithDuration_animations(0.3, [c = self->m_contentView] { c->setHidden(true); });
    });
}

void JVSmartActionDialogPaletteSliderView::showTips()
{
    if (hiddenTip())
        return;
    // The weak capture lets the view go away before the delay ends; nothing is shown then.
    DispatchQueue::main()->after(0.1, [weak = weakFromThis<JVSmartActionDialogPaletteSliderView>()] {
        if (auto self = weak.lock())
            self->updateValueLabel();
    });
}

// Hides at once, without animation. A hide check still pending merely sets the same state again.
void JVSmartActionDialogPaletteSliderView::dismissTips()
{
    m_contentView->setHidden(true);
}

void JVSmartActionDialogPaletteSliderView::report(bool changing)
{
    if (!m_callback)
        return;
    const float value = m_slider->value();
    // The value is rounded here and colorInProgress rounds its argument before sampling, so the
    // two agree: a thumb at 41.6 reports 42 with the colour at 42.
    Value event = Value::dict({ { "value", double(std::round(value)) }, { "color", colorInProgress(value) } });
    // The key is left out of a final report rather than set to false.
    if (changing)
        event.set("isChanging", true);
    m_callback(event);
}

void JVSmartActionDialogPaletteSliderView::onSliderValueChanged(JVSlider&)
{
    // Without a model hiddenTip answers false, so the model is tested separately: a slide then
    // reports but shows no drop.
    if (m_model && !hiddenTip())
        updateValueLabel();
    report(true);
}

void JVSmartActionDialogPaletteSliderView::onSlidingComplete(JVSlider&)
{
    if (m_model && !hiddenTip())
        updateValueLabel();
    report(false);
}

// Steps from the exact thumb position, not the rounded one: 41.6 goes to 40.6 and is reported as
// 41. Anything at 1 or below ends at 0, and the report counts as a finished change.
void JVSmartActionDialogPaletteSliderView::subOneStep()
{
    const float v = m_slider->value() - 1;
    m_slider->setValue(v <= 0 ? 0 : v);
    updateValueLabel();
    report(false);
}

// The upper end is clamped in the same way, so 99.5 goes to 100.
void JVSmartActionDialogPaletteSliderView::addOneStep()
{
    m_slider->setValue(std::min(100.0f, m_slider->value() + 1));
    updateValueLabel();
    report(false);
}

JVSmartActionDialogColoursSliderCell::JVSmartActionDialogColoursSliderCell()
    : m_sliderView(JVSmartActionDialogPaletteSliderView::sliderViewWithModel(nullptr))
{
    contentView()->addSubview(m_sliderView);
}

// Keeps the slider in a strip of fixed height, centred vertically in the cell.
void JVSmartActionDialogColoursSliderCell::layoutSubviews()
{
    UICollectionViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    const double h = JV_ScreenAdaptionLength(90);
    m_sliderView->setFrame(CGRect::make(0, (b.size.height - h) / 2, b.size.width, h));
}

// The cell itself holds the model only weakly.
void JVSmartActionDialogColoursSliderCell::setModel(const std::shared_ptr<JVSmartActionDialogColoursModelProtocol>& model)
{
    m_model = model;
    m_sliderView->setModel(model);
}

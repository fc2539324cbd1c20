/*
 * Shows a number page and reports its value as the user drags, taps or steps. The model flows
 * through setModel into m_number and the slider, and m_number then does the rounding and
 * formatting for both the bubble and the callback. Input arrives through the slider delegate or
 * the step buttons; either path can refresh the bubble through updateValueLabel before it calls
 * m_callback. m_contentView doubles as the mark that initView has run, since setModel can reach
 * setImages earlier than that. m_bubbleGeneration ties the bubble's delayed hiding to its latest
 * update.
 */
#include "features/panel/actiondialog/JVSmartActionDialogNumericSliderView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIImageJVHelpers.h"

JV_REGISTER_CLASS(JVSmartActionDialogNumericSliderView);

namespace {
constexpr const char* kImages = "JXViews.bundle/smartActionDialog/";
UIImagePtr dialogImage(const char* name) { return UIImage::imageNamed(std::string(kImages) + name); }
} // namespace

// The order matters. setModel reads and writes m_slider, so the slider is made first; the
// setImages call inside setModel stops early because there is no bubble yet, so it is repeated
// after initView. initView hands out weak and shared references to this view, which needs the
// finished shared_ptr, so its work cannot move into a constructor.
std::shared_ptr<JVSmartActionDialogNumericSliderView> JVSmartActionDialogNumericSliderView::sliderViewWithModel(
    const std::shared_ptr<JVSmartActionDialogNumberModelProtocol>& model)
{
    auto v = std::make_shared<JVSmartActionDialogNumericSliderView>();
    v->m_slider = std::make_shared<JVSlider>();
    v->m_sliderImageView = std::make_shared<UIImageView>();
    v->setModel(model);
    v->initView();
    v->setImages();
    return v;
}

// Null when there is no model or when it is another kind of slider model, so callers test the
// result.
std::shared_ptr<JVSmartActionDialogNumberModelProtocol> JVSmartActionDialogNumericSliderView::numberModel() const
{
    return std::dynamic_pointer_cast<JVSmartActionDialogNumberModelProtocol>(m_model);
}

// A model that gives no answer allows the bubble. Without a model this is false as well, which is
// why the slider callbacks test m_model themselves.
bool JVSmartActionDialogNumericSliderView::hiddenTip() const
{
    return m_model && m_model->hiddenTip().value_or(false);
}

void JVSmartActionDialogNumericSliderView::setModel(const std::shared_ptr<JVDeviceSliderFuctionModelProtocol>& model)
{
    // Compares pointers, not contents: the same object again changes nothing here, even if its
    // numbers differ by now.
    if (model == m_model)
        return;
    JVSmartActionDialogSliderView::setModel(model);
    // A null or non-number model reaches the base class but leaves the former range, value and
    // pictures standing.
    auto m = numberModel();
    if (!m)
        return;
    m_number = JVSmartActionDialogNumberValue::fromModel(*m);
    // Has to come before the setters below, which overwrite the old slider state it compares with.
    m_isShowTips = m_number.minimum() != m_slider->minimumValue() || m_number.maximum() != m_slider->maximumValue()
        || m_number.start() != m_slider->value();
    // The range goes in before the value, so the start value meets the new ends and not those of
    // the previous model.
    m_slider->setMinimumValue(m_number.minimum());
    m_slider->setMaximumValue(m_number.maximum());
    m_slider->setValue(m_number.start());
    setImages();
}

void JVSmartActionDialogNumericSliderView::initView()
{
    setClipsToBounds(false);
    m_slider->setMinimumTrackTintColor(JV_HexColor(0xFFAB00));
    m_slider->setMaximumTrackTintColor(JV_HexColor(0xDDDDDD));
    m_slider->setThumbImage(dialogImage("jv_smart_action_dialog_dot"));
    m_slider->setDelegate(weakFromThis<JVSmartActionDialogNumericSliderView>());
    m_sliderImageView->layer()->setCornerRadius(JV_ScreenAdaptionLength(3));
    addSubview(m_sliderImageView);
    addSubview(m_slider);

    auto m = numberModel();
    // Decided once, when the page is built: a later setModel neither swaps buttons for labels nor
    // rewrites the label text.
    if (m && m->showMinAndMaxValue()) {
        auto label = [&](double raw) {
            auto l = std::make_shared<UILabel>(CGRect::make(0, 0, 40, 40));
            l->setTextAlignment(NSTextAlignment::Center);
            l->setFont(UIFont::systemFontOfSize(14));
            l->setTextColor(JV_HexColor(0x495054));
            // Borrows the value type to scale and format a single number: raw 160 at scale 1 gives
            // "16.0", and the unit follows. The step of 0 does no harm, as only start and text are
            // used.
            JVSmartActionDialogNumberValue v(raw, raw, 0, raw, m->scale());
            l->setText(v.text(v.start()) + m->unit());
            addSubview(l);
            return l;
        };
        m_minValueLabel = label(m->dialogMin());
        m_maxValueLabel = label(m->dialogMax());
    } else {
        auto button = [&](const char* image, const char* id, const char* label, void (JVSmartActionDialogNumericSliderView::*action)()) {
            auto b = UIButton::buttonWithType(UIButtonType::Custom);
            b->setImage(dialogImage(image), UIControlStateNormal);
            b->setAccessibilityIdentifier(id);
            b->setAccessibilityLabel(jv_localized(label));
            b->addTarget(sharedFromThis<JVSmartActionDialogNumericSliderView>(),
                [action](JVSmartActionDialogNumericSliderView& s, UIControl&) { (s.*action)(); }, UIControlEventTouchUpInside);
            addSubview(b);
            return b;
        };
        m_subButton = button("jv_smart_action_dialog_sub", "jv_smart_action_dialog_sub", "jv_accessibility_decrease", &JVSmartActionDialogNumericSliderView::subOneStep);
        m_addButton = button("jv_smart_action_dialog_add", "jv_smart_action_dialog_add", "jv_accessibility_increase", &JVSmartActionDialogNumericSliderView::addOneStep);
    }

    // The bubble parts are added last, so they lie above the slider, and they stay hidden until
    // updateValueLabel shows them.
    m_contentView = std::make_shared<UIImageView>();
    m_contentView->setHidden(true);
    m_valueLabel = std::make_shared<UILabel>();
    m_valueLabel->setTextColor(UIColor::whiteColor());
    m_valueLabel->setTextAlignment(NSTextAlignment::Center);
    m_valueLabel->setClipsToBounds(true);
    m_valueLabel->setHidden(true);
    m_bottomImageView = std::make_shared<UIImageView>();
    m_bottomImageView->setImage(dialogImage("jv_home_action_dialog_tra"));
    m_bottomImageView->setHidden(true);
    addSubview(m_contentView);
    addSubview(m_valueLabel);
    addSubview(m_bottomImageView);
}

void JVSmartActionDialogNumericSliderView::setImages()
{
    auto m = numberModel();
    if (!m || !m_contentView)
        return;
    const auto type = m->modelType();
    if (type == 0 || type == 1 || type == 4) {
        m_contentView->setBackgroundColor(UIColor::blackColor());
        m_contentView->setAlpha(0.8);
    } else if (type == 2 || type == 3) {
        // A template image is drawn in the view's tint, which configValueLabel takes from the
        // model's colour block.
        if (auto drop = dialogImage("jv_smart_action_dialog_color"))
            m_contentView->setImage(drop->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate));
    }
    // Type 4 pairs the dark bubble above with the gradient band of types 2 and 3. A type above 4
    // changes neither bubble nor track here.
    if (type == 0 || type == 1) {
        m_sliderImageView->setHidden(true);
        // The 10 points at the left and right ends keep their shape while the middle stretches
        // with the track.
        auto track = [](const char* name) {
            auto image = dialogImage(name);
            return image ? image->resizableImageWithCapInsets({ 0, 10, 0, 10 }) : nullptr;
        };
        // Without the track artwork the slider draws its tints.
        if (auto min = track("jv_smart_action_dialog_min")) {
            m_slider->setMinimumTrackImage(min);
        } else {
            // A page reused for another model may still carry the clear image of a gradient type,
            // which would stand in for the tint.
            if (m_slider->minimumTrackImage())
                m_slider->setMinimumTrackImage(nullptr);
            m_slider->setMinimumTrackTintColor(JV_HexColor(0xFFAB00));
        }
        if (auto max = track("jv_smart_action_dialog_max")) {
            m_slider->setMaximumTrackImage(max);
        } else {
            if (m_slider->maximumTrackImage())
                m_slider->setMaximumTrackImage(nullptr);
            m_slider->setMaximumTrackTintColor(JV_HexColor(0xDDDDDD));
        }
    } else if (type <= 4) {
        // A clear track over the drawn colour-temperature band.
        auto clear = jv_imageWithColor(UIColor::clearColor());
        m_slider->setMinimumTrackImage(clear);
        m_slider->setMaximumTrackImage(clear);
        m_sliderImageView->setHidden(false);
        m_sliderImageView->setImage(trackImage(coldWarnColor()));
    }
    // The picture may be absent or null, and a page with end labels has no buttons, so all three
    // are tested.
    if (auto left = m->leftImage(); left && *left && m_subButton)
        m_subButton->setImage(*left, UIControlStateNormal);
    if (auto right = m->rightImage(); right && *right && m_addButton)
        m_addButton->setImage(*right, UIControlStateNormal);
    // Kept for configValueLabel, which appends it to the number.
    m_units = m->unit();
}

std::vector<UIColorPtr> JVSmartActionDialogNumericSliderView::coldWarnColor()
{
    return { UIColor::colorWithRed(218 / 255.0, 227 / 255.0, 251 / 255.0), UIColor::colorWithRed(252 / 255.0, 175 / 255.0, 128 / 255.0) };
}

UIImagePtr JVSmartActionDialogNumericSliderView::gradientFrame(const CGRect& rect)
{
    return gradientFrame(rect, coldWarnColor());
}

UIImagePtr JVSmartActionDialogNumericSliderView::gradientFrame(const CGRect& rect, const std::vector<UIColorPtr>& colors)
{
    auto ctx = CGContext::bitmap(rect.size, 1.0);
    if (!ctx || colors.empty())
        return nullptr;
    std::vector<UIColorPtr> opaque;
    // The alpha of a given colour is dropped and a null colour becomes black, so the band has no
    // see-through part.
    for (const auto& c : colors)
        opaque.push_back(c ? UIColor::colorWithRed(c->red(), c->green(), c->blue(), 1) : UIColor::blackColor());
    // Maps the unit square onto the image, so the line from x 0 to x 1 spans the full width at any
    // size.
    ctx->scaleCTM(rect.size.width, rect.size.height);
    // Filled before the start, not after the end.
    ctx->drawLinearGradient(opaque, {}, { 0, 0.5 }, { 1, 0.5 }, true, false);
    return CGContext::imageByFinishing(std::move(ctx));
}

UIImagePtr JVSmartActionDialogNumericSliderView::trackImage(const std::vector<UIColorPtr>& colors)
{
    const CGRect rect = CGRect::make(0, 0, JV_ScreenWidth() - JV_ScreenAdaptionLength(152), JV_ScreenAdaptionLength(6));
    auto image = gradientFrame(rect, colors);
    // A radius of 3 against a height of 6 gives fully round ends.
    return image ? jv_imageApplyingCornerRadius(*image, JV_ScreenAdaptionLength(3)) : nullptr;
}

// Lasts until setImages next runs for types 2 to 4, which puts the cold-to-warm band back.
void JVSmartActionDialogNumericSliderView::setGradualChangeColor(const UIColorPtr& color)
{
    if (!color)
        return;
    m_sliderImageView->setImage(trackImage({ UIColor::whiteColor(), color }));
}

// Needs initView to have run: it makes one pair, step buttons or end labels, and that pair frames
// the slider here.
void JVSmartActionDialogNumericSliderView::layoutSubviews()
{
    const CGRect b = bounds();
    const double side = JV_ScreenAdaptionLength(44), gap = JV_ScreenAdaptionLength(6);
    std::shared_ptr<UIView> left = m_subButton ? std::static_pointer_cast<UIView>(m_subButton) : m_minValueLabel;
    std::shared_ptr<UIView> right = m_addButton ? std::static_pointer_cast<UIView>(m_addButton) : m_maxValueLabel;
    const double lw = m_subButton ? side : 40;
    left->setFrame(CGRect::make(gap, (b.size.height - side) / 2, lw, side));
    right->setFrame(CGRect::make(b.size.width - gap - lw, (b.size.height - side) / 2, lw, side));
    const double h = JV_ScreenAdaptionLength(40);
    // The same inset is taken from both sides. If lengths adapt one to one, buttons give 6 + 44 +
    // 6 = 56, so a view 300 wide leaves the slider 188. The std::max below keeps a narrow or still
    // unsized view from producing a negative width.
    const double x = gap + lw + gap;
    m_slider->setFrame(CGRect::make(x, (b.size.height - h) / 2, std::max(0.0, b.size.width - 2 * x), h));
    // The track pictures were centred on the slider's size when they were set.
    m_slider->resizeTrackImageView();
    const CGRect sf = m_slider->frame();
    const double th = JV_ScreenAdaptionLength(6);
    m_sliderImageView->setFrame(CGRect::make(sf.minX() + 1, sf.midY() - th / 2, std::max(0.0, sf.size.width - 2), th));
}

// The background is added before the label, so the text stays on top. Frames are not converted
// here; the next configValueLabel places both in the new host's coordinates.
void JVSmartActionDialogNumericSliderView::setDialogView(const std::shared_ptr<UIView>& view)
{
    JVSmartActionDialogSliderView::setDialogView(view);
    auto host = view ? view : sharedFromThis<UIView>();
    for (auto& v : { std::static_pointer_cast<UIView>(m_contentView), std::static_pointer_cast<UIView>(m_valueLabel) }) {
        v->removeFromSuperview();
        host->addSubview(v);
    }
}

void JVSmartActionDialogNumericSliderView::showTips()
{
    if (hiddenTip() || !m_isShowTips)
        return;
    // The weak reference lets the page go away during the wait, in which case the call does
    // nothing.
    DispatchQueue::main()->after(0.1, [weak = weakFromThis<JVSmartActionDialogNumericSliderView>()] {
        if (auto self = weak.lock())
            self->updateValueLabel();
    });
}

// Hides at once, without the fade. A hide that is already queued may still run and ends in the
// same hidden state.
void JVSmartActionDialogNumericSliderView::dismissTips()
{
    m_contentView->setHidden(true);
    m_bottomImageView->setHidden(true);
    m_valueLabel->setHidden(true);
}

void JVSmartActionDialogNumericSliderView::refreshView()
{
    setModel(m_model);
    showTips();
}

// Fills and places the bubble for the slider's current value, but leaves showing m_contentView to
// updateValueLabel.
void JVSmartActionDialogNumericSliderView::configValueLabel()
{
    const float lo = m_slider->minimumValue(), hi = m_slider->maximumValue();
    // Equal ends give no thumb position: the fraction further down would divide by zero.
    if (hi == lo) {
        m_bottomImageView->setHidden(true);
        return;
    }
    const auto colorBlock = m_model ? m_model->colorBlock() : std::nullopt;
    // The optional may hold an empty function, so both are checked before the call.
    const bool colourMode = colorBlock && *colorBlock;
    if (colourMode)
        m_contentView->setTintColor((*colorBlock)());
    m_valueLabel->setHidden(colourMode);
    m_bottomImageView->setHidden(colourMode);

    std::string text = m_number.text(m_number.snapped(m_slider->value()));
    if (!m_units.empty())
        text += m_units;
    m_valueLabel->setText(text);
    // The label was stretched to the whole bubble by the previous update, so it must shrink to its
    // text before its width is read below. Otherwise a text 40 wide would give a bubble of 70,
    // then 100, growing by 30 each time.
    m_valueLabel->sizeToFit();
    m_valueLabel->layer()->setCornerRadius(JV_ScreenAdaptionLength(15));
    auto m = numberModel();
    const auto type = m ? m->modelType() : 0;
    m_contentView->layer()->setCornerRadius(type == 0 || type == 1 || type == 4 ? JV_ScreenAdaptionLength(15) : 0);

    const CGRect sf = m_slider->frame();
    // The centre travels from 15 inside the left end to 15 inside the right. For a slider at x 56,
    // 188 wide, with a range of 16 to 30, the value 23 is halfway: 56 + 15 + 158 * 0.5 = 150.
    const double centre = sf.minX() + 15 + (sf.size.width - 30) * double(float((m_slider->value() - lo) / (hi - lo)));
    CGRect r;
    if (colourMode) {
        r = CGRect::make(0, -JV_ScreenAdaptionLength(30), JV_ScreenAdaptionLength(30), JV_ScreenAdaptionLength(38));
        m_contentView->layer()->setCornerRadius(0);
        if (!m_contentView->image())
            m_contentView->setImage(dialogImage("jv_smart_action_dialog_color"));
        m_contentView->setBackgroundColor(UIColor::clearColor());
    } else {
        r = CGRect::make(0, -JV_ScreenAdaptionLength(15), m_valueLabel->frame().size.width + 30, JV_ScreenAdaptionLength(30));
        m_contentView->setImage(nullptr);
    }
    r.origin.x = centre - r.size.width / 2;
    // The pointer stays in this view, under the bubble's bottom centre.
    const CGSize pointer = m_bottomImageView->sizeThatFits({});
    m_bottomImageView->setFrame(CGRect::make(centre - pointer.width / 2, r.maxY(), pointer.width, pointer.height));
    // Converted only after the pointer is placed, because the pointer uses this view's coordinates
    // while the bubble may live in the dialog's.
    if (auto dv = dialogView())
        r = convertRect_toView(r, dv.get());
    m_contentView->setFrame(r);
    m_valueLabel->setFrame(r);
}

// Each call takes a new generation and queues a hide 0.5 s later that acts only if no newer call
// came. With calls at 0 s and 0.2 s, the hide due at 0.5 s sees generation 2 instead of its own 1
// and gives up; the one due at 0.7 s fades the bubble out.
void JVSmartActionDialogNumericSliderView::updateValueLabel()
{
    configValueLabel();
    const std::uint64_t generation = ++m_bubbleGeneration;
    // Fades in only from hidden; while the bubble is up, a further call just moves it and puts off
    // the hide.
    if (m_contentView->isHidden()) {
        const auto colorBlock = m_model ? m_model->colorBlock() : std::nullopt;
        const bool colourMode = colorBlock && *colorBlock;
        m_valueLabel->setHidden(colourMode);
        m_bottomImageView->setHidden(colourMode);
        m_contentView->setHidden(false);
        m_contentView->setAlpha(0);
        m_valueLabel->setAlpha(0);
        UIView::animateWithDuration_animations(0.3, [c = m_contentView, l = m_valueLabel, p = m_bottomImageView] {
            c->setAlpha(0.8);
            l->setAlpha(1);
            p->setAlpha(1);
        });
    }
    // Unlike showTips, this holds the page strongly, so it lives at least until the check has run.
    DispatchQueue::main()->after(0.5, [self = sharedFromThis<JVSmartActionDialogNumericSliderView>(), generation] {
        if (self->m_bubbleGeneration != generation)
            return;
        auto c = self->m_contentView;
        auto l = self->m_valueLabel;
        auto p = self->m_bottomImageView;
        UIView::animateWithDuration_animations_completion(0.3, [c, l, p] {
            c->setAlpha(0);
            l->setAlpha(0);
            p->setAlpha(0);
        }, [c, l, p](bool) {
            c->setHidden(true);
            l->setHidden(true);
            p->setHidden(true);
        });
    });
}

void JVSmartActionDialogNumericSliderView::onSliderValueChanged(JVSlider&)
{
    if (m_model && !hiddenTip())
        updateValueLabel();
    // Hiding the bubble does not silence the report.
    if (m_callback)
        m_callback(Value::dict({ { "value", m_number.snapped(m_slider->value()) }, { "isChanging", true } }));
}

void JVSmartActionDialogNumericSliderView::onSlidingComplete(JVSlider&)
{
    if (m_model && !hiddenTip())
        updateValueLabel();
    finalReport();
}

// Sends the same snapped text as the bubble, without the unit: with the thumb at 22.4 in a range
// of 16 to 30 by 0.5 it is "22.5".
void JVSmartActionDialogNumericSliderView::finalReport()
{
    if (m_callback)
        m_callback(Value::dict({ { "value", m_number.text(m_number.snapped(m_slider->value())) } }));
}

void JVSmartActionDialogNumericSliderView::addOneStep()
{
    m_slider->setValue(m_number.stepped(m_slider->value(), +1));
    updateValueLabel();
    finalReport();
}

// At the minimum the slider stays put, yet the bubble and the report still follow.
void JVSmartActionDialogNumericSliderView::subOneStep()
{
    m_slider->setValue(m_number.stepped(m_slider->value(), -1));
    updateValueLabel();
    finalReport();
}

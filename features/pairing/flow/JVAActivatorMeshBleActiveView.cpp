#include "features/pairing/flow/JVAActivatorMeshBleActiveView.h"
#include <tuple>
#include <cmath>
#include "platform/uikit/animation/CAFrameTime.h"
#include "platform/uikit/animation/CABasicAnimation.h"
#include "platform/uikit/controls/UIImageView.h"
#include "modulekit/theme/JVTheme.h"
#include "features/pairing/flow/JVActivityIndicatorButton.h"
#include "features/pairing/flow/JVNewAddDeviceView.h"

#include <algorithm>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVAActivatorMeshBleActiveView);
JV_REGISTER_STEP_VIEW(JVAActivatorMeshBleActiveView);

namespace {

constexpr double kRowHeight = 75;
constexpr int kNameTag = 1;
constexpr int kDetailTag = 2;
constexpr int kRenameTag = 3;
constexpr int kWarningTag = 4;

std::shared_ptr<UILabel> meshLabel(const std::string& text, double size, std::uint32_t colour, bool bold = false)
{
    auto label = std::make_shared<UILabel>();
    label->setText(text);
    label->setFont(bold ? UIFont::boldSystemFontOfSize(size) : UIFont::systemFontOfSize(size));
    label->setTextColor(JV_HexColor(colour));
    return label;
}

} // namespace

std::shared_ptr<JVAActivatorMeshBleActiveView> JVAActivatorMeshBleActiveView::make()
{
    auto view = std::make_shared<JVAActivatorMeshBleActiveView>();
    view->build();
    std::weak_ptr<JVAActivatorMeshBleActiveView> weak = view;
    view->m_timer = NSTimer::scheduledTimer(kTimeout, false, [weak] {
        if (auto self = weak.lock())
            self->scanTimeout();
    });
    return view;
}

JVAActivatorMeshBleActiveView::~JVAActivatorMeshBleActiveView()
{
    if (m_timer)
        m_timer->invalidate();
}

void JVAActivatorMeshBleActiveView::build()
{
    setBackgroundColor(UIColor::whiteColor());
    // The top band: the Bluetooth icon over its pulse, the title under them.
    m_topView = std::make_shared<UIView>();
    m_scanView = std::make_shared<UIView>(CGRect::make(0, 0, 50, 50));
    m_scanView->setBackgroundColor(UIColor::whiteColor());
    auto rings = CALayer::layer();
    rings->setFrame(CGRect::make(0, 0, 50, 50));
    m_scanView->layer()->addSublayer(rings);
    for (int i = 0; i < kPulseRings; ++i) {
        // Three rings, a second apart, grow to 4.2 times the icon and fade.
        auto ring = CALayer::layer();
        ring->setFrame(CGRect::make(0, 0, 50, 50));
        ring->setBorderColor(JV_HexColor(0x5A97FF));
        ring->setBorderWidth(0.5);
        ring->setCornerRadius(25);
        for (auto [keyPath, from, to] : { std::tuple { "transform.scale", 1.0, 4.2 }, std::tuple { "opacity", 0.4, 0.0 } }) {
            auto part = CABasicAnimation::animationWithKeyPath(keyPath);
            part->setFromValue(from);
            part->setToValue(to);
            part->setBeginTime(CACurrentMediaTime() + i);
            part->setDuration(kPulseSeconds);
            part->setRepeatCount(HUGE_VALF);
            part->setFillMode(CAAnimation::FillMode::Backwards);
            ring->addAnimation(part, std::string(kPulseKey) + "." + keyPath);
        }
        rings->addSublayer(ring);
        m_rings.push_back(ring);
    }
    m_iconImageView = std::make_shared<UIImageView>(UIImage::imageNamed(kBluetoothImage));
    m_iconImageView->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_iconImageView->setAccessibilityIdentifier("activator_mesh_icon");
    m_title = meshLabel(jv_localized("jv_mesh_ble_add_device"), 20, 0x4A4A4A, true);
    m_title->setTextAlignment(NSTextAlignment::Center);
    m_title->setAccessibilityIdentifier("activator_mesh_title");
    m_topView->addSubview(m_scanView);
    m_topView->addSubview(m_iconImageView);
    m_topView->addSubview(m_title);
    addSubview(m_topView);
    // The brand's busy button: it spins from the tap until the flow is done.
    m_done = JVActivityIndicatorButton::make("", "bluetooth_connection", 27);
    auto theme = JVTheme::theme();
    UIColorPtr background = theme && theme->primary_button_bg_color() ? theme->primary_button_bg_color() : JV_HexColor(0x1E6FFF);
    UIColorPtr title = theme && theme->primary_button_font_color() ? theme->primary_button_font_color() : UIColor::whiteColor();
    m_done->setBackgroundColor(background);
    m_done->setTitleColor(title, UIControlStateNormal);
    m_done->titleLabel()->setFont(UIFont::boldSystemFontOfSize(20));
    m_done->setHidden(true);
    std::weak_ptr<JVAActivatorMeshBleActiveView> weak = weakFromThis<JVAActivatorMeshBleActiveView>();
    m_done->addTarget([weak](UIControl&) {
        auto self = weak.lock();
        if (!self || self->m_done->isIndicating())
            return;
        self->m_done->startActivityIndicating();
        if (self->m_onDone)
            self->m_onDone();
    }, UIControlEventTouchUpInside);
    addSubview(m_done);
    m_spinner = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Large);
    addSubview(m_spinner);
}

void JVAActivatorMeshBleActiveView::setTitle_btnText_btnHidden(const std::string& title, const std::string& buttonText,
    bool hidden)
{
    m_title->setText(title);
    m_done->setHidden(hidden);
    m_done->setTitle(buttonText, UIControlStateNormal);
}

void JVAActivatorMeshBleActiveView::scanTimeout()
{
    m_title->setText(jv_localized("jv_mesh_ble_add_failure"));
    timerStop();
}

void JVAActivatorMeshBleActiveView::timerStop()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
}

void JVAActivatorMeshBleActiveView::endActivityIndicating()
{
    m_done->endActivityIndicating();
}

void JVAActivatorMeshBleActiveView::showProgress(bool shown)
{
    if (shown) {
        bringSubviewToFront(m_spinner.get());
        m_spinner->startAnimating();
    } else {
        m_spinner->stopAnimating();
    }
}

std::shared_ptr<UIView> JVAActivatorMeshBleActiveView::makeRow(std::size_t row)
{
    const auto& model = m_devList[row];
    auto view = std::make_shared<UIView>();
    view->setBackgroundColor(JV_HexColor(0xF9F9F9));
    auto name = meshLabel(model.name, 16, 0x4A4A4A);
    name->setTag(kNameTag);
    name->setAccessibilityIdentifier("activator_mesh_row_" + std::to_string(row));
    view->addSubview(name);
    if (model.error) {
        auto detail = meshLabel(model.error->message(), 12, 0x999999);
        detail->setTag(kDetailTag);
        view->addSubview(detail);
        auto warning = std::make_shared<UIImageView>(UIImage::imageNamed(kWarningImage));
        warning->setContentMode(UIViewContentMode::ScaleAspectFit);
        warning->setTag(kWarningTag);
        warning->setAccessibilityIdentifier("activator_mesh_warning_" + std::to_string(row));
        view->addSubview(warning);
    }
    if (!model.renameHidden) {
        auto rename = UIButton::buttonWithType(UIButtonType::Custom);
        rename->setImage(UIImage::imageNamed(kRenameImage), UIControlStateNormal);
        rename->setAccessibilityLabel(jv_localized("rename"));
        rename->setAccessibilityIdentifier("activator_mesh_rename_" + std::to_string(row));
        rename->setTag(kRenameTag);
        std::weak_ptr<JVAActivatorMeshBleActiveView> weak = weakFromThis<JVAActivatorMeshBleActiveView>();
        rename->addTarget([weak, row](UIControl&) {
            if (auto self = weak.lock(); self && row < self->m_devList.size() && self->m_onRename)
                self->m_onRename(row);
        }, UIControlEventTouchUpInside);
        view->addSubview(rename);
    }
    return view;
}

void JVAActivatorMeshBleActiveView::loadData()
{
    for (auto& v : m_rowViews)
        v->removeFromSuperview();
    m_rowViews.clear();
    for (std::size_t row = 0; row < m_devList.size(); ++row) {
        m_rowViews.push_back(makeRow(row));
        addSubview(m_rowViews.back());
    }
    // Rows are tapped as soon as they show: place them now.
    setNeedsLayout();
    layoutIfNeeded();
}

void JVAActivatorMeshBleActiveView::loadDataAtIndex(std::size_t row)
{
    if (row >= m_rowViews.size() || row >= m_devList.size())
        return loadData();
    m_rowViews[row]->removeFromSuperview();
    m_rowViews[row] = makeRow(row);
    addSubview(m_rowViews[row]);
    setNeedsLayout();
    layoutIfNeeded();
}

void JVAActivatorMeshBleActiveView::layoutSubviews()
{
    UIView::layoutSubviews();
    double w = bounds().size.width;
    double h = bounds().size.height;
    m_topView->setFrame(CGRect::make(0, 0, w, kTopBand));
    m_iconImageView->setFrame(CGRect::make((w - 50) / 2, 60, 50, 50));
    m_scanView->setCenter(m_iconImageView->center());
    m_title->setFrame(CGRect::make(0, 130, w, 24));
    double y = kTopBand;
    for (auto& row : m_rowViews) {
        row->setFrame(CGRect::make(16, y, w - 32, kRowHeight));
        bool failed = row->viewWithTag(kDetailTag) != nullptr;
        for (auto& sub : row->subviews()) {
            if (sub->tag() == kNameTag)
                sub->setFrame(CGRect::make(16, failed ? 17 : 26, w - 32 - 120, 22));
            else if (sub->tag() == kDetailTag)
                sub->setFrame(CGRect::make(16, 40, w - 32 - 120, 17));
            else if (sub->tag() == kRenameTag)
                sub->setFrame(CGRect::make(w - 32 - 100, 0, 70, kRowHeight));
            else if (sub->tag() == kWarningTag)
                sub->setFrame(CGRect::make(w - 32 - 42, (kRowHeight - 18) / 2, 18, 18));
        }
        y += kRowHeight;
    }
    m_done->setFrame(CGRect::make(26, std::max(y + 20, h - 94), w - 52, 54));
    m_spinner->setFrame(CGRect::make(w / 2 - 20, h / 2 - 20, 40, 40));
}

#include "features/pairing/flow/JVAActivatorMeshBleActiveView.h"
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
    m_title = meshLabel(jv_localized("jv_mesh_ble_add_device"), 20, 0x4A4A4A, true);
    m_title->setTextAlignment(NSTextAlignment::Center);
    m_title->setAccessibilityIdentifier("activator_mesh_title");
    m_icon = std::make_shared<UIImageView>(UIImage::imageNamed("Activator.bundle/jv_adddevice_bluetooth"));
    addSubview(m_icon);
    addSubview(m_title);
    m_done = UIButton::buttonWithType(UIButtonType::Custom);
    m_done->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_done->titleLabel()->setFont(UIFont::boldSystemFontOfSize(20));
    m_done->setBackgroundColor(JV_HexColor(0x1E6FFF));
    m_done->layer()->setCornerRadius(27);
    m_done->setAccessibilityIdentifier("bluetooth_connection");
    m_done->setHidden(true);
    std::weak_ptr<JVAActivatorMeshBleActiveView> weak = weakFromThis<JVAActivatorMeshBleActiveView>();
    m_done->addTarget([weak](UIControl&) {
        auto self = weak.lock();
        if (!self || self->m_busy)
            return;
        self->m_busy = true;
        self->m_done->setEnabled(false);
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
    m_busy = false;
    m_done->setEnabled(true);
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
        auto warning = std::make_shared<UIImageView>(UIImage::imageNamed("Activator.bundle/jv_adddevice_failure"));
        warning->setContentMode(UIViewContentMode::ScaleAspectFit);
        warning->setTag(kWarningTag);
        view->addSubview(warning);
    }
    if (!model.renameHidden) {
        auto rename = UIButton::buttonWithType(UIButtonType::Custom);
        rename->setImage(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_adddevice_rename"), UIControlStateNormal);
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
    m_icon->setFrame(CGRect::make((w - 50) / 2, 30, 50, 50));
    m_title->setFrame(CGRect::make(24, 96, w - 48, 28));
    double y = 140;
    for (auto& row : m_rowViews) {
        row->setFrame(CGRect::make(16, y, w - 32, kRowHeight));
        bool failed = row->viewWithTag(kDetailTag) != nullptr;
        for (auto& sub : row->subviews()) {
            if (sub->tag() == kNameTag)
                sub->setFrame(CGRect::make(16, failed ? 17 : 26, w - 32 - 120, 22));
            else if (sub->tag() == kDetailTag)
                sub->setFrame(CGRect::make(16, 40, w - 32 - 120, 17));
            else if (sub->tag() == kRenameTag)
                sub->setFrame(CGRect::make(w - 32 - 110, 0, 100, kRowHeight));
            else if (sub->tag() == kWarningTag)
                sub->setFrame(CGRect::make(w - 32 - 42, 27, 18, 18));
        }
        y += kRowHeight;
    }
    m_done->setFrame(CGRect::make(26, std::max(y + 20, h - 94), w - 52, 54));
    m_spinner->setFrame(CGRect::make(w / 2 - 20, h / 2 - 20, 40, 40));
}

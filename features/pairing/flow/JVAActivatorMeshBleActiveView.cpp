/*
 * Shows a card with a pulsing icon and a title above a list of devices, with a busy button at the
 * bottom and a spinner over the middle. make() builds the subviews and then arms a one-shot timer
 * that swaps the title for the failure text unless timerStop() runs first. The table reads its
 * rows from m_devList, so a change there shows after loadData() or loadDataAtIndexPaths(). Button
 * taps leave through m_onDone and m_onRename. Text changes request a layout pass, because
 * layoutSubviews() derives the title's font from its width.
 */
#include "features/pairing/flow/JVAActivatorMeshBleActiveView.h"
#include <tuple>
#include <cmath>
#include "platform/uikit/animation/CAFrameTime.h"
#include "platform/uikit/animation/CABasicAnimation.h"
#include "platform/uikit/controls/UIImageView.h"
#include "modulekit/theme/JVTheme.h"
#include "features/pairing/flow/JVActivityIndicatorButton.h"
#include "features/pairing/flow/JVNewAddDeviceView.h"
#include "features/pairing/flow/JVPairingStepWidgets.h"

#include <algorithm>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVAActivatorMeshBleActiveView);
JV_REGISTER_STEP_VIEW(JVAActivatorMeshBleActiveView);

namespace {

// The full title size, and the base from which layoutSubviews() scales long titles down.
constexpr double kTitleFont = 20;

} // namespace

// build() runs after make_shared rather than in a constructor, because its weakFromThis() calls
// need a shared_ptr that already owns the view.
std::shared_ptr<JVAActivatorMeshBleActiveView> JVAActivatorMeshBleActiveView::make()
{
    auto view = std::make_shared<JVAActivatorMeshBleActiveView>();
    view->build();
    std::weak_ptr<JVAActivatorMeshBleActiveView> weak = view;
    // The callback holds the view weakly, so a pending timer doesn't keep a dismissed view alive.
    view->m_timer = NSTimer::scheduledTimer(kTimeout, false, [weak] {
        if (auto self = weak.lock())
            self->scanTimeout();
    });
    return view;
}

// A scheduled timer is also held by its run loop, so dropping m_timer alone would leave it
// pending.
JVAActivatorMeshBleActiveView::~JVAActivatorMeshBleActiveView()
{
    if (m_timer)
        m_timer->invalidate();
}

void JVAActivatorMeshBleActiveView::build()
{
    setBackgroundColor(UIColor::clearColor());
    m_contentView = jv_pairingStepCard();
    m_contentView->setAccessibilityIdentifier("activator_mesh_card");
    addSubview(m_contentView);
    // The top band: the Bluetooth icon over its pulse, the title under them.
    m_topView = std::make_shared<UIView>();
    m_scanView = std::make_shared<UIView>(CGRect::make(0, 0, 50, 50));
    m_scanView->setBackgroundColor(UIColor::whiteColor());
    auto rings = CALayer::layer();
    rings->setFrame(CGRect::make(0, 0, 50, 50));
    m_scanView->layer()->addSublayer(rings);
    // One reading for all three: a clock read per ring put them apart by
    // however long building the rings took.
    const double pulseStart = CACurrentMediaTime();
    for (int i = 0; i < kPulseRings; ++i) {
        // Three rings, a second apart, grow to 4.2 times the icon and fade.
        auto ring = CALayer::layer();
        ring->setFrame(CGRect::make(0, 0, 50, 50));
        ring->setBorderColor(JV_HexColor(0x5A97FF));
        ring->setBorderWidth(0.5);
        // Half of the 50-point side, which makes the ring a circle. At scale 4.2 it reaches 210
        // points across.
        ring->setCornerRadius(25);
        for (auto [keyPath, from, to] : { std::tuple { "transform.scale", 1.0, 4.2 }, std::tuple { "opacity", 0.4, 0.0 } }) {
            auto part = CABasicAnimation::animationWithKeyPath(keyPath);
            part->setFromValue(from);
            part->setToValue(to);
            // The start is staggered by the ring's index: ring 0 starts at once, ring 1 a second
            // later, ring 2 two seconds later.
            part->setBeginTime(pulseStart + i);
            part->setDuration(kPulseSeconds);
            part->setRepeatCount(HUGE_VALF);
            // While a ring waits for its start it already shows the from values, scale 1 and
            // opacity 0.4. Without this the later rings would sit at the layer's full opacity and
            // then jump.
            part->setFillMode(CAAnimation::FillMode::Backwards);
            // The key path is part of the key because a second animation under the same key would
            // replace the first, leaving the ring fading without growing.
            ring->addAnimation(part, std::string(kPulseKey) + "." + keyPath);
        }
        rings->addSublayer(ring);
        m_rings.push_back(ring);
    }
    m_iconImageView = std::make_shared<UIImageView>(UIImage::imageNamed(kBluetoothImage));
    m_iconImageView->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_iconImageView->setAccessibilityIdentifier("activator_mesh_icon");
    m_title = std::make_shared<UILabel>();
    m_title->setText(jv_localized("jv_mesh_ble_add_device"));
    m_title->setFont(UIFont::systemFontOfSize(kTitleFont));
    m_title->setTextColor(JV_HexColor(0x4A4A4A));
    m_title->setTextAlignment(NSTextAlignment::Center);
    m_title->setAccessibilityIdentifier("activator_mesh_title");
    // Added before the icon so that the rings draw behind it.
    m_topView->addSubview(m_scanView);
    m_topView->addSubview(m_iconImageView);
    m_topView->addSubview(m_title);
    m_contentView->addSubview(m_topView);
    m_tableView = std::make_shared<UITableView>(CGRect::make(0, 0, 0, 0), UITableViewStyle::Plain);
    m_tableView->setBackgroundColor(JV_HexColor(0xF9F9F9));
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableView->setRowHeight(JVAMeshBleActiveCell::kRowHeight);
    m_tableView->registerClass<JVAMeshBleActiveCell>(JVActivatorBaseCell::identifier<JVAMeshBleActiveCell>());
    m_tableView->setAccessibilityIdentifier("activator_mesh_list");
    // The view owns the table, so the table gets weak references back to avoid an ownership cycle.
    m_tableView->setDataSource(weakFromThis<JVAActivatorMeshBleActiveView>());
    m_tableView->setDelegate(weakFromThis<JVAActivatorMeshBleActiveView>());
    m_contentView->addSubview(m_tableView);
    // The brand's busy button: it spins from the tap until the flow is done.
    m_done = JVActivityIndicatorButton::make("", "bluetooth_connection", 27);
    auto theme = JVTheme::theme();
    // Falls back to a fixed colour both when there is no theme and when the theme lacks this
    // colour.
    UIColorPtr background = theme && theme->primary_button_bg_color() ? theme->primary_button_bg_color() : JV_HexColor(0x1E6FFF);
    UIColorPtr title = theme && theme->primary_button_font_color() ? theme->primary_button_font_color() : UIColor::whiteColor();
    m_done->setBackgroundColor(background);
    m_done->setTitleColor(title, UIControlStateNormal);
    m_done->titleLabel()->setFont(UIFont::boldSystemFontOfSize(20));
    // Stays hidden until setTitle_btnText_btnHidden() supplies a text and shows it.
    m_done->setHidden(true);
    std::weak_ptr<JVAActivatorMeshBleActiveView> weak = weakFromThis<JVAActivatorMeshBleActiveView>();
    // The view owns the button and the button owns this closure, so a strong capture would be a
    // cycle. Taps are ignored while the button is spinning, so m_onDone runs once until
    // endActivityIndicating() is called.
    m_done->addTarget([weak](UIControl&) {
        auto self = weak.lock();
        if (!self || self->m_done->isIndicating())
            return;
        // Spinning starts before the callback, so a callback that finishes immediately can still
        // end it.
        self->m_done->startActivityIndicating();
        if (self->m_onDone)
            self->m_onDone();
    }, UIControlEventTouchUpInside);
    m_contentView->addSubview(m_done);
    m_spinner = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Large);
    m_contentView->addSubview(m_spinner);
}

void JVAActivatorMeshBleActiveView::setTitle_btnText_btnHidden(const std::string& title, const std::string& buttonText,
    bool hidden)
{
    m_title->setText(title);
    m_done->setHidden(hidden);
    m_done->setTitle(buttonText, UIControlStateNormal);
    // The title's font follows its length.
    setNeedsLayout();
}

// Changes the title but leaves the list and the button as they are, so devices already listed stay
// usable.
void JVAActivatorMeshBleActiveView::scanTimeout()
{
    m_title->setText(jv_localized("jv_mesh_ble_add_failure"));
    setNeedsLayout();
    timerStop();
}

// Resetting the pointer makes a repeated call do nothing. Nothing here arms the timer again
// afterwards.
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
        m_contentView->bringSubviewToFront(m_spinner.get());
        m_spinner->startAnimating();
    } else {
        m_spinner->stopAnimating();
    }
}

long JVAActivatorMeshBleActiveView::tableView_numberOfRowsInSection(UITableView& tableView, long section)
{
    (void)tableView, (void)section;
    return long(m_devList.size());
}

std::shared_ptr<UITableViewCell> JVAActivatorMeshBleActiveView::tableView_cellForRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& indexPath)
{
    auto cell = JVActivatorBaseCell::cellWithTableView<JVAMeshBleActiveCell>(tableView, indexPath);
    std::size_t row = std::size_t(indexPath.row());
    // A row beyond m_devList gets the cell without a model or rename action instead of reading out
    // of range.
    if (row >= m_devList.size())
        return cell;
    std::string suffix = std::to_string(row);
    cell->titleLabel()->setAccessibilityIdentifier("activator_mesh_row_" + suffix);
    cell->renameButton()->setAccessibilityIdentifier("activator_mesh_rename_" + suffix);
    cell->warningView()->setAccessibilityIdentifier("activator_mesh_warning_" + suffix);
    // One action per button, whichever row the reused cell showed before.
    auto button = cell->renameButton();
    button->removeAllTargets();
    // Tags are the row plus one, which keeps 0 out of the valid range: row 0 gets tag 1, and
    // renameButtonAction() turns it back into index 0.
    button->setTag(int(row) + 1);
    std::weak_ptr<JVAActivatorMeshBleActiveView> weak = weakFromThis<JVAActivatorMeshBleActiveView>();
    button->addTarget([weak](UIControl& sender) {
        if (auto self = weak.lock())
            self->renameButtonAction(static_cast<UIButton&>(sender));
    }, UIControlEventTouchUpInside);
    cell->setDeviceModel(m_devList[row]);
    return cell;
}

std::optional<double> JVAActivatorMeshBleActiveView::tableView_heightForRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& indexPath)
{
    (void)tableView, (void)indexPath;
    return JVAMeshBleActiveCell::kRowHeight;
}

void JVAActivatorMeshBleActiveView::renameButtonAction(UIButton& button)
{
    int tag = button.tag();
    // The range is checked again at tap time because the list may have changed since the cell was
    // filled. With three devices, tag 3 reports index 2 and tag 4 is ignored.
    if (tag < 1 || std::size_t(tag) > m_devList.size() || !m_onRename)
        return;
    m_onRename(std::size_t(tag - 1));
}

void JVAActivatorMeshBleActiveView::loadData()
{
    m_tableView->reloadData();
    // Rows are tapped as soon as they show: place them now.
    setNeedsLayout();
    // The view is laid out first to give the table its frame; the table's own pass then creates
    // the rows that fit in it.
    layoutIfNeeded();
    m_tableView->layoutIfNeeded();
}

// Refreshes rows in place without inserting or deleting, so m_devList must have the same count as
// at the last full reload. Use loadData() when the count changes.
void JVAActivatorMeshBleActiveView::loadDataAtIndexPaths(const std::vector<NSIndexPath>& indexPaths)
{
    m_tableView->reloadRowsAtIndexPaths_withRowAnimation(indexPaths, UITableViewRowAnimation::Automatic);
    m_tableView->layoutIfNeeded();
}

void JVAActivatorMeshBleActiveView::layoutSubviews()
{
    UIView::layoutSubviews();
    double w = bounds().size.width;
    m_contentView->setFrame(jv_pairingStepCardFrame(w));
    // Read after the card's frame is set, since everything below is placed from these sizes.
    double cardW = m_contentView->bounds().size.width;
    double cardH = m_contentView->bounds().size.height;
    m_topView->setFrame(CGRect::make(0, 0, cardW, kTopBand));
    m_iconImageView->setFrame(CGRect::make((cardW - 50) / 2, 60, 50, 50));
    // Moves the centre alone; the view keeps the 50 by 50 size from build(), so the rings grow
    // around the icon's middle.
    m_scanView->setCenter(m_iconImageView->center());
    // The title's font shrinks until the line fits the band.
    m_title->setFont(UIFont::systemFontOfSize(kTitleFont));
    // Measured at the full size with practically unlimited width, so a shorter title regains its
    // size. A title 400 wide on a card 300 wide gets floor(20 * 300 / 400) = 15 points; the size
    // never drops below 8.
    double natural = m_title->sizeThatFits(CGSizeMake(1e6, 24)).width;
    if (natural > cardW && natural > 0)
        m_title->setFont(UIFont::systemFontOfSize(std::max(8.0, std::floor(kTitleFont * cardW / natural))));
    m_title->setFrame(CGRect::make(0, 130, cardW, 24));
    // The button is 54 high and ends 40 above the card's bottom: on a card 500 high it starts at
    // 406. Widths are clamped at zero for a card that is still too narrow.
    m_done->setFrame(CGRect::make(26, cardH - 40 - 54, std::max(0.0, cardW - 52), 54));
    // Leaves a 40-point gap above the button, so the list ends at 366 on that card. The space is
    // kept even while the button is hidden.
    double listBottom = m_done->frame().minY() - 40;
    m_tableView->setFrame(CGRect::make(15, kTopBand, std::max(0.0, cardW - 30), std::max(0.0, listBottom - kTopBand)));
    m_spinner->setFrame(CGRect::make(cardW / 2 - 20, cardH / 2 - 20, 40, 40));
}

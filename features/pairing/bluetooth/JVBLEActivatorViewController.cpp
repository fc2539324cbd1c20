/*
 * Lists Bluetooth devices that can be added and pairs the one the user taps. Advertisements arrive
 * by notification and go to a serial queue, which looks up new devices, keeps the records and
 * posts a copied list to the main queue for the table. A tap activates one device at a time;
 * success removes its row and offers its panel, while failure offers the way back to the root
 * page. m_config, m_order and m_paired are worked on in the serial queue, m_list and m_pairing on
 * the main queue, and only copies cross between them. The rings and the tips are views laid over
 * the page.
 */
#include "features/pairing/bluetooth/JVBLEActivatorViewController.h"

#include <cmath>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/pairing/result/JVAAddDeviceResultVC.h"
#include "features/panel/JVPanelProtocol.h"
#include "foundation/localization/NSLocaleJVLanguage.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/animation/CAAnimationGroup.h"
#include "platform/uikit/animation/CABasicAnimation.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/ble/kit/JVBLENotifications.h"
#include "sdk/ble/kit/JarvoSmartBLEManager.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVBLEScanView);
JV_REGISTER_CLASS(JVBLETipsView);
JV_REGISTER_CLASS(JVBLEActivatorViewController);
JV_REGISTER_CLASS(JVBLEActivatorCell);

namespace {

// Arrives as the errorCode of a device handed to the success handler of activeBLE, not through its
// error handler, so activeDevice has to look for it there.
constexpr const char* kAlreadyBound = "DEVICE_ALREADY_BIND";
// Text key for the row name when the lookup gives no name.
constexpr const char* kUnnamedKey = "jv_new_device";

// Rebuilds the typed model that getConfig and activeBLE draw on from one record of the
// notification's list. Nothing is checked here; updateDevice drops records whose uuid is empty.
JVBLEAdvModel advOf(const Value& record)
{
    JVBLEAdvModel adv;
    adv.uuid = record["uuid"].stringValue();
    adv.productId = record["productId"].stringValue();
    adv.mac = record["mac"].stringValue();
    adv.isActive = record["isActive"].boolValue();
    adv.bleType = int(record["bleType"].intValue());
    adv.bleProtocolV = int(record["bleProtocolV"].intValue());
    adv.isSupport5G = record["isSupport5G"].boolValue();
    adv.rssi = int(record["rssi"].intValue());
    return adv;
}

UIColorPtr listPrimaryColour() { return JVTheme::themedColor(&JVTheme::list_primary_color, 0x22242C); }

// Fills in the first "%@" only: "%@ was added" with "Lamp" gives "Lamp was added". A text without
// the mark is returned as it is.
std::string formatted(const std::string& format, const std::string& value)
{
    std::string out = format;
    if (auto at = out.find("%@"); at != std::string::npos)
        out.replace(at, 2, value);
    return out;
}

} // namespace

JVBLEActivatorCell::JVBLEActivatorCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
    setBackgroundColor(UIColor::whiteColor());
    contentView()->setBackgroundColor(UIColor::whiteColor());
    auto name = textLabel();
    name->setFont(UIFont::systemFontOfSize(16));
    name->setTextColor(listPrimaryColour());
    m_addLabel = std::make_shared<UILabel>();
    m_addLabel->setText(jv_localized("jv_ec_find_add_device"));
    m_addLabel->setTextAlignment(NSTextAlignment::Right);
    m_addLabel->setFont(UIFont::systemFontOfSize(16));
    m_addLabel->setTextColor(JV_HexColor(0x178BFE));
    // Labels ignore touches by default, so without this the recogniser below would not fire.
    m_addLabel->setUserInteractionEnabled(true);
    // The label and its recogniser live no longer than this cell.
    m_addLabel->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) {
        if (auto delegate = m_delegate.lock())
            delegate->activeDevice(m_indexPath);
    }));
    contentView()->addSubview(m_addLabel);
}

// The stored index path is what a tap on the add label reports to the delegate. Cells are reused,
// so it has to be set again each time a cell is given a row, or the tap would name the row it
// showed before.
void JVBLEActivatorCell::setItem_name(const NSIndexPath& indexPath, const std::string& name)
{
    m_indexPath = indexPath;
    textLabel()->setText(name);
    setNeedsLayout();
}

void JVBLEActivatorCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    double width = bounds().size.width;
    // The name's width is held at 0 or more, since a cell narrower than 58 points would otherwise
    // get a negative one. The add label keeps 20 points free at the right edge: in a cell 375 wide
    // it runs from 315 to 355.
    textLabel()->setFrame(CGRect::make(15, 0, std::max(0.0, width - 58), JVBLEActivatorViewController::kRowHeight));
    m_addLabel->setFrame(CGRect::make(width - 60, 0, 40, JVBLEActivatorViewController::kRowHeight));
}

// Builds each ring as a border-only layer with an endless pulse that grows and fades together. The
// animations are added once here; the layers get their size later, in layoutSubviews.
JVBLEScanView::JVBLEScanView()
{
    setBackgroundColor(UIColor::clearColor());
    setUserInteractionEnabled(false);
    m_container = CALayer::layer();
    layer()->addSublayer(m_container);
    // One reading for all three rings, so they stay a second apart.
    const double start = CACurrentMediaTime();
    for (int i = 0; i < kRings; ++i) {
        auto ring = CALayer::layer();
        ring->setBorderColor(JV_HexColor(0x5A97FF));
        ring->setBorderWidth(0.5);
        // The scale works on the ring's laid-out size: on the page's 72-point picture a ring grows
        // to 72 * 4.2 = 302.4 points across before it starts over.
        auto grow = CABasicAnimation::animationWithKeyPath("transform.scale");
        grow->setFromValue(1.0);
        grow->setToValue(4.2);
        grow->setDuration(kPulseSeconds);
        auto fade = CABasicAnimation::animationWithKeyPath("opacity");
        fade->setFromValue(0.4);
        fade->setToValue(0.0);
        fade->setDuration(kPulseSeconds);
        auto pulse = CAAnimationGroup::animation();
        pulse->setAnimations({ grow, fade });
        // Ring i begins i seconds after the shared start, so the first runs at once and the next
        // ones follow at 1 and 2 seconds.
        pulse->setBeginTime(start + i);
        pulse->setDuration(kPulseSeconds);
        pulse->setRepeatCount(HUGE_VALF);
        // Until its begin time a ring takes the animation's first values, scale 1 and opacity 0.4.
        // Without this fill mode a waiting ring would be drawn at full opacity and then jump.
        pulse->setFillMode(CAAnimation::FillMode::Backwards);
        ring->addAnimation(pulse, kPulseKey);
        m_container->addSublayer(ring);
        m_rings.push_back(ring);
    }
}

void JVBLEScanView::layoutSubviews()
{
    UIView::layoutSubviews();
    auto b = bounds();
    m_container->setFrame(b);
    for (const auto& ring : m_rings) {
        ring->setFrame(CGRect::make(0, 0, b.size.width, b.size.height));
        // Half the height turns the square frame the page gives this view into a circle: 72 points
        // high gives a radius of 36.
        ring->setCornerRadius(b.size.height / 2);
    }
}

// Picks between two pictures only: "_cn" when the app's language is Chinese, "_en" for every other
// language.
std::string JVBLETipsView::cardPicture()
{
    return std::string("Activator.bundle/jv_device_bletip") + (JV_IsChineseLanguage() ? "_cn" : "_en");
}

// A factory and not a constructor, because the tap handlers need a weak reference to the view,
// which exists only once a shared pointer owns it. The view starts hidden and fully transparent,
// the state show() animates away from.
std::shared_ptr<JVBLETipsView> JVBLETipsView::make()
{
    auto tips = std::make_shared<JVBLETipsView>();
    tips->setBackgroundColor(JV_HexAlphaColor(0x000000, 0.6));
    tips->setAlpha(0);
    tips->setHidden(true);
    tips->setAccessibilityIdentifier("ble_activator_tips");
    // The tips picture in the app's language carries its own lettering; a
    // screen reader reads the same advice.
    tips->m_card = std::make_shared<UIImageView>(UIImage::imageNamed(cardPicture()));
    // With touches off, a tap on the picture lands on the dimmed control behind it and closes the
    // tips just like a tap beside the card.
    tips->m_card->setUserInteractionEnabled(false);
    tips->m_card->setAccessibilityIdentifier("ble_activator_tips_card");
    tips->m_card->setAccessibilityLabel(jv_localized("bluetooth_off_tip"));
    tips->m_button = UIButton::buttonWithType(UIButtonType::Custom);
    tips->m_button->setTitle(jv_localized("cancel_tip"), UIControlStateNormal);
    tips->m_button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    tips->m_button->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    tips->m_button->setBackgroundColor(JV_HexColor(0xF5A623));
    tips->m_button->layer()->setCornerRadius(5);
    tips->m_button->setAccessibilityIdentifier("ble_activator_tips_close");
    // The view owns its button and both handlers, so a strong reference in them would form a cycle
    // and keep the view alive for good.
    std::weak_ptr<JVBLETipsView> weak = tips;
    tips->m_button->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->hide();
    }, UIControlEventTouchUpInside);
    tips->addSubview(tips->m_card);
    tips->addSubview(tips->m_button);
    tips->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->hide();
    }, UIControlEventTouchUpInside);
    return tips;
}

void JVBLETipsView::layoutSubviews()
{
    UIControl::layoutSubviews();
    auto b = bounds();
    // The card takes the picture's own size, or 280 by 340 when the picture can't be loaded, so
    // the button still has a place. In a 375 by 667 view that fallback puts the card at (47.5,
    // 163.5) and the button at y 450.5, 18 points above the card's lower edge.
    auto image = std::static_pointer_cast<UIImageView>(m_card)->image();
    CGSize size = image ? image->size() : CGSize { 280, 340 };
    double width = size.width, height = size.height;
    auto card = CGRect::make((b.size.width - width) / 2, (b.size.height - height) / 2, width, height);
    m_card->setFrame(card);
    m_button->setFrame(CGRect::make(card.origin.x + 20, card.origin.y + height - 35 - 18, width - 40, 35));
}

void JVBLETipsView::show()
{
    m_showing = true;
    // Unhidden before the fade, since a hidden view would show nothing of it. Bringing it to the
    // front puts it over whatever was added to the page after it.
    setHidden(false);
    if (auto parent = superview())
        parent->bringSubviewToFront(this);
    UIView::animateWithDuration_animations(0.2, [weak = weakFromThis<JVBLETipsView>()] {
        if (auto self = weak.lock())
            self->setAlpha(1);
    });
}

void JVBLETipsView::hide()
{
    // The flag settles a race with show(): if the tips are shown again during the 0.2-second fade,
    // the completion below finds m_showing true and leaves the view visible. Without it the late
    // completion would hide tips that were just reopened.
    m_showing = false;
    UIView::animateWithDuration_animations_completion(0.2,
        [weak = weakFromThis<JVBLETipsView>()] {
            if (auto self = weak.lock())
                self->setAlpha(0);
        },
        [weak = weakFromThis<JVBLETipsView>()](bool) {
            if (auto self = weak.lock(); self && !self->m_showing)
                self->setHidden(true);
        });
}

JVBLEActivatorViewController::JVBLEActivatorViewController()
    : m_internQueue(DispatchQueue::serial("com.kalvor.pairing.ble-page"))
{
}

// The notification handlers hold only weak references, so they don't keep the page alive and it
// can end while still registered; its entries are taken out here.
JVBLEActivatorViewController::~JVBLEActivatorViewController()
{
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

std::shared_ptr<JVAddDeviceService> JVBLEActivatorViewController::addService()
{
    // Made on first use and then kept, so the page's lookups go through one service object.
    if (!m_addService)
        m_addService = std::make_shared<JVAddDeviceService>();
    return m_addService;
}

void JVBLEActivatorViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    // The brand's page colour runs up behind a see-through bar.
    view()->setBackgroundColor(JVTheme::themedColor(&JVTheme::app_bg_color, 0xF4F5F7));
    setJv_topBarBackgroundAlpha(*this, 0);
    setJv_topBarSeparatorAlpha(*this, 0);
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("bluetooth_activator_title")));
    m_tableView = std::make_shared<UITableView>(CGRect::zero(), UITableViewStyle::Grouped);
    m_tableView->setAccessibilityIdentifier("ble_activator_list");
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::SingleLine);
    m_tableView->setBackgroundColor(JVTheme::themedColor(&JVTheme::app_bg_color, 0xF4F5F7));
    // Zero turns height estimates off, so the table takes its layout from the fixed heights the
    // delegate methods below return.
    m_tableView->setEstimatedRowHeight(0);
    m_tableView->registerClass<JVBLEActivatorCell>(JVBLEActivatorCell::kIdentifier);
    std::weak_ptr<JVBLEActivatorViewController> self = weakFromThis<JVBLEActivatorViewController>();
    m_tableView->setDataSource(self);
    m_tableView->setDelegate(self);
    view()->addSubview(m_tableView);
    m_scanPicture = std::make_shared<UIImageView>(UIImage::imageNamed("Activator.bundle/jv_adddevice_ble_scan"));
    m_scanView = std::make_shared<JVBLEScanView>();
    m_scanLabel = std::make_shared<UILabel>();
    m_scanLabel->setText(jv_localized("bluetooth_scanningdevice"));
    m_scanLabel->setFont(UIFont::systemFontOfSize(16));
    m_scanLabel->setTextColor(JV_HexColor(0x178BFE));
    m_scanLabel->setTextAlignment(NSTextAlignment::Center);
    m_scanLabel->setBackgroundColor(JV_HexAlphaColor(0xF4F6FA, 0.88));
    m_scanLabel->layer()->setCornerRadius(14);
    m_scanLabel->setClipsToBounds(true);
    // The order of adding is the order of stacking: the rings lie under the picture they spread
    // from, and the tips come last so that they cover the whole page.
    view()->addSubview(m_scanView);
    view()->addSubview(m_scanPicture);
    view()->addSubview(m_scanLabel);
    m_bleTipsView = JVBLETipsView::make();
    view()->addSubview(m_bleTipsView);
    reloadRows();

    std::weak_ptr<JVBLEActivatorViewController> weak = weakFromThis<JVBLEActivatorViewController>();
    // Both observers have to be in place before startListening below, which posts the current list
    // right away; registered later, the page would miss the devices already known.
    auto& center = NSNotificationCenter::defaultCenter();
    center.addObserver(sharedFromThis<JVBLEActivatorViewController>(), kNotificationBLEUnActiveDeviceUpdate,
        [weak](const NSNotification& n) {
            if (auto self = weak.lock())
                self->updateDevice(JVNotificationPayload::valueOf(n));
        });
    // This handler touches views, so it asks for the main queue. The one above names no queue, as
    // updateDevice passes its work on to the serial queue.
    center.addObserver(sharedFromThis<JVBLEActivatorViewController>(), kNotificationBLEPoweredOff,
        [weak](const NSNotification&) {
            if (auto self = weak.lock())
                self->blePowerdOff();
        },
        nullptr, DispatchQueue::main());
    // The manager posts its current list first, then scans (its own time-out ends it).
    JarvoSmartBLEManager::sharedInstance()->startListening(true);
}

void JVBLEActivatorViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    auto b = view()->bounds();
    double top = JV_NaviBarHeight();
    // The lowest 200 points stay free for the scan picture and its label, and a very low view
    // gives the list a height of 0, not a negative one. In a view 667 high the list ends at 467,
    // the picture runs from 511 to 583 and the label from 603 to 631.
    m_tableView->setFrame(CGRect::make(0, top, b.size.width, std::max(0.0, b.size.height - top - 200)));
    double pictureTop = b.size.height - 84 - 72;
    auto picture = CGRect::make((b.size.width - 72) / 2, pictureTop, 72, 72);
    m_scanPicture->setFrame(picture);
    m_scanView->setFrame(picture);
    auto labelSize = m_scanLabel->sizeThatFits(CGSizeMake(b.size.width, 28));
    // The 20 extra points leave room at the rounded ends of the label, and the page's width caps
    // it when a translation is long.
    double labelWidth = std::min(b.size.width, labelSize.width + 20);
    m_scanLabel->setFrame(CGRect::make((b.size.width - labelWidth) / 2, pictureTop + 72 + 20, labelWidth, 28));
    m_bleTipsView->setFrame(b);
}

// Merges a list of advertisements into the records and publishes the result. Lookups run one after
// another on the serial queue and the copy is posted once at the end, so new devices from one
// notification appear in the table together.
void JVBLEActivatorViewController::updateDevice(const Value& advertisements)
{
    std::weak_ptr<JVBLEActivatorViewController> weak = weakFromThis<JVBLEActivatorViewController>();
    auto service = addService();
    m_internQueue->async([weak, advertisements, service] {
        auto self = weak.lock();
        if (!self || advertisements.count() == 0)
            return;
        for (const Value& record : advertisements.arrayValue()) {
            JVBLEAdvModel adv = advOf(record);
            // Skips records without a uuid, devices already listed, whose lookup is not repeated,
            // and devices paired from this page, which may still turn up in a later list.
            if (adv.uuid.empty() || self->m_config.contains(adv.uuid) || self->m_paired.contains(adv.uuid))
                continue;
            // Waits here, never on the main queue, and never past the service's limit.
            auto info = service->getConfig(adv.uuid, adv.productId, adv.mac);
            // A lookup without a result still gives a row, under the general name, so the device
            // can be activated. As it is then recorded, later advertisements don't ask for it
            // again.
            JVDeviceConfigInfo config = info.value_or(JVDeviceConfigInfo {});
            if (config.name.empty())
                config.name = jv_localized(kUnnamedKey);
            // m_config and m_order change together: each uuid in the order must have an entry,
            // because the list below is built with at(), which throws on a missing key. m_order
            // keeps the rows in the order the devices were found.
            self->m_config[adv.uuid] = Entry { config, adv, adv.isActive };
            self->m_order.push_back(adv.uuid);
        }
        std::vector<Entry> list;
        for (const auto& uuid : self->m_order)
            list.push_back(self->m_config.at(uuid));
        // The main queue gets its own copy, so the table never reads records while the serial
        // queue changes them. m_list is replaced and the table reloaded in one step, which keeps
        // the row count and the rows in agreement.
        DispatchQueue::main()->async([weak, list] {
            if (auto page = weak.lock()) {
                page->m_list = list;
                page->reloadRows();
            }
        });
    });
}

// Runs on the same serial queue as updateDevice, so a merge in progress finishes first and the
// copy posted from here is the later one. The row leaves the table a moment after the call, not
// during it.
void JVBLEActivatorViewController::removeEntry(const std::string& uuid)
{
    std::weak_ptr<JVBLEActivatorViewController> weak = weakFromThis<JVBLEActivatorViewController>();
    m_internQueue->async([weak, uuid] {
        auto self = weak.lock();
        if (!self)
            return;
        self->m_config.erase(uuid);
        std::erase(self->m_order, uuid);
        // Remembers the device for as long as the page lives; without this the next advertisement
        // list that still holds it would bring the row back.
        self->m_paired.insert(uuid);
        std::vector<Entry> list;
        for (const auto& key : self->m_order)
            list.push_back(self->m_config.at(key));
        DispatchQueue::main()->async([weak, list] {
            if (auto page = weak.lock()) {
                page->m_list = list;
                page->reloadRows();
            }
        });
    });
}

void JVBLEActivatorViewController::reloadRows()
{
    if (m_tableView)
        m_tableView->reloadData();
}

long JVBLEActivatorViewController::tableView_numberOfRowsInSection(UITableView&, long) { return long(m_list.size()); }

std::shared_ptr<UITableViewCell> JVBLEActivatorViewController::tableView_cellForRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<JVBLEActivatorCell>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath(JVBLEActivatorCell::kIdentifier, indexPath));
    // A row outside the current list gets the cell back unfilled, which avoids reading past the
    // end of m_list.
    if (!cell || std::size_t(indexPath.row()) >= m_list.size())
        return cell;
    const auto& entry = m_list[std::size_t(indexPath.row())];
    cell->setItem_name(indexPath, entry.config.name);
    cell->setDelegate(weakFromThis<JVBLEActivatorViewController>());
    cell->setAccessibilityIdentifier("ble_activator_row_" + entry.advModel.uuid);
    cell->addLabel()->setAccessibilityIdentifier("ble_activator_add_" + entry.advModel.uuid);
    return cell;
}

std::optional<double> JVBLEActivatorViewController::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return kRowHeight;
}

std::optional<double> JVBLEActivatorViewController::tableView_heightForHeaderInSection(UITableView&, long) { return kHeaderHeight; }

std::shared_ptr<UIView> JVBLEActivatorViewController::tableView_viewForHeaderInSection(UITableView& tableView, long)
{
    auto header = std::make_shared<UIView>(CGRect::make(0, 0, tableView.bounds().size.width, kHeaderHeight));
    header->setBackgroundColor(UIColor::clearColor());
    auto title = std::make_shared<UILabel>(CGRect::make(15, 4, tableView.bounds().size.width - 30, 56));
    title->setFont(UIFont::systemFontOfSize(12));
    title->setTextColor(listPrimaryColour());
    // The heading appears only with at least one device below it. It is built anew on each reload,
    // so it follows the list as it fills and empties.
    title->setText(m_list.empty() ? "" : jv_localized("bluetooth_beadded"));
    header->addSubview(title);
    return header;
}

void JVBLEActivatorViewController::tableView_didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    // A tap anywhere on the row does the same as a tap on its add label; m_pairing keeps a second
    // tap from starting another activation.
    activeDevice(indexPath);
}

void JVBLEActivatorViewController::blePowerdOff()
{
    if (m_bleTipsView)
        m_bleTipsView->show();
}

void JVBLEActivatorViewController::activeDevice(const NSIndexPath& indexPath)
{
    auto row = std::size_t(std::max(0L, long(indexPath.row())));
    // One activation at a time: the kit runs one, and a second tap would
    // end in a second outcome alert for the same device.
    if (m_pairing || row >= m_list.size())
        return;
    m_pairing = true;
    Entry entry = m_list[row];
    JXProgressUtils::showMessag(jv_localized("config_wifi"), view());
    std::int64_t homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
    std::weak_ptr<JVBLEActivatorViewController> weak = weakFromThis<JVBLEActivatorViewController>();
    // The handler keeps the uuid, not the row number, because new devices or a removal can replace
    // m_list while the activation runs.
    JarvoSmartBLEManager::sharedInstance()->activeBLE(entry.advModel, homeId,
        [weak, uuid = entry.advModel.uuid](const std::shared_ptr<JarvoSmartDeviceModel>& device) {
            auto self = weak.lock();
            if (!self)
                return;
            // Cleared before any of the branches below, so that each outcome lets the user start
            // another activation; left set, it would make activeDevice ignore every later tap.
            self->m_pairing = false;
            JXProgressUtils::hideHUDForView(self->view(), false);
            // A success without a device has nothing to name or open, so it ends in the failure
            // alert, without a reason to add.
            if (!device)
                return self->activeFailure(std::nullopt);
            if (device->originJson()["errorCode"].stringValue() == kAlreadyBound) {
                // Listed among the failures there; the row stays here.
                auto result = std::make_shared<JVAAddDeviceResultVC>();
                result->addDevice(*device);
                if (auto nav = self->navigationController())
                    nav->pushViewController(result, true);
                return;
            }
            // Taken from the list first, so that a user who stays on the page after the alert no
            // longer finds the paired device there.
            self->removeEntry(uuid);
            self->activeSuccess(*device);
        },
        [weak](const NSError& error) {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_pairing = false;
            JXProgressUtils::hideHUDForView(self->view(), false);
            self->activeFailure(error);
        });
}

// Offers two ways on: index 1 goes back to the root page and opens the device's panel, and any
// other answer leaves the user here to add more devices.
void JVBLEActivatorViewController::activeSuccess(const JarvoSmartDeviceModel& device)
{
    JXProgressUtils::hideHUDForView(nullptr, false);
    std::string devId = device.devId();
    std::weak_ptr<JVBLEActivatorViewController> weak = weakFromThis<JVBLEActivatorViewController>();
    JVAlertView::alertWithTitle_message_cancelTitle_otherTitles_clickAction(jv_localized("bluetooth_on_ok"),
        formatted(jv_localized("bluetooth_on_ok_ex"), device.name()), jv_localized("bluetooth_on_add"),
        { jv_localized("bluetooth_on_viewdevices") }, [weak, devId](const JVAlertView::Ptr&, long index) {
            if (index != 1)
                return;
            auto self = weak.lock();
            // The navigation controller is fetched before the pop, which takes this page off the
            // stack. The pop is not animated, so the panel can open over the root page straight
            // away.
            auto nav = self ? self->navigationController() : nullptr;
            if (nav)
                nav->popToRootViewControllerAnimated(false);
            // Looked up by id at the time of the tap, since the alert may have been open for a
            // while. Without a record or a panel service the user simply stays on the root page.
            auto record = JarvoSmartDevice::deviceWithDeviceId(devId);
            auto panels = JVModule::serviceOfProtocol<JVPanelProtocol>();
            if (record && panels)
                panels->gotoPanelViewConrollerWithDevice(record->deviceModel(), nullptr, Value());
        });
}

void JVBLEActivatorViewController::activeFailure(const std::optional<NSError>& error)
{
    JXProgressUtils::hideHUDForView(nullptr, false);
    std::string message = jv_localized("bluetooth_on_failure_ex");
    // The kit's reason under the advice, so the user sees what went wrong.
    if (error && !error->localizedDescription().empty())
        message += "\n" + error->localizedDescription();
    std::weak_ptr<JVBLEActivatorViewController> weak = weakFromThis<JVBLEActivatorViewController>();
    // Index 0 gives up and returns to the root page; any other answer keeps this page and its
    // list, and the same row can be tapped again because m_pairing is already cleared.
    JVAlertView::alertWithTitle_message_cancelTitle_otherTitles_clickAction(jv_localized("bluetooth_on_failure"), message,
        jv_localized("action_cancel"), { jv_localized("Confirm") }, [weak](const JVAlertView::Ptr&, long index) {
            if (index != 0)
                return;
            auto self = weak.lock();
            if (auto nav = self ? self->navigationController() : nullptr)
                nav->popToRootViewControllerAnimated(false);
        });
}

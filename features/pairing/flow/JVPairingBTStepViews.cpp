/*
 * Builds three cards of the pairing flow: one that tells the user how to ready a device, one that
 * shows a running search, and one that lists what was found. Each is created through its make(),
 * which builds the subviews once a shared pointer owns the view, because handlers and table links
 * need weak references to it. Data comes in through setters or handleScanData(), and user actions
 * and the search time-out go out through stored callbacks. The list keeps its rows in one vector
 * and derives the table's sections from it on each query, so the two cannot drift apart.
 */
#include "features/pairing/flow/JVPairingBTStepViews.h"

#include "features/pairing/discovery/JVNearbyDeviceFace.h"
#include "features/pairing/flow/JVActivityIndicatorButton.h"
#include "modulekit/JVUsageEvent.h"
#include "features/pairing/flow/JVNewAddDeviceView.h"
#include "features/pairing/flow/JVPairingStepWidgets.h"
#include "features/pairing/flow/JVScanAddDeviceCell.h"

#include <algorithm>
#include <filesystem>

#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "uikit/core/UIImageJVHelpers.h"
#include "modulekit/theme/JVTheme.h"
#include "features/pairing/model/JVPairingText.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVAActivatorPrepareView);
JV_REGISTER_CLASS(JVAActivatorScanDeviceView);
JV_REGISTER_CLASS(JVAActivatorScanAddDeviceView);
// The catalogue derives these three class names from types 1, 7 and 8. The registered maker runs
// make(), so a view from the catalogue arrives already built.
JV_REGISTER_STEP_VIEW(JVAActivatorPrepareView);
JV_REGISTER_STEP_VIEW(JVAActivatorScanDeviceView);
JV_REGISTER_STEP_VIEW(JVAActivatorScanAddDeviceView);

namespace {

// Gives the identity by which the list recognises a device it already shows, taken from the first
// source that has one. An empty result means the device cannot be told apart by key, and callers
// must not treat two empty keys as equal.
std::string btRowKey(const JVActivatorDeviceModelPtr& device)
{
    if (!device)
        return {};
    if (device->bleAdvModel && !device->bleAdvModel->uuid.empty())
        return device->bleAdvModel->uuid;
    // A mesh node has no uuid before it joins: its radio address names it.
    if (device->sigMeshDeviceModel && !device->sigMeshDeviceModel->mac.empty())
        return device->sigMeshDeviceModel->mac;
    if (std::string peripheral = device->meshPeripheralId(); !peripheral.empty())
        return peripheral;
    // Last resort: the device's own uuid, else its devId, which may be empty too.
    return device->uuid().empty() ? device->devId() : device->uuid();
}

} // namespace

// build() takes weak references to the view, which need an owning shared pointer; that is why this
// work is not done in a constructor.
std::shared_ptr<JVAActivatorPrepareView> JVAActivatorPrepareView::make()
{
    auto view = std::make_shared<JVAActivatorPrepareView>();
    view->build();
    return view;
}

JVAActivatorPrepareView::~JVAActivatorPrepareView()
{
    JVLOG(0, "JVActivatorModule", "JVAActivatorPrepareView dealloc");
}

void JVAActivatorPrepareView::build()
{
    setBackgroundColor(UIColor::clearColor());
    m_card = jv_pairingStepCard();
    m_card->setAccessibilityIdentifier("activator_prepare_card");
    m_scroll = std::make_shared<UIScrollView>();
    m_scroll->setShowsVerticalScrollIndicator(false);
    m_box = std::make_shared<UIView>();
    m_scroll->addSubview(m_box);
    m_card->addSubview(m_scroll);
    addSubview(m_card);
    m_title = jv_pairingStepLabel(jv_localized("jv_activator_reset_device"), 24, 0x22242C, true);
    m_hint = jv_pairingStepLabel(jv_localized("jv_bt_prepare_hint"), 16, 0x495054);
    m_hint->setAttributedText(jv_pairingText(jv_localized("jv_bt_prepare_hint"), UIFont::systemFontOfSize(16), 1));
    m_hint->setAccessibilityIdentifier("activator_prepare_text");
    // Sizes are drawn for a screen 375 wide and scaled by this factor: on a 414-wide screen it is
    // about 1.1, so 48 becomes about 53.
    double u = JV_ScreenWidth() / 375;
    auto next = JVActivityIndicatorButton::make(jv_localized("jv_activator_next"), kNextIdentifier, 24 * u);
    // Without a theme the button keeps the colours its own make() gave it.
    if (auto theme = JVTheme::theme()) {
        next->setBackgroundColor(UIColor::clearColor());
        next->setTitleColor(theme->primary_button_font_color(), UIControlStateNormal);
        next->setBackgroundImage(jv_imageWithColor(theme->primary_button_bg_color()), UIControlStateNormal);
        next->setBackgroundImage(jv_imageWithColor(theme->primary_button_bg_color()->colorWithAlphaComponent(0.9)),
            UIControlStateHighlighted);
    }
    next->titleLabel()->setFont(UIFont::systemFontOfSize_weight(16, UIFontWeight::Semibold));
    next->setClipsToBounds(true);
    m_next = next;
    // The view owns both buttons, so their handlers hold it weakly to avoid a cycle. The same weak
    // reference serves the help button below.
    std::weak_ptr<JVAActivatorPrepareView> weak = weakFromThis<JVAActivatorPrepareView>();
    m_next->addTarget([weak](UIControl&) {
        if (auto self = weak.lock(); self && self->m_onNext)
            self->m_onNext();
    }, UIControlEventTouchUpInside);
    m_picture = std::make_shared<AnimatedImageView>();
    m_picture->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_picture->setHidden(true);
    m_picture->setAccessibilityIdentifier("activator_prepare_picture");
    m_help = UIButton::buttonWithType(UIButtonType::Custom);
    m_help->setTitle(jv_localized("jv_activator_reset_device_help"), UIControlStateNormal);
    m_help->setTitleColor(JV_HexColor(0x81828B), UIControlStateNormal);
    m_help->titleLabel()->setFont(UIFont::systemFontOfSize_weight(14, UIFontWeight::Semibold));
    m_help->titleLabel()->setNumberOfLines(0);
    m_help->setAccessibilityIdentifier("activator_prepare_help");
    m_helpArrow = std::make_shared<UIImageView>(UIImage::imageNamed(kHelpArrowImage));
    // The arrow lies inside the help button; with its own touches off, a tap on it counts as a tap
    // on the button.
    m_helpArrow->setUserInteractionEnabled(false);
    m_help->addSubview(m_helpArrow);
    m_help->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->helpAction();
    }, UIControlEventTouchUpInside);
    for (auto v : std::initializer_list<std::shared_ptr<UIView>> { m_title, m_hint, m_picture, m_help })
        m_box->addSubview(v);
    // Added to the card and not to the scrolled box, so the button stays in place while the text
    // moves.
    m_card->addSubview(m_next);
}

// The event is reported even when no handler is set. The handler gets the address from the last
// prepare model, which may be empty.
void JVAActivatorPrepareView::helpAction()
{
    jv_usageEvent(kHelpEvent);
    if (m_onHelp)
        m_onHelp(m_helpUrl);
}

void JVAActivatorPrepareView::startActivityIndicator()
{
    // The spinner belongs to the button type that build() creates, hence the cast; if it gives
    // null, the call does nothing.
    if (auto next = std::dynamic_pointer_cast<JVActivityIndicatorButton>(m_next))
        next->startActivityIndicating();
}

void JVAActivatorPrepareView::endActivityIndicator()
{
    if (auto next = std::dynamic_pointer_cast<JVActivityIndicatorButton>(m_next))
        next->endActivityIndicating();
}

bool JVAActivatorPrepareView::isIndicating() const
{
    auto next = std::dynamic_pointer_cast<JVActivityIndicatorButton>(m_next);
    return next && next->isIndicating();
}

// Tries three kinds of picture in turn: an animated image, a still image, then a vector animation
// from a JSON file. An empty name clears whatever was shown. At the end at most one of m_picture
// and m_vector is visible, which layoutSubviews() relies on to choose what to measure.
void JVAActivatorPrepareView::setIllustration(const std::string& name)
{
    // The earlier vector view must go first, since layoutSubviews() prefers m_vector over the
    // picture and would go on showing it.
    if (m_vector) {
        m_vector->stop();
        m_vector->removeFromSuperview();
        m_vector.reset();
    }
    auto animated = name.empty() ? nullptr : AnimatedImage::animatedImageNamed(name);
    if (animated) {
        m_picture->setAnimatedImage(animated);
        m_picture->startAnimating();
    } else {
        // Setting null for a name that is not found also drops the previous image, and the test
        // below depends on that to reach the vector lookup.
        m_picture->setStillImage(name.empty() ? nullptr : UIImage::imageNamed(name));
    }
    if (!animated && !m_picture->image() && !name.empty()) {
        // Looked up where the pictures are.
        std::shared_ptr<LOTAnimationView> vector;
        // The suffix is added only when absent: "reset" and "reset.json" both look for reset.json.
        std::filesystem::path file(name.ends_with(".json") ? name : name + ".json");
        // Joining an absolute path would discard the resource directory, and a ".." part could
        // climb out of it, so either kind of name skips the lookup.
        if (!file.is_absolute() && std::find(file.begin(), file.end(), "..") == file.end())
            for (const auto& dir : UIImage::resourcePaths()) {
                // With an error code the check returns false for an unreadable directory where the
                // other overload would throw.
                std::error_code ec;
                if (std::filesystem::is_regular_file(dir / file, ec)) {
                    vector = LOTAnimationView::animationWithFilePath(dir / file);
                    // The first directory that has the file wins, even if the file then holds no
                    // usable animation.
                    break;
                }
            }
        if (vector && vector->hasAnimation()) {
            m_vector = vector;
            m_vector->setContentMode(UIViewContentMode::ScaleAspectFit);
            m_vector->setLoopAnimation(true);
            m_box->addSubview(m_vector);
            m_vector->play();
        }
    }
    // A vector is only tried when the picture has no image, so the picture is hidden whenever a
    // vector plays.
    m_picture->setHidden(!m_picture->image());
    // The new picture may have other proportions, which moves the help line and changes the
    // scrolled height.
    setNeedsLayout();
}

// Empty texts and an empty icon leave what is on show; only the help address is taken over even
// when empty.
void JVAActivatorPrepareView::setPrepareModel(const JVActivatorPrepareModel& model)
{
    m_helpUrl = model.helpUrl;
    if (!model.detailText.empty())
        m_hint->setAttributedText(jv_pairingText(model.detailText, UIFont::systemFontOfSize(16), 1));
    if (!model.btnTitle.empty())
        m_next->setTitle(model.btnTitle, UIControlStateNormal);
    // A web address is downloaded; anything else is taken as the name of a local picture.
    if (model.iconUrl.starts_with("http://") || model.iconUrl.starts_with("https://")) {
        // Clears the old picture or animation at once, so it does not stand beside the new text
        // while the download runs. This also hides the picture view, which is why the callback has
        // to show it again.
        setIllustration("");
        std::weak_ptr<JVAActivatorPrepareView> weak = weakFromThis<JVAActivatorPrepareView>();
        jv_setImageWithURL(m_picture, model.iconUrl, nullptr, 0, [weak](UIImagePtr image, const std::optional<NSError>&, JVWebImageCacheType) {
            // A failed download brings no image, so the picture stays hidden and takes no height.
            // The weak reference covers a view that is gone before the download ends.
            if (auto self = weak.lock(); self && image) {
                self->m_picture->setHidden(false);
                self->setNeedsLayout();
            }
        });
    } else if (!model.iconUrl.empty()) {
        setIllustration(model.iconUrl);
    }
}

void JVAActivatorPrepareView::setHint(const std::string& hint)
{
    m_hint->setAttributedText(jv_pairingText(hint, UIFont::systemFontOfSize(16), 1));
}

void JVAActivatorPrepareView::layoutSubviews()
{
    UIView::layoutSubviews();
    // The card holds a scrolling column (title, instruction, picture, help)
    // over the confirm button, which keeps to the card's foot.
    double u = JV_ScreenWidth() / 375;
    m_card->setFrame(jv_pairingStepCardFrame(bounds().size.width));
    double cardW = m_card->bounds().size.width;
    double cardH = m_card->bounds().size.height;
    double buttonHeight = 48 * u;
    // Placed before the scroll view, whose height is measured from the button's top. At scale 1
    // the button starts 78 above the card's foot (30 + 48), and the scroll view ends 30 above
    // that.
    m_next->setFrame(CGRect::make(26 * u, cardH - 30 * u - buttonHeight, std::max(0.0, cardW - 52 * u), buttonHeight));
    m_scroll->setFrame(CGRect::make(0, 0, cardW, std::max(0.0, m_next->frame().minY() - 30 * u)));
    double inner = std::max(0.0, cardW - 52 * u);
    // The huge height lets the text wrap freely within the given width; rounding up keeps a
    // fractional last line from being cut.
    auto fit = [inner](UIView& view, double top) {
        double height = std::ceil(view.sizeThatFits(CGSizeMake(inner, 1e6)).height);
        view.setFrame(CGRect::make(26 * JV_ScreenWidth() / 375, top, inner, height));
    };
    fit(*m_title, 32 * u);
    fit(*m_hint, m_title->frame().maxY() + 10 * u);
    // The picture keeps its own proportions across the card, less 22 on each side.
    double y = m_hint->frame().maxY() + 14 * u;
    double pictureWidth = std::max(0.0, cardW - 44 * u);
    std::shared_ptr<UIView> shown;
    CGSize natural { 0, 0 };
    if (m_vector) {
        shown = m_vector;
        natural = m_vector->animationSize();
    } else if (!m_picture->isHidden() && m_picture->image()) {
        shown = m_picture;
        natural = m_picture->image()->size();
    }
    // Scales the height with the width: a 600 by 400 picture shown 300 wide becomes 200 high. A
    // natural width of zero, as before any image is known, gives no height and avoids dividing by
    // zero.
    double pictureHeight = shown && natural.width > 0 ? pictureWidth * natural.height / natural.width : 0;
    if (shown)
        shown->setFrame(CGRect::make((cardW - pictureWidth) / 2, y, pictureWidth, pictureHeight));
    // Without a picture the height is zero, and the help line follows the instruction after the
    // two gaps, 24 at scale 1.
    y += pictureHeight + 10 * u;
    double bottom = y;
    {
        // The text and its small arrow, centred together.
        double arrow = 2 * u + 8 * u;
        // The arrow's 10 (a gap of 2 and a width of 8, at scale 1) is taken off first, so long
        // help text wraps and leaves it room.
        double text = std::min(inner - arrow, std::ceil(m_help->titleLabel()->sizeThatFits(CGSizeMake(inner - arrow, 1e6)).width));
        double textHeight = std::ceil(m_help->titleLabel()->sizeThatFits(CGSizeMake(text, 1e6)).height);
        double row = text + arrow;
        m_help->setFrame(CGRect::make((cardW - row) / 2, y, row, textHeight));
        m_help->titleLabel()->setFrame(CGRect::make(0, 0, text, textHeight));
        // At scale 1, with text 100 wide and 17 high, the row is 110 wide and the arrow sits at x
        // 102, y 4, centred against the text.
        m_helpArrow->setFrame(CGRect::make(text + 2 * u, textHeight / 2 - 4.5 * u, 8 * u, 9 * u));
        bottom = m_help->frame().maxY();
    }
    m_box->setFrame(CGRect::make(0, 0, cardW, bottom));
    // The content ends at the help line, so the column scrolls only when it is taller than the
    // space above the button.
    m_scroll->setContentSize({ cardW, bottom });
}

std::shared_ptr<JVAActivatorScanDeviceView> JVAActivatorScanDeviceView::make()
{
    auto view = std::make_shared<JVAActivatorScanDeviceView>();
    view->build();
    return view;
}

// The title and scanning line start empty, and the icon has no image; the setters fill them. The
// ring already loops from here on, but the time-out runs only after timerStart().
void JVAActivatorScanDeviceView::build()
{
    setBackgroundColor(UIColor::clearColor());
    m_card = jv_pairingStepCard();
    m_card->setAccessibilityIdentifier("activator_scan_card");
    addSubview(m_card);
    double u = JV_ScreenWidth() / 375;
    m_title = jv_pairingStepLabel("", 24, 0x22242C, true);
    m_des = jv_pairingStepLabel(jv_localized("device_during_search_tip"), 16 * u, 0x666666);
    m_des->setAccessibilityIdentifier("activator_scan_tip");
    m_animation = jv_pairingAnimation(kScanAnimation);
    m_animation->setAccessibilityIdentifier("activator_scan_animation");
    m_animation->setLoopAnimation(true);
    m_animation->play();
    m_icon = std::make_shared<UIImageView>();
    m_icon->setAccessibilityIdentifier("activator_bt_scan_icon");
    m_icon->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_scan = jv_pairingStepLabel("", 14 * u, 0xA2A3AA);
    m_scan->setTextAlignment(NSTextAlignment::Center);
    // One line only, because layoutSubviews() gives this label the height of a single line.
    m_scan->setNumberOfLines(1);
    m_scan->setAccessibilityIdentifier("activator_bt_scanning");
    for (auto v : std::initializer_list<std::shared_ptr<UIView>> { m_title, m_des, m_animation, m_icon, m_scan })
        m_card->addSubview(v);
}

void JVAActivatorScanDeviceView::setTitle_scanText_iconName(const std::string& title, const std::string& scanText,
    const std::string& iconName)
{
    setTexts(title, scanText);
    m_icon->setImage(UIImage::imageNamed(iconName));
}

JVAActivatorScanDeviceView::~JVAActivatorScanDeviceView()
{
    JVLOG(0, "JVActivatorModule", "JVActivatorScanDeviceView dealloc");
    // Ends a pending time-out along with the view. Its callback holds the view weakly and would
    // find nothing to do.
    if (m_timer)
        m_timer->invalidate();
}

void JVAActivatorScanDeviceView::setTexts(const std::string& title, const std::string& scanText)
{
    m_title->setText(title);
    m_scan->setText(scanText);
}

// Starting again restarts the full wait: the earlier timer is dropped first, so no two time-outs
// are ever pending from this view.
void JVAActivatorScanDeviceView::timerStart()
{
    timerStop();
    m_isShow = true;
    std::weak_ptr<JVAActivatorScanDeviceView> weak = weakFromThis<JVAActivatorScanDeviceView>();
    // One shot, not repeating: each start reports at most one time-out.
    m_timer = NSTimer::scheduledTimer(kTimeout, false, [weak] {
        if (auto self = weak.lock())
            self->timerCallBack();
    });
}

void JVAActivatorScanDeviceView::timerStop()
{
    if (m_timer)
        m_timer->invalidate();
    // Clearing the pointer makes a repeated stop harmless, and timerStart() can call this with no
    // timer set.
    m_timer.reset();
}

void JVAActivatorScanDeviceView::animateStart() { m_animation->play(); }

void JVAActivatorScanDeviceView::timerCallBack()
{
    // Stopped before the handler is told, so a handler that calls timerStart() to search again
    // keeps its new timer.
    timerStop();
    // The handler is called through a local copy, which stays alive even if the call replaces
    // m_onTimeout.
    if (auto timeout = m_onTimeout)
        timeout();
}

void JVAActivatorScanDeviceView::layoutSubviews()
{
    UIView::layoutSubviews();
    // Everything lies in the card; the scanning line keeps to its foot.
    m_card->setFrame(jv_pairingStepCardFrame(bounds().size.width));
    double w = m_card->bounds().size.width;
    double h = m_card->bounds().size.height;
    double u = JV_ScreenWidth() / 375;
    double inner = std::max(0.0, w - 52);
    double titleHeight = std::ceil(m_title->sizeThatFits(CGSizeMake(inner, 1e6)).height);
    m_title->setFrame(CGRect::make(26, 50 * u, inner, titleHeight));
    double desTop = m_title->frame().maxY() + 26 * u;
    double desHeight = std::ceil(m_des->sizeThatFits(CGSizeMake(inner, 1e6)).height);
    m_des->setFrame(CGRect::make(26, desTop, inner, desHeight));
    // Narrow screens keep a smaller ring closer to the text.
    double a = 62 * u;
    // The limit of 62 is met at a screen width of 375. At 320 the scaled value is about 53, so the
    // gap is 10 and the ring 160; at 375 they are 62 and 250, and both grow with wider screens.
    double gap = a < 62 ? 10 : a;
    double side = a < 62 ? 160 : 250 * u;
    m_animation->setFrame(CGRect::make((w - side) / 2, m_des->frame().maxY() + gap, side, side));
    CGPoint centre = m_animation->center();
    // Centred on the ring, so this must follow the line that places the ring.
    m_icon->setFrame(CGRect::make(centre.x - 25, centre.y - 25, 50, 50));
    double lineHeight = std::ceil(m_scan->font()->lineHeight());
    // Measured from the card's foot, not from the ring, so it stays put whatever height the tip
    // above takes.
    m_scan->setFrame(CGRect::make(0, h - 60 * u, w, lineHeight));
}

std::shared_ptr<JVAActivatorScanAddDeviceView> JVAActivatorScanAddDeviceView::make()
{
    auto view = std::make_shared<JVAActivatorScanAddDeviceView>();
    view->build();
    return view;
}

void JVAActivatorScanAddDeviceView::build()
{
    setBackgroundColor(UIColor::clearColor());
    m_card = jv_pairingStepCard();
    m_card->setAccessibilityIdentifier("activator_bt_add_card");
    // The semibold font is set on the next line, as no bold flag is passed here.
    m_title = jv_pairingStepLabel(jv_localized("device_select_for_add"), 24, 0x22242C);
    m_title->setFont(UIFont::systemFontOfSize_weight(24, UIFontWeight::Semibold));
    m_card->addSubview(m_title);
    m_table = std::make_shared<UITableView>(CGRect::make(0, 0, 0, 0), UITableViewStyle::Plain);
    m_table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_table->setRowHeight(JVScanAddDeviceCell::kRowHeight);
    m_table->registerClass<JVScanAddDeviceCell>(JVScanAddDeviceCell::identifier());
    // The view owns the table and is also its data source and delegate; weak references keep the
    // two from holding each other alive.
    m_table->setDataSource(weakFromThis<JVAActivatorScanAddDeviceView>());
    m_table->setDelegate(weakFromThis<JVAActivatorScanAddDeviceView>());
    m_card->addSubview(m_table);
    addSubview(m_card);
}

// Adds a device once and redraws the list. With needAdd it joins the first row of its type, so two
// devices of one type make a single row of two; without it the device gets a row of its own, and
// the two become separate rows in one section. A null device is ignored.
void JVAActivatorScanAddDeviceView::handleScanData(const JVActivatorDeviceModelPtr& device, bool needAdd)
{
    if (!device)
        return;
    std::string key = btRowKey(device);
    // Searches the devices inside grouped rows too, since a device that advertises repeatedly
    // comes in again and again. Devices without a key match only as the same object.
    for (const auto& row : m_rows)
        for (const auto& listed : row.devices)
            if (listed == device || (!key.empty() && btRowKey(listed) == key))
                return;
    if (needAdd) {
        auto same = std::find_if(m_rows.begin(), m_rows.end(), [&](const auto& row) { return row.type == device->deviceModelType; });
        if (same != m_rows.end()) {
            same->devices.push_back(device);
            return reload();
        }
    }
    // Each row starts with one non-null device, which is what lets other methods use its first
    // entry as the row's face.
    m_rows.push_back({ device->deviceModelType, { device } });
    reload();
}

// The first device speaks for the whole row. A row of one shows the bare name; from two on, the
// name is combined with the number of devices.
std::string JVAActivatorScanAddDeviceView::rowTitle(const JVScanAddDeviceModel& row)
{
    if (row.devices.empty() || !row.devices.front())
        return {};
    const auto& head = row.devices.front();
    // The advertised name, else the cloud's record of the device.
    std::string name = head->name;
    if (name.empty() && head->deviceModel)
        name = head->deviceModel->name();
    if (name.empty())
        name = jv_localized("jv_new_device");
    if (row.devices.size() < 2)
        return name;
    return JVNearbyDeviceFace::meshGroupText(name, row.devices.size());
}

// Prefers the icon the device itself carries over that of its cloud record; empty when neither is
// there.
std::string JVAActivatorScanAddDeviceView::rowIconUrl(const JVScanAddDeviceModel& row)
{
    if (row.devices.empty() || !row.devices.front())
        return {};
    const auto& head = row.devices.front();
    if (!head->iconUrl.empty())
        return head->iconUrl;
    return head->deviceModel ? head->deviceModel->iconUrl() : std::string();
}

// Lists each type once, in the order of first appearance: rows of types 5, 9, 5 give sections 5
// and 9. As rows are appended at the end, a new one never renumbers the sections before it.
std::vector<std::uint64_t> JVAActivatorScanAddDeviceView::sectionTypes() const
{
    std::vector<std::uint64_t> types;
    for (const auto& row : m_rows)
        if (std::find(types.begin(), types.end(), row.type) == types.end())
            types.push_back(row.type);
    return types;
}

// Translates a table position into an index in m_rows, because rows of one section need not be
// neighbours there. With types 5, 9, 5, section 0 row 1 is index 2. A position outside the list
// gives nothing.
std::optional<std::size_t> JVAActivatorScanAddDeviceView::rowIndex(const NSIndexPath& indexPath) const
{
    auto types = sectionTypes();
    if (indexPath.section() < 0 || std::size_t(indexPath.section()) >= types.size() || indexPath.row() < 0)
        return std::nullopt;
    long left = indexPath.row();
    // The counter drops only on rows of the wanted type, since the type is tested first. In the
    // example it goes from 1 to 0 at index 0, skips index 1, and matches at index 2.
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].type == types[std::size_t(indexPath.section())] && left-- == 0)
            return i;
    return std::nullopt;
}

long JVAActivatorScanAddDeviceView::numberOfSectionsInTableView(UITableView& tableView)
{
    (void)tableView;
    return long(sectionTypes().size());
}

long JVAActivatorScanAddDeviceView::tableView_numberOfRowsInSection(UITableView& tableView, long section)
{
    (void)tableView;
    auto types = sectionTypes();
    if (section < 0 || std::size_t(section) >= types.size())
        return 0;
    auto type = types[std::size_t(section)];
    // Must count by the same type test that rowIndex() walks with, or the table would ask for
    // positions that have no row.
    return long(std::count_if(m_rows.begin(), m_rows.end(), [type](const auto& row) { return row.type == type; }));
}

std::shared_ptr<UITableViewCell> JVAActivatorScanAddDeviceView::tableView_cellForRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& indexPath)
{
    auto cell = JVScanAddDeviceCell::cellWithTableView(tableView, indexPath);
    auto index = rowIndex(indexPath);
    // A position with no row still has to return a cell, so it goes back without content being set
    // here.
    if (!index)
        return cell;
    const auto& row = m_rows[*index];
    std::string key = btRowKey(row.devices.front());
    cell->setAccessibilityIdentifier("activator_bt_add_" + key);
    cell->iconView()->setAccessibilityIdentifier("activator_bt_icon_" + key);
    cell->setItemModel({ false, rowTitle(row), rowIconUrl(row) });
    std::weak_ptr<JVAActivatorScanAddDeviceView> weak = weakFromThis<JVAActivatorScanAddDeviceView>();
    // The handler keeps the index, not the row, so a tap sees devices that joined the row after
    // the cell was filled. Its bounds are checked again at that time.
    std::size_t i = *index;
    cell->setOnPick([weak, i] {
        auto self = weak.lock();
        if (!self || i >= self->m_rows.size() || !self->m_onSelect)
            return;
        // A copy, because the handler may lead to handleScanData(), and a growing m_rows would
        // move the row out from under the values being passed.
        auto chosen = self->m_rows[i];
        self->m_onSelect(i, chosen.devices.front(), chosen.type);
    });
    return cell;
}

std::optional<double> JVAActivatorScanAddDeviceView::tableView_heightForRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& indexPath)
{
    (void)tableView, (void)indexPath;
    return JVScanAddDeviceCell::kRowHeight;
}

void JVAActivatorScanAddDeviceView::reload()
{
    m_table->reloadData();
    // Rows are tapped as soon as they show: place them now.
    setNeedsLayout();
    // This view goes first: its layout sets the table's frame, and the table needs that frame to
    // place its cells.
    layoutIfNeeded();
    m_table->layoutIfNeeded();
}

// Uses fixed distances, unlike the other two cards, which scale most of theirs with the screen
// width.
void JVAActivatorScanAddDeviceView::layoutSubviews()
{
    UIView::layoutSubviews();
    double w = bounds().size.width;
    m_card->setFrame(jv_pairingStepCardFrame(w));
    double cardW = m_card->bounds().size.width;
    double cardH = m_card->bounds().size.height;
    double inner = std::max(0.0, cardW - 52);
    m_title->setFrame(CGRect::make(26, 50, inner, std::ceil(m_title->sizeThatFits(CGSizeMake(inner, 1e6)).height)));
    double top = m_title->frame().maxY() + 27;
    // Takes what the title leaves: with a title 29 high the table starts at 106 and ends 15 above
    // the card's foot. A card too short for that gives a height of zero, not a negative one.
    m_table->setFrame(CGRect::make(0, top, cardW, std::max(0.0, cardH - 15 - top)));
}

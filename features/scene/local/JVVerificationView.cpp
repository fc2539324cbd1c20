/*
 * Shows a modal sheet that holds one of two cards: a pulsing progress card while work runs, or a
 * result card with a table of lines. Each show method first brings the sheet up if needed, then
 * removes both cards by tag and adds its own, so moving from progress to result swaps the card
 * without a new fade. linesFor flattens the success and failure entries into m_deviceList, which
 * the table's data source methods read row by row. Button taps go to a weakly held delegate; Close
 * also takes the sheet down, while Retry leaves that card in place until the next show call.
 */
#include "features/scene/local/JVVerificationView.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "features/scene/local/JVVerificationTableViewCell.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/animation/CABasicAnimation.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVVerificationView);

namespace {

constexpr double kBandHeight = 57;

std::shared_ptr<UILabel> label(const std::string& text, const std::shared_ptr<UIFont>& font, std::uint32_t colour,
    CGRect frame, NSTextAlignment alignment = NSTextAlignment::Left)
{
    auto out = std::make_shared<UILabel>();
    out->setText(text);
    out->setFont(font);
    out->setTextColor(UIColor::colorWithHex(colour));
    out->setTextAlignment(alignment);
    out->setFrame(frame);
    return out;
}

std::shared_ptr<UIView> hairline(CGRect frame)
{
    auto line = std::make_shared<UIView>();
    line->setBackgroundColor(UIColor::colorWithHex(0xE5E5E5));
    line->setFrame(frame);
    return line;
}

// Anything but an array gives an empty command, which JVVerificationTableViewCell::lineTitle turns
// into an empty text for a device's line.
std::vector<std::string> commandOf(const Value& display)
{
    std::vector<std::string> out;
    if (display.isArray())
        for (const auto& part : display.arrayValue())
            out.push_back(part.stringValue());
    return out;
}

} // namespace

std::string JVVerificationView::errorKeyForCode(std::int64_t code)
{
    switch (code) {
    case 1: return "scene_device_over_number";
    case 2: return "scene_device_time_out";
    case 3: return "scene_device_over_area";
    case 4: return "scene_device_write_error";
    case 5: return "scene_device_other_error";
    case 6: return "scene_device_gw_time_out";
    // An empty key tells linesFor to leave the outcome text empty instead of looking up a string.
    default: return "";
    }
}

double JVVerificationView::cardHeight(std::size_t lines, double screenHeight)
{
    // The 114 below is the 57 header band plus the 57 button strip, so 214 leaves room for two
    // rows of 50 even when there are fewer lines. Three lines on a tall screen give 264. On a
    // screen 667 high, (667 - 230) / 50 rounds down to 8, so ten lines give a card of 514 and the
    // table scrolls to the rest.
    if (lines < 3)
        return 214;
    // A screen too short for one line shows none rather than wrapping round.
    auto fit = std::size_t(std::max(0.0, std::floor((screenHeight - 230) / kLineHeight)));
    return kLineHeight * double(std::min(fit, lines)) + 114;
}

// One entry can yield several lines: a success with two display items gives two, both with the
// same device id. The entries are dereferenced directly, so neither list may hold a null pointer.
std::vector<JvDeviceDpModel> JVVerificationView::linesFor(const JVLocalSceneEntries& successes,
    const JVLocalSceneEntries& failures)
{
    std::vector<JvDeviceDpModel> out;
    std::string done = jv_localized("scene_device_add_success");
    for (const auto& entry : successes) {
        if (entry->actionDisplayNew.isDictionary() && !entry->actionDisplayNew.isEmpty()) {
            for (const auto& [key, display] : entry->actionDisplayNew.dictionaryValue())
                out.push_back({ entry->devId, commandOf(display), true, "", done });
        } else {
            // With no device id, the cell shows actionDisplay as it stands.
            out.push_back({ "", {}, true, entry->actionDisplay, done });
        }
    }
    for (const auto& entry : failures) {
        std::string key = errorKeyForCode(entry->code);
        std::string text = key.empty() ? std::string() : jv_localized(key);
        // Failures are walked by data point, and the same key picks the display text, so a line's
        // name and value belong to the point that was written. The entry's single code gives all
        // its lines the same reason.
        for (const auto& [dp, value] : entry->dps.dictionaryValue())
            out.push_back({ entry->devId, commandOf(entry->actionDisplayNew[dp]), false, "", text });
    }
    return out;
}

void JVVerificationView::removeCard(long tag)
{
    // Loops until the tag is no longer found, so several cards with one tag would all go. It ends
    // because each removal takes the found card out of this view's tree.
    while (auto card = viewWithTag(int(tag)))
        card->removeFromSuperview();
}

void JVVerificationView::fadeIn()
{
    // A sheet that is already up returns here with its alpha untouched, so changing cards does not
    // make it blink.
    if (isShowing() || !cover())
        return;
    // The dimmed sheet comes up at once, in a tenth of a second.
    setAlpha(0);
    // The animation block holds a strong reference, so the view must be owned by a shared_ptr
    // before it is shown.
    auto self = sharedFromThis<UIView>();
    UIView::animateWithDuration_animations(0.1, [self] { self->setAlpha(1); });
}

void JVVerificationView::showWithTitle_subTitle(const std::string& title, const std::string& subTitle)
{
    fadeIn();
    removeCard(kResultTag);
    removeCard(kProgressTag);
    // Turns showsResult() false while progress shows; the lines and table of an earlier result
    // stay readable through their accessors.
    m_resultShown = false;
    double width = JV_ScreenWidth(), height = JV_ScreenHeight();
    auto card = std::make_shared<UIView>();
    card->setTag(int(kProgressTag));
    card->setFrame(CGRect::make((width - 175) / 2, (height - 183) / 2, 175, 183));
    card->setBackgroundColor(UIColor::whiteColor());
    card->layer()->setCornerRadius(4);
    card->setClipsToBounds(true);
    card->setAccessibilityIdentifier("scene_local_progress");
    // The ring and its inner glow, one over the other; a bundle without
    // the pictures still shows a drawn ring that pulses.
    auto ringView = [&](const char* picture, std::uint32_t colour, double border) {
        // Both pictures use the same 68-point frame so that they overlap exactly; the corner
        // radius of 34 is half of that and makes the drawn fallback a circle.
        auto view = std::make_shared<UIImageView>();
        view->setFrame(CGRect::make(53, 26, 68, 68));
        if (auto image = UIImage::imageNamed(std::string("JVSmartSceneModule.bundle/scene/") + picture)) {
            view->setImage(image);
        } else {
            view->layer()->setCornerRadius(34);
            view->layer()->setBorderWidth(border);
            view->layer()->setBorderColor(UIColor::colorWithHex(colour));
        }
        card->addSubview(view);
        return view;
    };
    ringView("jv_scene_local_ver", 0xD2E8FF, 4);
    // Added after the ring and so drawn above it. The pulse below goes on this layer alone, so the
    // outer ring stays steady.
    auto glow = ringView("jv_scene_local_ver_internal", 0x1C8BFF, 4);
    glow->setAccessibilityIdentifier("scene_local_progress_pulse");
    auto pulse = CABasicAnimation::animationWithKeyPath("opacity");
    pulse->setFromValue(0.0);
    pulse->setToValue(1.0);
    pulse->setDuration(0.6);
    // Reversing makes one full cycle 0.6 up and 0.6 down, 1.2 seconds in all, and the huge repeat
    // count keeps it going for as long as the card is up.
    pulse->setAutoreverses(true);
    pulse->setRepeatCount(FLT_MAX);
    glow->layer()->addAnimation(pulse, "imageAnimation");
    card->addSubview(label(subTitle, UIFont::boldSystemFontOfSize(16), 0x22242C, CGRect::make(0, 110, 175, 22),
        NSTextAlignment::Center));
    card->addSubview(label(title, UIFont::systemFontOfSize(12), 0x666666, CGRect::make(0, 138, 175, 17),
        NSTextAlignment::Center));
    addSubview(card);
}

void JVVerificationView::showWithSuccessList_failureList(const JVLocalSceneEntries& successes,
    const JVLocalSceneEntries& failures)
{
    fadeIn();
    removeCard(kProgressTag);
    removeCard(kResultTag);
    // Filled before the table is built, because reloadData below leads to the row methods that
    // read this list.
    m_deviceList = linesFor(successes, failures);
    m_resultShown = true;

    double width = JV_ScreenWidth(), height = JV_ScreenHeight();
    double h = cardHeight(m_deviceList.size(), height), cardWidth = width - 48;
    auto card = std::make_shared<UIView>();
    card->setTag(int(kResultTag));
    card->setFrame(CGRect::make(24, (height - h) / 2, cardWidth, h));
    card->setBackgroundColor(UIColor::whiteColor());
    card->layer()->setCornerRadius(4);
    card->setClipsToBounds(true);
    card->setAccessibilityIdentifier("scene_local_result");

    auto band = std::make_shared<UIView>();
    band->setFrame(CGRect::make(0, 0, cardWidth, kBandHeight));
    band->setBackgroundColor(UIColor::colorWithHex(0xF8F8F8));
    band->addSubview(label(jv_localized("scene_validated"), UIFont::systemFontOfSize(16), 0x22242C,
        CGRect::make(0, 9, cardWidth, 22), NSTextAlignment::Center));
    // The heading depends on successes alone: with one success and one failure it still uses the
    // "scene_added" text, and the failure shows in its line and in the Retry button.
    band->addSubview(label(jv_localized(successes.empty() ? "scene_unestablished" : "scene_added"),
        UIFont::systemFontOfSize(11), 0x495054, CGRect::make(0, 31, cardWidth, 16), NSTextAlignment::Center));
    card->addSubview(band);
    card->addSubview(hairline(CGRect::make(0, 56.5, cardWidth, 0.5)));

    // Takes what the header band and the button strip leave: a 214-high card gives a table of 100,
    // exactly two rows.
    m_tableView = std::make_shared<UITableView>(CGRect::make(0, kBandHeight, cardWidth, h - 114), UITableViewStyle::Plain);
    m_tableView->setBackgroundColor(UIColor::clearColor());
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableView->registerClass<JVVerificationTableViewCell>(JVVerificationTableViewCell::kReuseIdentifier);
    m_tableView->setDataSource(sharedFromThis<JVVerificationView>());
    m_tableView->setDelegate(sharedFromThis<JVVerificationView>());
    m_tableView->setAccessibilityIdentifier("scene_local_lines");
    card->addSubview(m_tableView);
    m_tableView->reloadData();
    card->addSubview(hairline(CGRect::make(0, h - 57, cardWidth, 0.5)));

    // The buttons sit inside this view's own tree, so their handlers hold it weakly to avoid a
    // cycle.
    std::weak_ptr<JVVerificationView> weak = sharedFromThis<JVVerificationView>();
    bool retry = !failures.empty();
    double half = cardWidth / 2;
    auto close = UIButton::buttonWithType(UIButtonType::Custom);
    close->setTitle(jv_localized("jv_smart_scene_pop_know"), UIControlStateNormal);
    close->setTitleColor(UIColor::colorWithHex(0xFF4800), UIControlStateNormal);
    close->titleLabel()->setFont(UIFont::boldSystemFontOfSize(16));
    // On a 375-wide screen the card is 327 and half is 163.5: Retry covers 0 to 163, the divider
    // 163 to 163.5, and Close the rest. Without failures Close takes the full width.
    close->setFrame(retry ? CGRect::make(half, h - 57.5, half, 56.5) : CGRect::make(0, h - 57.5, cardWidth, 56.5));
    close->setAccessibilityIdentifier("scene_local_close");
    close->addTarget([weak](UIControl&) { if (auto self = weak.lock()) self->closeBtnClicked(); }, UIControlEventTouchUpInside);
    card->addSubview(close);
    if (retry) {
        auto again = UIButton::buttonWithType(UIButtonType::Custom);
        again->setTitle(jv_localized("retry"), UIControlStateNormal);
        again->setTitleColor(UIColor::colorWithHex(0x22242C), UIControlStateNormal);
        again->titleLabel()->setFont(UIFont::boldSystemFontOfSize(16));
        again->setFrame(CGRect::make(0, h - 57.5, half - 0.5, 56.5));
        again->setAccessibilityIdentifier("scene_local_retry");
        again->addTarget([weak](UIControl&) { if (auto self = weak.lock()) self->retryBtnClicked(); }, UIControlEventTouchUpInside);
        card->addSubview(again);
        card->addSubview(hairline(CGRect::make(half - 0.5, h - 57, 0.5, 57)));
    }
    addSubview(card);
}

long JVVerificationView::tableView_numberOfRowsInSection(UITableView&, long) { return long(m_deviceList.size()); }

std::shared_ptr<UITableViewCell> JVVerificationView::tableView_cellForRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<JVVerificationTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath(JVVerificationTableViewCell::kReuseIdentifier, indexPath));
    // The cast gives null for a missing cell or one of another class, and a new cell then stands
    // in.
    if (!cell)
        cell = std::make_shared<JVVerificationTableViewCell>();
    const auto row = std::size_t(indexPath.row());
    if (row < m_deviceList.size())
        cell->render(m_deviceList[row]);
    cell->setAccessibilityIdentifier("scene_local_line_" + std::to_string(row));
    return cell;
}

std::optional<double> JVVerificationView::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    // Shares its constant with cardHeight, which counts on this height to fit whole rows.
    return kLineHeight;
}

// Tells the delegate nothing, so a caller can take the sheet down itself without getting a
// dismissal callback.
void JVVerificationView::closeView()
{
    m_resultShown = false;
    uncover();
}

void JVVerificationView::closeBtnClicked()
{
    // The delegate hears of the dismissal while the sheet is still up; with no delegate left, the
    // sheet closes all the same.
    if (auto delegate = m_delegate.lock())
        delegate->JVVerificationViewDidDismiss();
    closeView();
}

void JVVerificationView::retryBtnClicked()
{
    // m_resultShown stays true here, so showsResult() keeps its answer until progress is shown
    // again or the sheet closes.
    if (auto delegate = m_delegate.lock())
        delegate->JVVerificationViewDidDismissRetry();
}

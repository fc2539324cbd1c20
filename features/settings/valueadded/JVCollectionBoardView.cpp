/*
 * Builds the grid of service cells and leads a tap on one to what it opens. setDataSource replaces
 * all cells and asks for the link status the first time an Alexa item appears; layoutSubviews
 * places the cells by their index. didSelectItem chooses the path by nameKey. For Alexa, openAlexa
 * goes by the stored m_alexaSupport or asks once more before it decides between the linking screen
 * and openPage. A cell creates its parts on first use, so its layout handles only those that
 * exist.
 */
#include "features/settings/valueadded/JVCollectionBoardView.h"

#include <algorithm>

#include "features/account/login/JVLoginProtocol.h"
#include "features/settings/valueadded/JVAlexaLinkService.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVUsageEvent.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "sdk/base/session/JarvoUser.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVBoardCollectionCell);
JV_INSTANCE_VARIABLES(JVBoardCollectionCell, m_icon, m_name, m_new)
JV_REGISTER_CLASS(JVCollectionBoardView);

std::shared_ptr<UIImageView> JVBoardCollectionCell::iconImageView()
{
    if (!m_icon) {
        m_icon = std::make_shared<UIImageView>(CGRect { 0, 0, 60, 60 });
        m_icon->setContentMode(UIViewContentMode::ScaleAspectFit);
        addSubview(m_icon);
    }
    return m_icon;
}

std::shared_ptr<UILabel> JVBoardCollectionCell::nameLabel()
{
    if (!m_name) {
        m_name = std::make_shared<UILabel>();
        // Screens 320 points wide get the smaller font, as three columns leave little room for a
        // name.
        m_name->setFont(UIFont::systemFontOfSize(JV_ScreenWidth() == 320 ? 10 : 12));
        m_name->setTextAlignment(NSTextAlignment::Center);
        m_name->setNumberOfLines(2);
        m_name->setTextColor(UIColor::colorWithHex(0x22242C));
        addSubview(m_name);
    }
    return m_name;
}

std::shared_ptr<UIButton> JVBoardCollectionCell::newLabel()
{
    if (!m_new) {
        m_new = std::make_shared<UIButton>();
        m_new->setFrame(CGRect { 0, 0, 45, 14 });
        m_new->setTitle(jv_localized("personal_service_new"), UIControlStateNormal);
        m_new->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        m_new->titleLabel()->setFont(UIFont::systemFontOfSize(10));
        // A longer word in another language shrinks rather than being cut.
        m_new->titleLabel()->setAdjustsFontSizeToFitWidth(true);
        m_new->titleLabel()->setMinimumScaleFactor(0.1);
        // The word keeps 3 points clear of each side: this button's title
        // insets only move the title, so the room is the content's.
        m_new->setContentEdgeInsets(UIEdgeInsets { 0, 3, 0, 3 });
        m_new->setBackgroundColor(UIColor::colorWithHex(0xFF4800));
        m_new->layer()->setCornerRadius(7);
        m_new->setClipsToBounds(true);
        // The badge lies over the cell and is itself a button; with touches off, a tap on it
        // reaches the cell's own handler.
        m_new->setUserInteractionEnabled(false);
    }
    return m_new;
}

void JVBoardCollectionCell::setModel(const JVBoardCollectionCellModel& model, std::size_t)
{
    setAccessibilityIdentifier("third_service");
    if (!model.iconUrl.empty())
        jv_setImageWithURL(iconImageView(), model.iconUrl);
    if (!model.iconName.empty())
        iconImageView()->setImage(UIImage::imageNamed(model.iconName));
    // Makes sure the icon view exists even when the model gives neither an address nor an image
    // name.
    iconImageView();
    nameLabel()->setText(model.name);
    // The else branch tests m_new rather than calling newLabel(), which would create a badge only
    // to remove it.
    if (model.showNewIcon)
        addSubview(newLabel());
    else if (m_new)
        m_new->removeFromSuperview();
    setNeedsLayout();
}

void JVBoardCollectionCell::layoutSubviews()
{
    UIControl::layoutSubviews();
    double W = bounds().size.width;
    if (m_icon)
        m_icon->setFrame(CGRect { (W - 60) / 2, 10, 60, 60 });
    // A cell narrower than 14 points, such as one not yet given its frame, would otherwise get a
    // negative width.
    if (m_name)
        m_name->setFrame(CGRect { 7, 10 + 60 + 4, std::max(0.0, W - 14), 30 });
    // A removed badge is kept in m_new for later use, so the superview tells whether it is on
    // show.
    if (m_new && m_new->superview()) {
        // The badge follows its word up to 45 points: a fitted width of 30 gives w = 36, and in a
        // cell 124 wide it starts at 124 - 20 - 36 = 68. From a fitted width of 39 on, the limit
        // holds.
        double w = std::min(45.0, m_new->sizeThatFits(CGSize { 45, 14 }).width + 6);
        m_new->setFrame(CGRect { W - 20 - w, 10, w, 14 });
    }
}

JVCollectionBoardView::JVCollectionBoardView(float totalWidth)
    : UIView(CGRect { 0, 0, totalWidth, 100 })
    , m_totalWidth(totalWidth)
{
    setBackgroundColor(UIColor::whiteColor());
    layer()->setCornerRadius(8);
    setClipsToBounds(true);
}

float JVCollectionBoardView::caculateHeightWithItemCount(long count)
{
    // Seven items give 7 / 3 = 2 full rows and one more for the remainder, so 3 * 113 + 22 = 361;
    // no items give 22.
    long rows = count / 3 + (count % 3 ? 1 : 0);
    return float(rows * 113 + 22);
}

float JVCollectionBoardView::itemWidth(float totalWidth)
{
    // A board of 375 gives 124, so three columns take up 372 points and 3 stay free on the right.
    return totalWidth / 3.0f - 1.0f;
}

void JVCollectionBoardView::setDataSource(std::vector<JVBoardCollectionCellModel> models)
{
    m_dataArray = std::move(models);
    // A board with the Alexa item learns the link status at once.
    bool alexa = std::any_of(m_dataArray.begin(), m_dataArray.end(),
        [](const auto& m) { return m.nameKey == "personal_speech_service_alexa"; });
    // The flag is set before the answer, so later data does not ask again, even after a failure; a
    // tap on the item does that in openAlexa while support is not known.
    if (alexa && !m_alexaAsked) {
        m_alexaAsked = true;
        askAlexaStatus(nullptr);
    }
    for (const auto& cell : m_cells)
        cell->removeFromSuperview();
    m_cells.clear();
    auto weak = weakFromThis<JVCollectionBoardView>();
    for (std::size_t i = 0; i < m_dataArray.size(); ++i) {
        auto cell = std::make_shared<JVBoardCollectionCell>();
        cell->setModel(m_dataArray[i], i + 1);
        // The handler keeps the index, not the model. That holds because the cells and m_dataArray
        // are always replaced together here. The board owns its cells, so the capture is weak to
        // avoid a cycle.
        cell->addTarget([weak, i](UIControl&) {
            if (auto self = weak.lock())
                self->didSelectItem(i);
        }, UIControlEventTouchUpInside);
        addSubview(cell);
        m_cells.push_back(cell);
    }
    setNeedsLayout();
}

void JVCollectionBoardView::layoutSubviews()
{
    UIView::layoutSubviews();
    float w = itemWidth(m_totalWidth);
    // Column and row come from the index: with a total width of 375, item 4 has column 1 and row 1
    // and lands at x = 124, y = 18 + 112 = 130.
    for (std::size_t i = 0; i < m_cells.size(); ++i)
        m_cells[i]->setFrame(CGRect { double(i % 3) * w, 18 + double(i / 3) * kItemHeight, w, kItemHeight });
}

// Stores both flags from the answer, then reports through done, which may be null. A failure
// leaves the flags at their earlier values.
void JVCollectionBoardView::askAlexaStatus(std::function<void(bool answered)> done)
{
    if (!m_alexaService)
        m_alexaService = std::make_shared<JVAlexaLinkService>();
    auto weak = weakFromThis<JVCollectionBoardView>();
    m_alexaService->getAlexStatus(
        [weak, done](const Value& result) {
            if (auto self = weak.lock()) {
                self->m_alexaSupport = result["appAccountLink"].boolValue();
                self->m_alexaBinded = result["isBinding"].boolValue();
            }
            // Called even when the board is gone, since the caller may have something to end, such
            // as the progress display in openAlexa.
            if (done)
                done(true);
        },
        [done](const NSError&) {
            if (done)
                done(false);
        });
}

void JVCollectionBoardView::openAlexaLink(const JVBoardCollectionCellModel& model)
{
    // The partner page is the linking screen's help page.
    if (auto routes = JVModule::routeService())
        routes->openRoute("jv_alexa_link", Value::dict({ { "tipURL", model.url }, { "linked", m_alexaBinded } }));
}

void JVCollectionBoardView::openAlexa(const JVBoardCollectionCellModel& model)
{
    if (m_alexaSupport) {
        openAlexaLink(model);
    } else {
        JVProgressHUD::showHUDToKeyWindow();
        auto weak = weakFromThis<JVCollectionBoardView>();
        // The model is captured by value, as the board's data may be replaced before the answer
        // comes.
        askAlexaStatus([weak, model](bool answered) {
            // Hidden before the check on the board; it sits on the key window and would otherwise
            // stay there once the board has been released.
            JVProgressHUD::hideHUDForKeyWindow();
            auto self = weak.lock();
            if (!self)
                return;
            if (answered && self->m_alexaSupport)
                self->openAlexaLink(model);
            else
                self->openPage(model);
        });
    }
    // Counts the tap itself, without waiting for a status request still running.
    jv_usageEvent(kAlexaEvent);
}

void JVCollectionBoardView::openPage(const JVBoardCollectionCellModel& model)
{
    if (model.url.empty())
        return;
    // A service's address comes from the cloud: it opens as a link from
    // outside (a web page, or a route that takes outside links), never with
    // the app's own rights.
    if (auto routes = JVModule::routeService())
        routes->openRoute(model.url, Value::dict(), JVRouteOrigin::External);
}

// Title and message are localisation keys, not finished texts. Index 1 is the button that leads to
// the binding screen; any other choice does nothing here.
void JVCollectionBoardView::askForPhone(const std::string& title, const std::string& message)
{
    auto weak = weakFromThis<JVCollectionBoardView>();
    JVAlertView::initWithTitle(jv_localized(title), jv_localized(message), JVAlertViewStyle::Alert,
        { jv_localized("jv_bind_phone_num_now") }, jv_localized("action_cancel"),
        [weak](const std::shared_ptr<JVAlertView>&, long index) {
            auto self = weak.lock();
            if (self && index == 1)
                self->gotoBindingViewController();
        })
        ->show();
}

void JVCollectionBoardView::gotoBindingViewController()
{
    if (auto login = JVModule::serviceOfProtocol<JVLoginProtocol>())
        login->gotoMobileBindingViewController(nullptr, jv_localized("mobile_binding"));
}

void JVCollectionBoardView::didSelectItem(std::size_t index)
{
    if (index >= m_dataArray.size())
        return;
    // A copy, so the model stays valid should something called below replace m_dataArray.
    const auto model = m_dataArray[index];
    bool hasPhone = JarvoUser::sharedInstance() && !JarvoUser::sharedInstance()->mobile().empty();
    if (model.nameKey == "personal_push_call_service") {
        // Sent before the phone check, so taps that end in the binding alert count too.
        jv_usageEvent(kCallServiceEvent);
        if (hasPhone)
            openPage(model);
        else
            askForPhone("jv_simple_confirm_title", "scene_bind_phone_tips");
        return;
    }
    if (model.nameKey == "personal_push_sms_service") {
        if (hasPhone)
            openPage(model);
        else
            askForPhone("scene_usage_tip", "scene_bind_note_tips");
        return;
    }
    if (model.nameKey == "personal_speech_service_alexa")
        return openAlexa(model);
    // Camera services are told apart by the name shown, as the board's
    // configuration may give them any key.
    if (model.nameKey != "personal_speech_service_google") {
        // The first name that matches sends its event and ends the loop only; the page is opened
        // below with or without a match.
        for (const auto& [nameKey, event] : { std::pair { "personal_ipc_service_body_detection", kBodyDetectionEvent },
                 std::pair { "personal_ipc_service_cloud_storage", kCloudStorageEvent },
                 std::pair { "personal_ipc_service_order_list", kOrderListEvent } }) {
            if (model.name == jv_localized(nameKey)) {
                jv_usageEvent(event);
                break;
            }
        }
    }
    // Reached by the Google item, the camera services and every key not handled above.
    openPage(model);
}

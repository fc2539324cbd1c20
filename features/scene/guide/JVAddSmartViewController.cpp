/*
 * Lays out the chooser and turns its taps into routes. Each time the controller is about to
 * appear, it replaces the row on its plain full-screen view with a new one. The row places its
 * labels, cards and close button in its constructor, from the frame it is given and with no later
 * layout step, so that frame must already have its final size. Taps do not call back into the
 * controller; they go out through the module's route service.
 */
#include "features/scene/guide/JVAddSmartViewController.h"

#include "features/scene/module/JVSceneRoutes.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/text/NSAttributedString.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVAddSmartViewTableViewCell);
JV_REGISTER_CLASS(JVAddSmartViewController);

namespace {

constexpr const char* kImages = "JVSmartSceneModule.bundle/images/";

std::string image(const char* name) { return std::string(kImages) + name; }

// Does nothing when there is no route service, so the tap is then dropped.
void openRoute(const char* host)
{
    if (auto routes = JVModule::routeService())
        routes->openRoute(std::string("jarvoSmart://") + host, Value());
}

// Used both to measure a description and to draw it; if the two differed in font or line spacing,
// the label's height would no longer fit its text.
NSTextAttributes descriptionAttributes()
{
    auto style = std::make_shared<NSParagraphStyle>();
    style->setLineSpacing(JVAddSmartViewTableViewCell::kLineSpace);
    NSTextAttributes a;
    a.font = UIFont::systemFontOfSize(JVAddSmartViewTableViewCell::subTitleFontSize());
    a.foregroundColor = UIColor::whiteColor();
    a.paragraphStyle = style;
    return a;
}

// Must equal the text width makeCard leaves on a card: 30 for the card's side margins, 104 before
// the text and 48 after it make 182, the same as 119 + 63. On a 375 pt screen both give 193.
double descriptionWidth() { return JV_ScreenWidth() - 119 - 63; }

} // namespace

double JVAddSmartViewTableViewCell::subTitleFontSize() { return JV_ScreenWidth() == 320 ? 10 : 13; }

// Centres title and description as one block: 28 for the title, 8 between, then h. With h = 40 the
// offset is -23.5, so on a 137 pt card the title's centre is at 45, the title runs from 31 to 59
// and the text from 67 to 107, half a point off the middle.
double JVAddSmartViewTableViewCell::titleCenterYOffset(double h) { return 20.5 - (h + 48) / 2; }

double JVAddSmartViewTableViewCell::descriptionHeight(const std::string& text)
{
    UILabel probe;
    // Zero lifts the line limit, so the height covers the whole text.
    probe.setNumberOfLines(0);
    probe.setAttributedText(NSAttributedString(text, descriptionAttributes()));
    return probe.sizeThatFits({ descriptionWidth(), 100000 }).height;
}

double JVAddSmartViewTableViewCell::closeButtonBottomGap(bool notch, double screenHeight)
{
    // A notch settles the gap whatever the height; otherwise a 480 pt screen gives 0 and a 568 pt
    // one 36.
    if (notch)
        return 70;
    return screenHeight >= 481 ? 36 : 0;
}

JVAddSmartViewTableViewCell::JVAddSmartViewTableViewCell(const CGRect& frame)
    : UIView(frame)
{
    double w = frame.size.width, h = frame.size.height;
    // The subtitle and the cards are placed from this y. On a 375 x 667 pt screen without a notch
    // the row is 647 high: title at 106, subtitle at 154, cards at 210 and 363. The close button
    // is placed from the bottom instead, at 563.
    auto title = std::make_shared<UILabel>(CGRect::make(0, h / 2 - kViewTitleOffset - 41 / 2.0, w, 41));
    title->setText(jv_localized("jv_add_smart"));
    title->setFont(UIFont::boldSystemFontOfSize(34));
    title->setTextColor(JV_HexColor(0x1D1D22));
    title->setTextAlignment(NSTextAlignment::Center);
    addSubview(title);
    double subtitleY = title->frame().origin.y + 41 + 7;
    auto subtitle = std::make_shared<UILabel>(CGRect::make(0, subtitleY, w, 24));
    subtitle->setText(jv_localized("jv_please_select_type"));
    subtitle->setFont(UIFont::systemFontOfSize(17));
    subtitle->setTextColor(JV_HexColor(0xA2A3AA));
    subtitle->setTextAlignment(NSTextAlignment::Center);
    addSubview(subtitle);
    double sceneY = subtitleY + 24 + 32;
    m_sceneCard = makeCard(sceneY, "jv_add_scene_bg", "jv_smart_manual", "jv_scene", "jv_add_scene_desc", "add_scene");
    m_autoCard = makeCard(sceneY + kCardHeight + 16, "jv_add_auto_bg", "jv_smart_auto", "jv_automatic", "jv_add_automatic_desc",
        "add_auto");
    m_sceneCard->addTarget([](UIControl&) { openRoute(JV_URL_SMARTSCENE_JV_ADD_SCENE); }, UIControlEventTouchUpInside);
    m_autoCard->addTarget([](UIControl&) { openRoute(JV_URL_SMARTSCENE_JV_ADD_AUTO); }, UIControlEventTouchUpInside);

    m_close = std::make_shared<UIButton>();
    double bottom = h - closeButtonBottomGap(JV_IsNotchScreen(), JV_ScreenHeight());
    m_close->setFrame(CGRect::make((w - 48) / 2, bottom - 48, 48, 48));
    m_close->setImage(UIImage::imageNamed(image("jv_circle_cancel")), UIControlStateNormal);
    m_close->setAccessibilityIdentifier("add_cancel");
    m_close->addTarget([](UIControl&) { openRoute(JV_URL_SMARTSCENE_JV_SCENE_DISMISS); }, UIControlEventTouchUpInside);
    addSubview(m_close);
}

// Returns a card already added to the row. The texts come in as localisation keys, the pictures as
// names without their folder.
std::shared_ptr<UIControl> JVAddSmartViewTableViewCell::makeCard(double y, const char* background, const char* icon,
    const char* titleKey, const char* descriptionKey, const char* identifier)
{
    double w = frame().size.width - 30;
    auto card = std::make_shared<UIControl>();
    card->setFrame(CGRect::make(15, y, w, kCardHeight));
    card->layer()->setCornerRadius(8);
    card->layer()->setMasksToBounds(true);
    card->setAccessibilityIdentifier(identifier);
    card->setAccessibilityLabel(jv_localized(titleKey));
    auto back = std::make_shared<UIImageView>(CGRect::make(0, 0, w, kCardHeight));
    back->setImage(UIImage::imageNamed(image(background)));
    back->setUserInteractionEnabled(false);
    card->addSubview(back);
    auto iconView = std::make_shared<UIImageView>(CGRect::make(25, (kCardHeight - 54) / 2, 54, 54));
    iconView->setImage(UIImage::imageNamed(image(icon)));
    iconView->setContentMode(UIViewContentMode::ScaleAspectFill);
    card->addSubview(iconView);
    std::string description = jv_localized(descriptionKey);
    // Measured before the title is placed, since the title's position depends on this height.
    double h = descriptionHeight(description);
    double centre = kCardHeight / 2 + titleCenterYOffset(h);
    double textX = 25 + 54 + 25;
    auto title = std::make_shared<UILabel>(CGRect::make(textX, centre - 14, w - textX - 16 - 16 - 16, 28));
    title->setText(jv_localized(titleKey));
    title->setFont(UIFont::boldSystemFontOfSize(20));
    title->setTextColor(UIColor::whiteColor());
    title->setAccessibilityIdentifier(identifier);
    card->addSubview(title);
    auto text = std::make_shared<UILabel>(CGRect::make(textX, centre + 14 + 8, w - textX - 16 - 16 - 16, h));
    text->setNumberOfLines(3);
    text->setAttributedText(NSAttributedString(description, descriptionAttributes()));
    card->addSubview(text);
    auto arrow = std::make_shared<UIImageView>(CGRect::make(w - 16 - 16, (kCardHeight - 16) / 2, 16, 16));
    arrow->setImage(UIImage::imageNamed(image("jv_white_arrow")));
    arrow->setContentMode(UIViewContentMode::ScaleAspectFit);
    card->addSubview(arrow);
    addSubview(card);
    return card;
}

double JVAddSmartViewController::viewHeight()
{
    // A 812 pt screen with a notch gives 734, a 667 pt one without gives 647. The 44 or 20 taken
    // off for the top must match the row's y in loadData, or the close button would shift.
    return JV_IsNotchScreen() ? JV_ScreenHeight() - 44 - 34 : JV_ScreenHeight() - 20;
}

void JVAddSmartViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarHidden(*this, true);
    m_table = std::make_shared<UIView>();
    m_table->setFrame(CGRect::make(0, 0, JV_ScreenWidth(), JV_ScreenHeight()));
    m_table->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(m_table);
}

void JVAddSmartViewController::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    loadData();
}

void JVAddSmartViewController::loadData()
{
    // The old row has to go first, or each appearance would leave another one beneath the new.
    if (m_row)
        m_row->removeFromSuperview();
    // Below the status strip, as the table's one row.
    double top = JV_IsNotchScreen() ? 44 : 20;
    m_row = std::make_shared<JVAddSmartViewTableViewCell>(CGRect::make(0, top, JV_ScreenWidth(), viewHeight()));
    m_table->addSubview(m_row);
}

/*
 * Holds the country and the account being typed for the add-share form. The country lives in
 * m_countryCode and m_countryName; cellWillAppear and the picker's answer both write the pair and
 * then call refreshCountry, which puts it on screen. A tap on the country line runs selectCountry,
 * which presents the picker with this cell as its delegate, and the answer comes back through
 * didSelectCountry_model. The account is kept nowhere but in its text field.
 */
#include "features/devicedetail/share/cells/JVDeviceAddShareUserCell.h"

#include <algorithm>
#include <cmath>

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/base/session/JarvoUser.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/country/JXCountryService.h"

JV_REGISTER_CLASS(JVDeviceAddShareUserCell);

namespace {

std::shared_ptr<UILabel> caption(const std::string& key)
{
    auto l = std::make_shared<UILabel>();
    l->setFont(UIFont::systemFontOfSize(16));
    l->setTextColor(JV_HexColor(0x22242C));
    l->setText(jv_localized(key));
    return l;
}

std::shared_ptr<UIView> rule()
{
    auto v = std::make_shared<UIView>();
    v->setBackgroundColor(JV_HexColor(0xE5E5E5));
    return v;
}

} // namespace

std::string JVDeviceAddShareUserCell::countryText(const std::string& name, const std::string& code)
{
    return name.empty() ? "+" + code : name + " +" + code;
}

void JVDeviceAddShareUserCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(UIColor::whiteColor());
    m_gap = std::make_shared<UIView>();
    m_gap->setBackgroundColor(JV_HexColor(0xF8F8F8));
    m_countryView = std::make_shared<UIView>();
    m_countryView->setAccessibilityIdentifier("share_country");
    // The cell owns the country view and, through it, the recognizer; a strong capture would close
    // that ring and keep the cell alive for good.
    std::weak_ptr<JVDeviceAddShareUserCell> weak = weakFromThis<JVDeviceAddShareUserCell>();
    m_countryView->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->selectCountry();
    }));
    m_countryCaption = caption("login_choose_country");
    m_region = caption("");
    m_region->setText("");
    m_region->setAccessibilityIdentifier("share_country_name");
    m_arrow = std::make_shared<UIImageView>(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/cell_view_arrow"));
    m_countryRule = rule();
    m_accountCaption = caption("account");
    m_accountField = std::make_shared<UITextField>();
    m_accountField->setFont(UIFont::systemFontOfSize(16));
    m_accountField->setPlaceholder(jv_localized("account_not_empty"));
    m_accountField->setAccessibilityIdentifier("addshare_account");
    m_accountRule = rule();
    contentView()->addSubview(m_gap);
    contentView()->addSubview(m_countryView);
    m_countryView->addSubview(m_countryCaption);
    m_countryView->addSubview(m_region);
    m_countryView->addSubview(m_arrow);
    contentView()->addSubview(m_countryRule);
    contentView()->addSubview(m_accountCaption);
    contentView()->addSubview(m_accountField);
    contentView()->addSubview(m_accountRule);
}

// With neither a listed region nor a user, the code and name stay as they were. The account field
// is not touched here.
void JVDeviceAddShareUserCell::cellWillAppear()
{
    // The device's region; the account's own dialling code when the region
    // is not in the country list.
    if (auto mine = JXCountryService::getCurrentCountryModel()) {
        m_countryCode = mine->countryCode;
        m_countryName = mine->countryName;
    } else if (auto user = JarvoUser::sharedInstance()) {
        m_countryCode = user->phoneCode();
        // The user supplies a code but no name; a name left from before would stand next to a code
        // that is not its own.
        m_countryName.clear();
    }
    refreshCountry();
    setNeedsLayout();
}

void JVDeviceAddShareUserCell::refreshCountry() { m_region->setText(countryText(m_countryName, m_countryCode)); }

void JVDeviceAddShareUserCell::selectCountry()
{
    auto picker = std::make_shared<JXSelectCountryViewController>();
    // The cast crosses from the cell's object base to its second base, the delegate interface, so
    // the cell must be owned by a shared_ptr when this runs.
    picker->setDelegate(std::dynamic_pointer_cast<ATSelectCountryDelegate>(shared_from_this()));
    setJv_topBarCenterItem(*picker, JVNavigationBarItem::centerItem(jv_localized("choose_country_code")));
    // The navigation controller carries the title bar set above and is also what
    // didSelectCountry_model dismisses. With no top screen nothing is presented.
    if (auto top = JV_TopViewController())
        top->presentViewController(JVNavigationController::initWithRootViewController(picker), true);
}

void JVDeviceAddShareUserCell::didSelectCountry_model(JXSelectCountryViewController& picker, const JXCountryModel& model)
{
    // A record without a code would leave nothing to send: the choice stays.
    if (!model.countryCode.empty()) {
        m_countryCode = model.countryCode;
        m_countryName = model.countryName;
        // New text is enough here: the region label's frame depends on the captions and the row's
        // width, not on the country, so no layout pass is asked for.
        refreshCountry();
    }
    // Outside the check above, so the picker closes even when its answer was not taken.
    if (auto nav = picker.navigationController())
        nav->dismissViewControllerAnimated(true);
}

void JVDeviceAddShareUserCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    const double w = contentView()->bounds().size.width;
    m_gap->setFrame({ 0, 0, w, 16 });
    // The gap of 16 and two lines of 56 add up to kHeight, 128; a change to these numbers must be
    // made there too.
    m_countryView->setFrame({ 0, 16, w, 56 });
    // 80 points, or more when a language's caption needs it.
    const double caption = std::max({ 80.0, std::ceil(m_countryCaption->sizeThatFits({ w, 56 }).width),
        std::ceil(m_accountCaption->sizeThatFits({ w, 56 }).width) });
    m_countryCaption->setFrame({ 16, 0, caption, 56 });
    const double regionLeft = 16 + caption + 20;
    m_arrow->setFrame({ w - 16 - 7.5, (56 - 13) / 2, 7.5, 13 });
    // Stops 8 points short of the arrow: at width 375 the region runs from 133 to 343.5 and the
    // arrow starts at 351.5.
    m_region->setFrame({ regionLeft, 0, std::max(0.0, w - 16 - 7.5 - 8 - regionLeft), 56 });
    m_countryRule->setFrame({ regionLeft, 16 + 56 - 0.5, std::max(0.0, w - regionLeft), 0.5 });
    // The country caption sits inside m_countryView and starts at 0, while this one sits in the
    // content view and needs the full offset of 72.
    m_accountCaption->setFrame({ 16, 16 + 56, caption, 56 });
    m_accountField->setFrame({ regionLeft, 16 + 56, std::max(0.0, w - regionLeft), 56 });
    m_accountRule->setFrame({ regionLeft, 16 + 56 + 56 - 0.5, std::max(0.0, w - regionLeft), 0.5 });
}

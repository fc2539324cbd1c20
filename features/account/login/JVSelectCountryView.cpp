/*
 * Shows the chosen country in a tappable row and opens a picker to change it. The name, code and
 * abbreviation come from the configured fixed code or else the current country, and later from
 * setCountryAbb or the picker; loadData then redraws the label from them. A fixed code locks the
 * row: no arrow, no tap, and setCountryAbb is ignored.
 */
#include "features/account/login/JVSelectCountryView.h"

#include "features/account/login/JVLoginModuleBiz.h"
#include "features/account/login/JVLoginModuleUIConfigBiz.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSelectCountryView);

// Construction takes two steps because build needs a shared pointer to the view, which does not
// exist yet inside a constructor.
std::shared_ptr<JVSelectCountryView> JVSelectCountryView::make()
{
    auto view = std::make_shared<JVSelectCountryView>();
    view->build();
    return view;
}

bool JVSelectCountryView::fixed() const
{
    auto code = JVLoginModuleUIConfigBiz::fixedCountryCode();
    return code && !code->empty();
}

void JVSelectCountryView::build()
{
    auto me = sharedFromThis<JVSelectCountryView>();
    initData();
    m_countryLabel = std::make_shared<UILabel>();
    m_countryLabel->setFont(UIFont::systemFontOfSize(16));
    m_arrowImageView = std::make_shared<UIImageView>(UIImage::imageNamed("JVLoginModule.bundle/images/jv_index_arrow"));
    m_arrowImageView->setContentMode(UIViewContentMode::Center);
    // Hidden but not left out: the label's right edge is tied to it. In a row 300 points wide the
    // arrow starts at 270, so the label ends at 260 at the latest.
    m_arrowImageView->setHidden(fixed());
    m_line = std::make_shared<UIView>();
    m_line->setBackgroundColor(JV_HexColor(0xE6E6E6));
    addSubview(m_countryLabel);
    addSubview(m_arrowImageView);
    addSubview(m_line);
    m_countryLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.height().equalTo(40);
        make.left().top().equalTo(me);
        make.right().lessThanOrEqualTo(m_arrowImageView->mas_left()).offset(-10);
    });
    m_arrowImageView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.height().equalTo(m_countryLabel);
        make.right().top().equalTo(me);
        make.width().equalTo(30);
    });
    m_line->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(m_countryLabel->mas_bottom());
        make.height().equalTo(1);
        // Pinning the line to the bottom gives the row its own height, 40 + 1 = 41 points, so
        // pages using it need not set one.
        make.left().right().bottom().equalTo(me);
    });
    loadData();
    // Decided once, at build time. The view owns the recogniser, hence the weak capture.
    if (!fixed()) {
        std::weak_ptr<JVSelectCountryView> weak = me;
        addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
            if (auto self = weak.lock())
                self->showSelectCountryVC();
        }));
    }
}

void JVSelectCountryView::initData()
{
    m_showCountryCode = true;
    // The fixed code wins over the current country. When no country matches it, the code is kept
    // and the name is left empty.
    if (auto code = JVLoginModuleUIConfigBiz::fixedCountryCode(); code && !code->empty()) {
        m_countryCode = *code;
        auto country = JVLoginModuleBiz::getCountryModelWithCountryCode(*code);
        m_countryName = country ? country->countryName : std::string();
        return;
    }
    if (auto country = JXCountryService::getCurrentCountryModel()) {
        m_countryName = country->countryName;
        m_countryCode = country->countryCode;
        m_countryAbb = country->countryAbb;
    }
}

void JVSelectCountryView::loadData()
{
    // The label may not exist yet when a setter runs before build. With name France and code 33 it
    // reads "France +33", or just "France" when codes are hidden.
    if (m_countryLabel)
        m_countryLabel->setText(m_showCountryCode ? m_countryName + " +" + m_countryCode : m_countryName);
}

// Does not tell the delegate; only a choice in the picker does.
void JVSelectCountryView::setCountryAbb(const std::string& abb)
{
    if (fixed())
        return;
    m_countryAbb = abb;
    auto country = JVLoginModuleBiz::getCountryModelWithAbb(abb);
    m_countryCode = country ? country->countryCode : std::string();
    m_countryName = country ? country->countryName : std::string();
    loadData();
}

void JVSelectCountryView::setShowCountryCode(bool show)
{
    m_showCountryCode = show;
    loadData();
}

void JVSelectCountryView::showSelectCountryVC()
{
    auto picker = std::make_shared<JXSelectCountryViewController>();
    picker->setDelegate(std::static_pointer_cast<ATSelectCountryDelegate>(sharedFromThis<JVSelectCountryView>()));
    // Presented with its own navigation controller rather than pushed, which is why the selection
    // callback dismisses it.
    if (auto top = JV_TopViewController())
        top->presentViewController(JVNavigationController::initWithRootViewController(picker), true);
}

void JVSelectCountryView::didSelectCountry_model(JXSelectCountryViewController& picker, const JXCountryModel& model)
{
    picker.dismissViewControllerAnimated(true);
    // Has to run before the fields below are overwritten, as it compares with the old code. A
    // delegate that reads this row during the calls therefore still sees the previous country and
    // should use the arguments.
    if (model.countryCode != m_countryCode) {
        if (auto delegate = m_delegate.lock()) {
            delegate->countryAbbDidChanged(model.countryAbb);
            delegate->countryAbbDidChanged_countryCode(model.countryAbb, model.countryCode);
        }
    }
    m_countryName = model.countryName;
    m_countryCode = model.countryCode;
    m_countryAbb = model.countryAbb;
    loadData();
}

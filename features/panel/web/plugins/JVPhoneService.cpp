/*
 * Keeps one number in a single shared instance and lets the sheet's actions read it when they are
 * tapped. handlePhoneNumber stores the number before it builds the sheet, and call, copy and
 * addContact each test it again because they run later, from the sheet. The instance is also the
 * delegate of the contact editor, so the editor's end comes back here to be dismissed.
 */
#include "features/panel/web/plugins/JVPhoneService.h"

#include "features/panel/web/JVHybridContainerVC.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/pasteboard/UIPasteboard.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

std::shared_ptr<JVPhoneService> JVPhoneService::sharedInstance()
{
    // The holder is allocated once and never deleted, so the service is not torn down with the
    // other statics at exit. It has to be a shared_ptr, since addContact calls shared_from_this.
    static auto& instance = *new auto(std::make_shared<JVPhoneService>());
    return instance;
}

std::shared_ptr<UIAlertController> JVPhoneService::handlePhoneNumber(const std::string& number)
{
    m_phoneNum = number;
    auto sheet = UIAlertController::alertControllerWithTitle(std::nullopt, std::nullopt,
        UIAlertControllerStyle::ActionSheet);
    // The actions hold the service weakly, so a sheet that is still open does not extend its life.
    std::weak_ptr<JVPhoneService> weak = sharedInstance();
    sheet->addAction(UIAlertAction::actionWithTitle(jv_localized("cancel"), UIAlertActionStyle::Cancel, nullptr));
    sheet->addAction(UIAlertAction::actionWithTitle(jv_localized("jv_make_call"), UIAlertActionStyle::Default,
        [weak](UIAlertAction&) {
            if (auto self = weak.lock())
                self->call();
        }));
    sheet->addAction(UIAlertAction::actionWithTitle(jv_localized("jv_copy"), UIAlertActionStyle::Default,
        [weak](UIAlertAction&) {
            if (auto self = weak.lock())
                self->copy();
        }));
    sheet->addAction(UIAlertAction::actionWithTitle(jv_localized("jv_add_new_contact"), UIAlertActionStyle::Default,
        [weak](UIAlertAction&) {
            if (auto self = weak.lock())
                self->addContact();
        }));
    // Without a top screen nothing is presented, but the caller still gets the sheet.
    if (auto top = JV_TopViewController())
        top->presentViewController(sheet, true);
    return sheet;
}

void JVPhoneService::call() const
{
    if (!m_phoneNum.empty())
        JVHybridContainerVC::environment().openExternalURL("tel:" + m_phoneNum);
}

void JVPhoneService::copy() const
{
    if (m_phoneNum.empty())
        return;
    UIPasteboard::generalPasteboard().setString(m_phoneNum);
    JXProgressUtils::showError(jv_localized("jv_copied"));
}

void JVPhoneService::addContact()
{
    if (m_phoneNum.empty())
        return;
    // Looked up before the editor is built, since without a presenter the editor could not be
    // shown.
    auto top = JV_TopViewController();
    if (!top)
        return;
    CNMutableContact contact;
    contact.phoneNumbers.push_back({ "", m_phoneNum });
    auto editor = CNContactViewController::viewControllerForNewContact(std::move(contact));
    editor->setDelegate(std::static_pointer_cast<CNContactViewControllerDelegate>(shared_from_this()));
    auto navigation = UINavigationController::initWithRootViewController(editor);
    // The editor draws its own Cancel, title and Done: no empty bar above them.
    navigation->setNavigationBarHidden(true, false);
    top->presentViewController(navigation, true);
}

void JVPhoneService::contactViewController_didCompleteWithContact(CNContactViewController& editor,
    const std::optional<CNContact>&)
{
    // The presented controller is the navigation controller around the editor, so its presenter
    // does the dismissing. An editor without one stands for itself.
    std::shared_ptr<UIViewController> shown = editor.navigationController();
    if (!shown)
        shown = editor.sharedFromThis<UIViewController>();
    if (auto presenter = shown->presentingViewController())
        presenter->dismissViewControllerAnimated(true);
}

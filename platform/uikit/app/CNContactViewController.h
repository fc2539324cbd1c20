#pragma once
// CNContactViewController: the system's editor of a new contact. It shows
// the given name, family name, company and phone number of the contact it
// was made with (a number prefilled stays in its place), "Cancel" and
// "Done". Done saves the contact into the address book (CNContactStore)
// and tells the delegate with the saved contact; an empty one is not
// saved and the editor says so. Cancel tells the delegate with nothing.
// Whoever presented it dismisses it when told.
//
//   auto editor = CNContactViewController::viewControllerForNewContact(contact);
//   editor->setDelegate(self);
//   top->presentViewController(UINavigationController::initWithRootViewController(editor), true);
//
// Identifiers: "contact_editor_given_name", "contact_editor_family_name",
// "contact_editor_company", "contact_editor_phone", "contact_editor_cancel",
// "contact_editor_done", "contact_editor_error". Its texts are the
// system's own, in English, as the share sheet's are.
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>

#include "platform/foundation/CNContactStore.h"
#include "platform/uikit/controllers/UIViewController.h"

class CNContactViewController;
class UIButton;
class UILabel;
class UITextField;

class CNContactViewControllerDelegate {
public:
    virtual ~CNContactViewControllerDelegate() = default;
    // The saved contact, or nullopt when the user cancelled.
    virtual void contactViewController_didCompleteWithContact(CNContactViewController& editor,
        const std::optional<CNContact>& contact) = 0;
};

class CNContactViewController : public UIViewController {
    JV_CLASS(CNContactViewController, UIViewController)
public:
    static std::shared_ptr<CNContactViewController> viewControllerForNewContact(CNContact contact);

    void setDelegate(std::weak_ptr<CNContactViewControllerDelegate> delegate) { m_delegate = std::move(delegate); }
    // What the fields say now.
    CNContact contact() const;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void done();
    void cancel();

private:
    CNContact m_contact;
    std::weak_ptr<CNContactViewControllerDelegate> m_delegate;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UIButton> m_cancel, m_done;
    std::shared_ptr<UITextField> m_given, m_family, m_company, m_phone;
    std::shared_ptr<UILabel> m_error;
};

#pragma once
// JVPhoneService: the sheet a page's phone number opens, with the
// localised "cancel", "jv_make_call" (hands "tel:<number>" to the system),
// "jv_copy" (the general pasteboard, then "jv_copied" is shown) and
// "jv_add_new_contact" (the system's new-contact editor with the number,
// unlabelled, in a navigation controller presented from the top screen;
// dismissed when it finishes, saved or not). A new number replaces the
// kept one; with an empty number the sheet still shows and its actions do
// nothing.
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/app/CNContactViewController.h"

class UIAlertController;

class JVPhoneService : public CNContactViewControllerDelegate, public std::enable_shared_from_this<JVPhoneService> {
public:
    static std::shared_ptr<JVPhoneService> sharedInstance();

    const std::string& phoneNum() const { return m_phoneNum; }
    // Shows the sheet from the top screen; it is also returned.
    std::shared_ptr<UIAlertController> handlePhoneNumber(const std::string& number);

    void contactViewController_didCompleteWithContact(CNContactViewController& editor,
        const std::optional<CNContact>& contact) override;

private:
    void call() const;
    void copy() const;
    void addContact();

    std::string m_phoneNum;
};

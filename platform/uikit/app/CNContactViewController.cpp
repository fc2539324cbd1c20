/*
 * Builds an editor over a copy of a contact and reports the outcome to a delegate. viewDidLoad()
 * fills the fields from the copy, and contact() lays their texts back over it, so details the
 * editor does not show survive. done() saves that result and reports only on success, while
 * cancel() reports without saving. The buttons and the delegate are linked weakly, so neither
 * keeps the editor or its owner alive.
 */
#include "platform/uikit/app/CNContactViewController.h"

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UITextField.h"

JV_REGISTER_CLASS(CNContactViewController);

namespace {

constexpr double kBarHeight = 44;
constexpr double kFieldHeight = 44;

std::shared_ptr<UIButton> barButton(const std::string& title, const std::string& identifier, bool bold)
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::colorWithHex(0x007AFF), UIControlStateNormal);
    button->titleLabel()->setFont(bold ? UIFont::boldSystemFontOfSize(17) : UIFont::systemFontOfSize(17));
    button->setAccessibilityIdentifier(identifier);
    return button;
}

std::shared_ptr<UITextField> field(const std::string& placeholder, const std::string& text, const std::string& identifier)
{
    auto f = std::make_shared<UITextField>();
    f->setPlaceholder(placeholder);
    f->setText(text);
    f->setBackgroundColor(UIColor::whiteColor());
    f->setAccessibilityIdentifier(identifier);
    return f;
}

} // namespace

// The contact has to be in place before the view loads, because viewDidLoad() reads it once to
// fill the fields.
std::shared_ptr<CNContactViewController> CNContactViewController::viewControllerForNewContact(CNContact contact)
{
    auto editor = std::make_shared<CNContactViewController>();
    editor->m_contact = std::move(contact);
    return editor;
}

CNContact CNContactViewController::contact() const
{
    CNContact c = m_contact;
    // The fields exist only after viewDidLoad(); before that the contact is returned as it was
    // given. One field is tested for all four, as they are made together.
    if (!m_given)
        return c;
    c.givenName = m_given->text();
    c.familyName = m_family->text();
    c.organizationName = m_company->text();
    std::string number = m_phone->text();
    // The field edits the first number only. An entry is added when there is none, so that front()
    // is valid, and the other members of an existing entry are kept.
    if (c.phoneNumbers.empty())
        c.phoneNumbers.push_back({});
    c.phoneNumbers.front().value = number;
    // Drops the entry when the field was left blank, along with other entries that have no value.
    // Clearing the field of a contact with two numbers leaves the second as the only one.
    std::erase_if(c.phoneNumbers, [](const CNLabeledPhoneNumber& p) { return p.value.empty(); });
    return c;
}

void CNContactViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::colorWithWhite(0.94));
    // The controller owns the buttons and they own these handlers; a strong capture would close a
    // cycle and the editor would never be freed.
    std::weak_ptr<CNContactViewController> weak = sharedFromThis<CNContactViewController>();
    m_title = std::make_shared<UILabel>();
    m_title->setText("New Contact");
    m_title->setFont(UIFont::boldSystemFontOfSize(17));
    m_title->setTextAlignment(NSTextAlignment::Center);
    view()->addSubview(m_title);
    m_cancel = barButton("Cancel", "contact_editor_cancel", false);
    m_cancel->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->cancel();
    }, UIControlEventTouchUpInside);
    view()->addSubview(m_cancel);
    m_done = barButton("Done", "contact_editor_done", true);
    m_done->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->done();
    }, UIControlEventTouchUpInside);
    view()->addSubview(m_done);
    m_given = field("First name", m_contact.givenName, "contact_editor_given_name");
    m_family = field("Last name", m_contact.familyName, "contact_editor_family_name");
    m_company = field("Company", m_contact.organizationName, "contact_editor_company");
    // Later numbers are not shown, but contact() still carries them.
    m_phone = field("Phone", m_contact.phoneNumbers.empty() ? std::string() : m_contact.phoneNumbers.front().value,
        "contact_editor_phone");
    m_phone->setKeyboardType(UIKeyboardType::PhonePad);
    for (const auto& f : { m_given, m_family, m_company, m_phone })
        view()->addSubview(f);
    m_error = std::make_shared<UILabel>();
    m_error->setTextColor(UIColor::colorWithHex(0xD93025));
    m_error->setFont(UIFont::systemFontOfSize(13));
    m_error->setNumberOfLines(2);
    m_error->setAccessibilityIdentifier("contact_editor_error");
    view()->addSubview(m_error);
}

void CNContactViewController::viewDidLayoutSubviews()
{
    UIViewController::viewDidLayoutSubviews();
    // A layout pass may come before the views are made, when there is nothing to place.
    if (!m_title)
        return;
    CGRect b = view()->bounds();
    double top = view()->safeAreaInsets().top;
    m_cancel->setFrame(CGRect::make(8, top, 80, kBarHeight));
    m_done->setFrame(CGRect::make(b.width() - 88, top, 80, kBarHeight));
    // Leaves 8 points between the title and each button: at a width of 320, Cancel ends at 88, the
    // title runs from 96 to 224 and Done starts at 232.
    m_title->setFrame(CGRect::make(96, top, b.width() - 192, kBarHeight));
    double y = top + kBarHeight + 24;
    for (const auto& f : { m_given, m_family, m_company }) {
        f->setFrame(CGRect::make(16, y, b.width() - 32, kFieldHeight));
        // The extra point leaves a thin line of background between the fields. With a top inset of
        // 20 they start at 88, 133 and 178, the phone field at 247 and the error text at 303.
        y += kFieldHeight + 1;
    }
    y += 24;
    m_phone->setFrame(CGRect::make(16, y, b.width() - 32, kFieldHeight));
    y += kFieldHeight + 12;
    m_error->setFrame(CGRect::make(16, y, b.width() - 32, 36));
}

// Needs a loaded view, since both outcomes write to the error label.
void CNContactViewController::done()
{
    auto filled = contact();
    auto saved = CNContactStore().saveNewContact(filled);
    // The store decides whether the contact can be saved; isEmpty() only picks the message. The
    // delegate is not told of a failure, so the editor stays up with its fields intact for another
    // try.
    if (!saved) {
        m_error->setText(filled.isEmpty() ? "Enter a name or a number." : "The contact was not saved: " + saved.error().localizedDescription());
        return;
    }
    m_error->setText("");
    // Keeps the store's version before the delegate runs, so contact() called from the delegate
    // builds on what was saved.
    m_contact = *saved;
    if (auto delegate = m_delegate.lock())
        delegate->contactViewController_didCompleteWithContact(*this, *saved);
}

void CNContactViewController::cancel()
{
    // The typed text is dropped unread. A delegate that is already gone is passed over.
    if (auto delegate = m_delegate.lock())
        delegate->contactViewController_didCompleteWithContact(*this, std::nullopt);
}

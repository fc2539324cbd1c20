#pragma once
// JVPhoneService: the sheet a page's phone number opens, with the
// localised "cancel", "jv_make_call" (hands "tel:<number>" to the system)
// and "jv_copy" (the general pasteboard, then "jv_copied" is shown). A new
// number replaces the kept one; with an empty number the sheet still
// shows and its actions do nothing.
//
// This desktop has no address book, so the sheet offers no "add to
// contacts" action.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

class UIAlertController;

class JVPhoneService {
public:
    static std::shared_ptr<JVPhoneService> sharedInstance();

    const std::string& phoneNum() const { return m_phoneNum; }
    // Shows the sheet from the top screen; it is also returned.
    std::shared_ptr<UIAlertController> handlePhoneNumber(const std::string& number);

private:
    void call() const;
    void copy() const;

    std::string m_phoneNum;
};

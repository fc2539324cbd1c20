#pragma once
// JVMenuLabel: a label whose text can be copied from the edit menu. A tap
// opens the menu with its one item, "jv_copy".
//
//   auto id = JVMenuLabel::make();
//   id->setText(devId);
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UIMenuController.h"

class JVMenuLabel : public UILabel, public UIMenuResponder {
    JV_CLASS(JVMenuLabel, UILabel)
public:
    static constexpr const char* kCopyAction = "customCopy:";

    static std::shared_ptr<JVMenuLabel> make();

    // Takes the label first and shows the menu over it, unless it shows.
    void longPress();
    // Puts the text on the general pasteboard; an empty label copies nothing.
    void customCopy();

    bool canBecomeFirstResponder() const override { return true; }
    bool canPerformMenuAction(const std::string& action) const override { return action == kCopyAction; }
    void performMenuAction(const std::string& action) override;
};

#pragma once
// JarvoSmartCopiableLabel: a label whose text a long press offers to copy
// from the edit menu (one "Copy" item; the general pasteboard then holds
// the text). A label without text offers the item too and copies nothing.
// The settings cells' labels become copiable with makeCopiable, which adds
// the press once however often a reused cell asks.
//
//   JarvoSmartCopiableLabel::makeCopiable(*cell->rightTextLabel());
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UIMenuController.h"

class JarvoSmartCopiableLabel : public UILabel, public UIMenuResponder {
    JV_CLASS(JarvoSmartCopiableLabel, UILabel)
public:
    static constexpr const char* kCopyAction = "customCopy:";

    JarvoSmartCopiableLabel();
    // Takes the label first and shows the menu over it, unless it shows.
    void longPress();
    // The label's text to the pasteboard; nothing without text.
    void customCopy();

    bool canBecomeFirstResponder() const override { return true; }
    bool canPerformMenuAction(const std::string& action) const override { return action == kCopyAction; }
    void performMenuAction(const std::string& action) override;

    static void makeCopiable(JarvoSmartCopiableLabel& label);
};

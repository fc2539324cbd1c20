#pragma once
// JarvoSmartCopiableLabel: a label whose text a long press offers to copy
// (one "Copy" choice; the general pasteboard then holds the text). A label
// without text offers the choice too and copies nothing. The settings
// cells' labels become copiable with makeCopiable, which adds the press
// once however often a reused cell asks.
//
//   JarvoSmartCopiableLabel::makeCopiable(*cell->subTitleLabel());
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controls/UILabel.h"

class JarvoSmartCopiableLabel : public UILabel {
    JV_CLASS(JarvoSmartCopiableLabel, UILabel)
public:
    JarvoSmartCopiableLabel();
    void longPress() { showCopyChoice(*this); }
    void customCopy() { copyText(*this); }

    static void makeCopiable(UILabel& label);
    // The one-choice sheet a long press brings.
    static void showCopyChoice(UILabel& label);
    // The label's text to the pasteboard; nothing without text.
    static void copyText(const UILabel& label);
};

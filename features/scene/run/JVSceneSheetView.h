#pragma once
// JVSceneSheetView: what the scene sheets over the whole app share: a view
// of the screen's size on the main window, dimmed black at 70 %, whose dim
// layer swallows touches outside the sheet's cards. Subclasses add their
// cards after cover().
//
//   cover();               // on the main window, dimmed
//   addSubview(card);
//   uncover();             // off the window, empty again
//
// Thread-safety: main thread only.

#include "platform/uikit/view/UIView.h"

class JVSceneSheetView : public UIView {
    JV_CLASS(JVSceneSheetView, UIView)
public:
    bool isShowing() const { return m_showing; }

protected:
    // Puts the dimmed view on the main window, once; false without one.
    bool cover();
    void uncover();

private:
    bool m_showing { false };
};

#pragma once
// JVCloudStorageStateView: the transparent cover of the live page's
// cloud-event strip. Not opened (the default): a title, instructions and
// a button to switch the service on; open and empty: a no-events text and
// a button to the recordings. The owner gives the button its action and
// reads isOpen to know which it is.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"

class JVCloudStorageStateView : public UIView {
    JV_CLASS(JVCloudStorageStateView, UIView)
public:
    explicit JVCloudStorageStateView(const CGRect& frame = {});
    bool isOpen() const { return m_open; }
    // NO shows the not-opened look; YES changes nothing visible.
    void setIsOpen(bool open);
    bool isEmpty() const { return m_empty; }
    // YES shows the empty look, only while open.
    void setIsEmpty(bool empty);

    std::shared_ptr<UIButton> button() const { return m_button; }
    std::shared_ptr<UILabel> textLabel() const { return m_title; }
    std::shared_ptr<UILabel> subTextLabel() const { return m_sub; }
    std::shared_ptr<UILabel> emptyLabel() const { return m_emptyText; }

private:
    void noService();
    void empty();

    bool m_open { false };
    bool m_empty { false };
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UILabel> m_sub;
    std::shared_ptr<UILabel> m_emptyText;
    std::shared_ptr<UIButton> m_button;
};

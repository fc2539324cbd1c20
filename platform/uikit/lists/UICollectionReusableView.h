#pragma once
// UICollectionReusableView: a view a collection view shows for an element
// of its layout (headers, footers, and as UICollectionViewCell the items)
// and reuses by identifier once it leaves the screen.

#include <string>

#include "platform/uikit/view/UIView.h"

class UICollectionViewLayoutAttributes;

class UICollectionReusableView : public UIView {
    JV_CLASS(UICollectionReusableView, UIView)
public:
    UICollectionReusableView() = default;
    explicit UICollectionReusableView(const CGRect& frame) : UIView(frame) {}

    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    void setReuseIdentifier(std::string identifier) { m_reuseIdentifier = std::move(identifier); }
    virtual void prepareForReuse() {}
    // Takes the frame, alpha and hidden state of its element.
    virtual void applyLayoutAttributes(const UICollectionViewLayoutAttributes& attributes);

private:
    std::string m_reuseIdentifier;
};

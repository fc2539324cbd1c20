/*
 * Builds a tappable row for a recording and places its parts by hand, without constraints. Both
 * constructors go through build, which creates the subviews once; their frames are set only in
 * layoutSubviews, from the current bounds and the title's text.
 */
#include "features/messages/cells/JVMessageAudiosView.h"

#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"

#include <algorithm>

JV_REGISTER_CLASS(JVMessageAudiosView);

JVMessageAudiosView::JVMessageAudiosView()
    : UIControl(CGRect {})
{
    build();
}

JVMessageAudiosView::JVMessageAudiosView(const CGRect& frame)
    : UIControl(frame)
{
    build();
}

void JVMessageAudiosView::build()
{
    layer()->setCornerRadius(4);
    setClipsToBounds(true);
    m_back = std::make_shared<UIView>();
    m_back->setBackgroundColor(JV_HexColor(0xF8F8F8));
    m_back->layer()->setCornerRadius(4);
    m_back->setClipsToBounds(true);
    // A plain view takes touches by default; with that off, a tap on the block reaches the control
    // itself.
    m_back->setUserInteractionEnabled(false);
    m_icon = std::make_shared<UIImageView>(UIImage::imageNamed("jv_message_audio_icon"));
    m_icon->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_title = std::make_shared<UILabel>();
    m_title->setFont(UIFont::systemFontOfSize(15));
    m_title->setTextColor(JV_HexColor(0x495054));
    m_arrow = std::make_shared<UIImageView>(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/cell_view_arrow"));
    m_arrow->setContentMode(UIViewContentMode::ScaleAspectFill);
    // The order is the drawing order: the block comes first so that it lies behind the icon.
    for (const auto& v : std::initializer_list<std::shared_ptr<UIView>> { m_back, m_icon, m_title, m_arrow })
        addSubview(v);
}

void JVMessageAudiosView::setTimeText(std::string text)
{
    // The label is set from the member, since the parameter has been moved from. The title's frame
    // is not touched here; layoutSubviews works it out from the new text.
    m_timeText = std::move(text);
    m_title->setText(m_timeText);
}

// The row's layout: the icon 24 x 28 at 20 from the
// left, the block behind it to 20 right of it, the arrow 8 x 14 at 16
// from the right, the title 20 right of the icon up to 8 before the arrow;
// all centred vertically.
void JVMessageAudiosView::layoutSubviews()
{
    UIControl::layoutSubviews();
    CGRect b = bounds();
    double midY = b.size.height / 2;
    m_icon->setFrame({ 20, midY - 14, 24, 28 });
    m_back->setFrame({ 0, 0, 20 + 24 + 20, b.size.height });
    m_arrow->setFrame({ b.size.width - 16 - 8, midY - 7, 8, 14 });
    double titleLeft = 20 + 24 + 20;
    // The very large width asks for the title's natural width on one line.
    double fits = m_title->sizeThatFits({ 1e6, b.size.height }).width;
    // A control 300 wide leaves 300 - 16 - 8 - 8 - 64 = 204 for the title, and a longer text is
    // cut to that. Below 96 the result would be negative, so it is held at 0.
    double width = std::max(0.0, std::min(fits, b.size.width - 16 - 8 - 8 - titleLeft));
    // Measured again at the final width, so that the title is centred by the height it really
    // takes.
    double height = m_title->sizeThatFits({ width, b.size.height }).height;
    m_title->setFrame({ titleLeft, midY - height / 2, width, height });
}

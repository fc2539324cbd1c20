/*
 * Picks a card for the alert type, creates it on first use and keeps it for later calls. Closing a
 * card reaches the delegate through the card's block, while dismissBleAlertView takes the cards
 * down without running it.
 */
#include "uikit/permission/JVBleAlertTool.h"

#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/permission/JVBleAlertLimitView.h"
#include "uikit/permission/JVBleAlertNormalView.h"

bool JVBleAlertTool::usesTwoStepCards() { return true; }

namespace {

template<class Card> void wireClose(Card& card, const std::weak_ptr<JVBleAlertTool>& tool)
{
    // The tool owns the card and the card owns this block, so the tool is held weakly to avoid a
    // cycle.
    card.block = [tool] {
        auto t = tool.lock();
        if (!t)
            return;
        if (auto d = t->delegate(); d && d->respondsToDoSomethingWhenAlertClosed())
            d->doSomethingWhenAlertClosed();
    };
}

} // namespace

std::shared_ptr<JVBleAlertNormalView> JVBleAlertTool::oneBleAlertView()
{
    if (!m_one) {
        m_one = JVBleAlertNormalView::initWithWidth(JV_ScreenWidth());
        // The tool itself must be owned by a shared_ptr, or this weak pointer is empty and the
        // delegate hears nothing.
        wireClose(*m_one, weak_from_this());
    }
    return m_one;
}

std::shared_ptr<JVBleAlertLimitView> JVBleAlertTool::twoBleAlertView()
{
    if (!m_two) {
        m_two = JVBleAlertLimitView::initWithWidth(JV_ScreenWidth());
        wireClose(*m_two, weak_from_this());
    }
    return m_two;
}

void JVBleAlertTool::showBleAertView_inSuperView_topMargin(long type, const std::shared_ptr<UIView>& container, double margin)
{
    std::shared_ptr<JVBleAlertView> card;
    if (type == 1 || type == 2) {
        if (usesTwoStepCards()) {
            auto two = twoBleAlertView();
            // Done before showing, so a card already on screen still changes its step although the
            // show call below returns early.
            two->updateContent(type == 2);
            card = two;
        } else {
            card = oneBleAlertView();
        }
    }
    if (card)
        card->showBleTypeView_topMargin(container, margin);
}

void JVBleAlertTool::dismissBleAlertView()
{
    // Reads the members, not the getters, which would create a card just to dismiss it.
    if (m_two)
        m_two->dismissFromSuperview();
    if (m_one)
        m_one->dismissFromSuperview();
}

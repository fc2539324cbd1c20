/*
 * Renders a controller hierarchy as indented text by walking it depth first. One recursive helper
 * appends to a single string, writing a controller's own line first, then its children, then the
 * controller it presents.
 */
#include "platform/uikit/testing/UIControllerTree.h"

#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controllers/UIViewController.h"

namespace {

const char* appearanceWord(UIViewControllerAppearance state)
{
    switch (state) {
    case UIViewControllerAppearance::Disappeared:
        return "disappeared";
    case UIViewControllerAppearance::Appearing:
        return "appearing";
    case UIViewControllerAppearance::Appeared:
        return "appeared";
    case UIViewControllerAppearance::Disappearing:
        return "disappearing";
    }
    // Reached only by a value outside the listed states; without a default case the compiler can
    // warn when a new state is not handled.
    return "?";
}

// Each level indents by two spaces. The role word, such as "presents", goes before the class name
// and is left out when empty; it must not be null, since its first character is read.
void describe(const UIViewController& c, int depth, const char* role, std::string& out)
{
    out.append(std::size_t(depth) * 2, ' ');
    if (*role)
        out += std::string(role) + " ";
    out += c.className();
    out += " ";
    out += appearanceWord(c.appearanceState());
    if (auto nav = dynamic_cast<const UINavigationController*>(&c)) {
        std::size_t screens = nav->viewControllers().size();
        out += ", " + std::to_string(screens) + (screens == 1 ? " screen" : " screens");
        if (nav->isTransitioning())
            out += ", moving";
        // A count of zero is left out, so the line mentions waiting moves only when there are
        // some.
        if (std::size_t waiting = nav->waitingMoveCount())
            out += ", " + std::to_string(waiting) + (waiting == 1 ? " move waiting" : " moves waiting");
    }
    out += "\n";
    for (const auto& child : c.childViewControllers())
        if (child)
            describe(*child, depth + 1, "", out);
    // A presented controller is indented like a child, and its role word tells the two apart.
    if (auto presented = c.presentedViewController())
        describe(*presented, depth + 1, "presents", out);
}

} // namespace

std::string describeControllerTree(const UIViewController& root)
{
    std::string out;
    describe(root, 0, "", out);
    return out;
}

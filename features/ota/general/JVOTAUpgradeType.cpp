/*
 * Folds a firmware list into one upgrade type, an automatic action and display texts; entries with
 * upgradeStatus 0 count only in noNewVersionMessage.
 */
#include "features/ota/general/JVOTAUpgradeType.h"

JVOTAUpgradeType::Type JVOTAUpgradeType::of(const std::vector<JarvoSmartFirmwareUpgradeModel>& list)
{
    Type type = Quiet;
    bool any = false;
    for (const auto& m : list) {
        if (m.upgradeStatus == 0)
            continue;
        any = true;
        // A status other than 0 or 1 decides at once, even after a forced entry.
        if (m.upgradeStatus != 1)
            return Upgrading;
        // Forced outranks Offer in either order: upgradeType 2 then 0, or 0 then 2, gives Forced.
        // Other values leave the type as it is.
        if (m.upgradeType == 2)
            type = Forced;
        else if (m.upgradeType == 0 && type != Forced)
            type = Offer;
    }
    return any ? type : Nothing;
}

bool JVOTAUpgradeType::hasForceUpgrade(const std::vector<JarvoSmartFirmwareUpgradeModel>& list)
{
    for (const auto& m : list)
        if (m.upgradeType == 2 && m.upgradeStatus != 0)
            return true;
    return false;
}

bool JVOTAUpgradeType::deviceControlType(const std::vector<JarvoSmartFirmwareUpgradeModel>& list)
{
    for (const auto& m : list)
        if (m.controlType && m.upgradeStatus != 0)
            return true;
    return false;
}

JVOTAUpgradeType::Action JVOTAUpgradeType::automaticAction(const std::vector<JarvoSmartFirmwareUpgradeModel>& list,
    bool reachable)
{
    switch (of(list)) {
    case Upgrading:
        // One forced entry brings up the screen even when another has controlType set; reachable
        // plays no part here.
        return !hasForceUpgrade(list) && deviceControlType(list) ? Action::None : Action::UpgradeScreen;
    case Offer:
    case Forced:
        return reachable ? Action::OfferAlert : Action::None;
    default:
        return Action::None;
    }
}

std::string JVOTAUpgradeType::offerMessage(const std::vector<JarvoSmartFirmwareUpgradeModel>& list)
{
    std::string text;
    for (const auto& m : list)
        if (m.upgradeStatus == 1)
            text += m.typeDesc + " : \n" + m.desc + "\n";
    return text;
}

std::string JVOTAUpgradeType::noNewVersionMessage(const std::vector<JarvoSmartFirmwareUpgradeModel>& list)
{
    std::string text;
    // The parentheses limit the choice to the separator; without them the first entry would add
    // nothing and the text would stay empty.
    for (const auto& m : list)
        text += (text.empty() ? "" : "\n") + m.typeDesc + ": " + m.currentVersion;
    return text;
}

/*
 * Picks the dialog page for a model by asking which protocols the object implements. One table
 * drives both lookups, which walk it from the top and return the first match, so the row order is
 * the priority when a model fits several rows.
 */
#include "features/panel/actiondialog/JVSmartActionDialogPageKind.h"

namespace {

// The pointer form of dynamic_cast yields null on a mismatch, where the reference form would
// throw.
template<class P> bool adopts(const JVSmartActionDialogModelProtocol& m) { return dynamic_cast<const P*>(&m) != nullptr; }
template<class P> bool answers(const JVSmartActionDialogEventDelegate& d) { return dynamic_cast<const P*>(&d) != nullptr; }
bool anyDelegate(const JVSmartActionDialogEventDelegate&) { return true; }

} // namespace

const std::array<JVSmartActionDialogPageKindEntry, 7>& JVSmartActionDialogPageKinds()
{
    using K = JVSmartActionDialogPageKind;
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::array<JVSmartActionDialogPageKindEntry, 7> table { {
        { K::Switch, adopts<JVSmartActionDialogSwitchModelProtocol>, answers<JVSmartActionDialogSwitchDelegate> },
        // Any dialog delegate opens the option list.
        { K::Selector, adopts<JVSmartActionDialogSelectorModelProtocol>, anyDelegate },
        { K::Number, adopts<JVSmartActionDialogNumberModelProtocol>, answers<JVDFNumberSliderEventDelegate> },
        { K::Colours, adopts<JVSmartActionDialogColoursModelProtocol>, answers<JVDFColoursSliderEventDelegate> },
        { K::SaturabilityIntensity, adopts<JVDDFSliderColoursSaturabilityModelProtocol>,
            answers<JVDFSaturabilityIntensitySliderEventDelegate> },
        { K::ColoursSaturabilityIntensity, adopts<JVSmartActionDialogSliderColoursSaturabilityIntensityModelProtocol>,
            answers<JVDFColoursSaturabilityIntensitySliderEventDelegate> },
        { K::Timer, adopts<JVSmartActionDialogTimerModelProtocol>, answers<JVDFTimerDialogEventDelegate> },
    } };
    return table;
}

std::optional<JVSmartActionDialogPageKind> JVSmartActionDialogPageKindOfModel(const JVSmartActionDialogModelProtocol* model)
{
    if (!model)
        return std::nullopt;
    for (const auto& e : JVSmartActionDialogPageKinds())
        if (e.modelAdopts(*model))
            return e.kind;
    return std::nullopt;
}

// Both halves of a row must match, so the answer can differ from the model-only lookup. A model
// with the switch and number protocols is a Switch there, but a Number here if its delegate
// answers only the number one. A selector model never gets past the second row, as that row takes
// any delegate.
std::optional<JVSmartActionDialogPageKind> JVSmartActionDialogPageKindOfModel(const JVSmartActionDialogModelProtocol* model,
    const JVSmartActionDialogEventDelegate* delegate)
{
    if (!model || !delegate)
        return std::nullopt;
    for (const auto& e : JVSmartActionDialogPageKinds())
        if (e.modelAdopts(*model) && e.delegateAdopts(*delegate))
            return e.kind;
    return std::nullopt;
}

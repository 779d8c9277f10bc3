/*
 * Holds the texts of the six stretch routines in one table ordered by declaration, and serves
 * their localized names and three steps through L10n::text. randomStretchRoutine builds a
 * candidate list from allCases and drops the excluded raw value. It then asks an injected index
 * source for a position; systemRandomIndex, the default, draws from Qt's global generator.
 */
#include "model/StretchRoutine.h"

#include "model/L10n.h"

#include <QRandomGenerator>
#include <algorithm>
#include <random>
#include <vector>

namespace {

// The keys and default texts for one routine; steps[i] is the default text for stepKeys[i].
struct RoutineTexts {
    const char* nameKey;
    const char* name;
    const char* stepKeys[3];
    const char* steps[3];
};

const RoutineTexts& textsOf(StretchRoutine routine)
{
    // Indexed by declaration order. The deskWristsChest name drops "desk" although its keys keep it.
    static constexpr RoutineTexts table[] = {
        { "stretch_routine.shoulders_neck", "Shoulders & neck",
            { "stretch_routine.shoulders_neck.step1", "stretch_routine.shoulders_neck.step2",
                "stretch_routine.shoulders_neck.step3" },
            { "Roll shoulders back slowly", "Reach both arms overhead", "Gentle neck tilt each side" } },
        { "stretch_routine.upper_body_reach", "Upper body reach",
            { "stretch_routine.upper_body_reach.step1", "stretch_routine.upper_body_reach.step2",
                "stretch_routine.upper_body_reach.step3" },
            { "Interlace fingers and press palms up", "Open the chest, squeeze shoulder blades",
                "Slow forward fold, hang for a breath" } },
        { "stretch_routine.hips_back", "Hips & back",
            { "stretch_routine.hips_back.step1", "stretch_routine.hips_back.step2", "stretch_routine.hips_back.step3" },
            { "Stand and gently twist left, then right", "Hip circles \u2014 three each direction",
                "Soft forward fold with bent knees" } },
        { "stretch_routine.desk_wrists_chest", "Wrists & chest",
            { "stretch_routine.desk_wrists_chest.step1", "stretch_routine.desk_wrists_chest.step2",
                "stretch_routine.desk_wrists_chest.step3" },
            { "Wrist circles, then reverse", "Doorway chest stretch, 20 seconds", "Shake out hands and fingers" } },
        { "stretch_routine.side_body", "Side body",
            { "stretch_routine.side_body.step1", "stretch_routine.side_body.step2", "stretch_routine.side_body.step3" },
            { "Reach right arm up and lean left", "Switch sides and hold a breath",
                "Roll down through the spine slowly" } },
        { "stretch_routine.standing_reset", "Standing reset",
            { "stretch_routine.standing_reset.step1", "stretch_routine.standing_reset.step2",
                "stretch_routine.standing_reset.step3" },
            { "Stand up and plant both feet", "Sweep arms out and up with a deep breath",
                "Shake out arms and legs for 10 seconds" } },
    };
    // The table must have one row per declared routine, so adding a case without a row fails to
    // compile here.
    static_assert(std::size(table) == RawValueTraits<StretchRoutine>::entries.size());
    const std::size_t index = RawValueDetail::indexOf(routine);
    // A value that is no declared case makes indexOf return the size. min turns that into the last
    // row, so the value gets standingReset's texts.
    return table[std::min(index, std::size(table) - 1)];
}

}

QString displayName(StretchRoutine routine)
{
    const RoutineTexts& texts = textsOf(routine);
    return L10n::text(texts.nameKey, texts.name);
}

std::array<QString, 3> steps(StretchRoutine routine)
{
    const RoutineTexts& texts = textsOf(routine);
    return { L10n::text(texts.stepKeys[0], texts.steps[0]), L10n::text(texts.stepKeys[1], texts.steps[1]),
        L10n::text(texts.stepKeys[2], texts.steps[2]) };
}

std::size_t systemRandomIndex(std::size_t count)
{
    // uniform_int_distribution rejects the uneven tail of the generator's range, so there is no modulo bias.
    std::uniform_int_distribution<std::size_t> distribution(0, count - 1);
    // QRandomGenerator meets the uniform random bit generator requirements, so the distribution
    // can draw from the global instance directly.
    return distribution(*QRandomGenerator::global());
}

StretchRoutine randomStretchRoutine(
    std::optional<QAnyStringView> excludingRawValue, const RandomIndexSource& randomIndex)
{
    // Holds the six routines in declaration order; this order decides which candidate index maps
    // to which routine.
    constexpr auto routines = allCases<StretchRoutine>();
    std::vector<StretchRoutine> candidates;
    candidates.reserve(routines.size());
    for (StretchRoutine routine : routines) {
        // The match is exact and case-sensitive. "hipsBack" drops hipsBack and leaves five
        // candidates, while "hipsback" matches nothing and all six stay.
        if (!excludingRawValue || !QAnyStringView::equal(*excludingRawValue, rawValue(routine)))
            candidates.push_back(routine);
    }
    // Only an exclusion that removed every routine leaves nothing; then all of them are in play again.
    if (candidates.empty())
        candidates.assign(routines.begin(), routines.end());

    // With "sideBody" excluded, the candidates are shouldersNeck, upperBodyReach, hipsBack,
    // deskWristsChest and standingReset, so index 4 picks standingReset.
    const std::size_t index = randomIndex(candidates.size());
    Q_ASSERT(index < candidates.size());
    // An out-of-range index from a custom source trips the assert in debug builds; otherwise it is
    // clamped to the last candidate.
    return candidates[std::min(index, candidates.size() - 1)];
}

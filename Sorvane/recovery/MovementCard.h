#pragma once

#include "model/RecoveryType.h"

#include "design/GlassSurface.h"

// The card of a walk or a run break: the type's symbol beside two short lines and, for a run, three
// steps.
class MovementCard final : public GlassCard {
    Q_OBJECT
public:
    // walk or run; any other type gets the walk card.
    explicit MovementCard(RecoveryType type, QWidget* parent = nullptr);

    RecoveryType type() const { return m_type; }

private:
    RecoveryType m_type;
};

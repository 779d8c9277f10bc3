#pragma once

#include "design/GlassSurface.h"
#include <QStringList>

// The hydration break's card: a full glass of water and three short body cues. Read by screen
// readers as one sentence.
class HydrationRecoveryView final : public GlassCard {
    Q_OBJECT
public:
    explicit HydrationRecoveryView(QWidget* parent = nullptr);

    // The cue lines in display order, looked up when the view is made.
    const QStringList& steps() const { return m_steps; }

private:
    QStringList m_steps;
};

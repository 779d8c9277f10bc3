#pragma once

#include "design/GlassSurface.h"

// The eyes break's card: the 20-20-20 rule (every 20 minutes, look 20 feet away for 20 seconds)
// as three equal number chips under a header. Read by screen readers as one sentence.
class EyesRecoveryView final : public GlassCard {
    Q_OBJECT
public:
    explicit EyesRecoveryView(QWidget* parent = nullptr);
};

#pragma once

#include "model/CognitiveLoadLevel.h"
#include "model/RecoveryType.h"

#include <QObject>
#include <QString>
#include <optional>

// What the status item shows: the load level, the running break's type and the tooltip line. AppState
// owns it and is its only writer; the status item observes it. Only real changes are announced.
class MenuBarPresentation final : public QObject {
    Q_OBJECT
    Q_PROPERTY(CognitiveLoadLevel level READ level NOTIFY levelChanged)
    Q_PROPERTY(std::optional<RecoveryType> recoveryType READ recoveryType NOTIFY recoveryTypeChanged)
    Q_PROPERTY(QString tooltip READ tooltip NOTIFY tooltipChanged)

public:
    explicit MenuBarPresentation(QObject* parent = nullptr);

    CognitiveLoadLevel level() const { return m_level; }
    std::optional<RecoveryType> recoveryType() const { return m_recoveryType; }
    QString tooltip() const { return m_tooltip; }

    // Assigns level, recovery type and tooltip in that order, each only when it differs.
    void update(CognitiveLoadLevel level, std::optional<RecoveryType> recoveryType, const QString& tooltip);

signals:
    void levelChanged();
    void recoveryTypeChanged();
    void tooltipChanged();

private:
    CognitiveLoadLevel m_level { CognitiveLoadLevel::fresh };
    std::optional<RecoveryType> m_recoveryType;
    QString m_tooltip;
};

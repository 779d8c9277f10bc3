#pragma once

#include "model/CognitiveLoadLevel.h"

#include <QWidget>

// One full-width card telling what a load level means: the level's symbol on a tile of its colour,
// its name and a sentence.
class AboutLevelRow final : public QWidget {
    Q_OBJECT
public:
    explicit AboutLevelRow(CognitiveLoadLevel level, QWidget* parent = nullptr);

    CognitiveLoadLevel level() const { return m_level; }

    static QString sentence(CognitiveLoadLevel level);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CognitiveLoadLevel m_level;
};

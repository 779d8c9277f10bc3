#pragma once

#include "recovery/InterruptContentView.h"

#include <QWidget>

class QLabel;
class QPushButton;

// A plain stand-in for the prompt's own views: the prompt's title and message with "Take a break" and
// "Later", then the running break with an end button. It acts only through AppState's actions.
class PlaceholderInterruptContent final : public QWidget {
    Q_OBJECT

public:
    explicit PlaceholderInterruptContent(InterruptContentContext context, QWidget* parent = nullptr);

    static std::unique_ptr<QWidget> make(const InterruptContentContext& context);

private:
    void followRecovery();

    InterruptContentContext m_context;
    QLabel* m_title { nullptr };
    QLabel* m_message { nullptr };
    QPushButton* m_accept { nullptr };
    QPushButton* m_later { nullptr };
    QPushButton* m_end { nullptr };
    bool m_showsRecovery { false };
};

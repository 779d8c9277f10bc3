#pragma once

#include "model/RecoveryPrompt.h"
#include "recovery/PromptCanvas.h"

#include <functional>

class MonitoredAppIconProvider;
class PromptButton;
class PromptLevelBadge;
class PromptText;
class PromptUsageContextView;

// The compact form of a prompt: the level badge and a close button, the usage context, the title and
// the message, then "Take a recovery break" at the leading edge and "Later" at the trailing edge.
// It draws no surface of its own; the embedding view supplies it and decides what the actions do.
// Each action runs once per click.
class RecoveryPromptCard final : public PromptCanvas {
    Q_OBJECT
public:
    RecoveryPromptCard(const RecoveryPrompt& prompt, std::function<void()> onLater, std::function<void()> onAccept,
        std::function<void()> onClose, QWidget* parent = nullptr, MonitoredAppIconProvider* iconProvider = nullptr);

    const RecoveryPrompt& prompt() const { return m_prompt; }
    PromptLevelBadge* badge() const { return m_badge; }
    PromptUsageContextView* usageContext() const { return m_usage; }
    PromptText* titleText() const { return m_title; }
    PromptText* messageText() const { return m_message; }
    PromptButton* closeButton() const { return m_close; }
    PromptButton* acceptButton() const { return m_accept; }
    PromptButton* laterButton() const { return m_later; }

private:
    RecoveryPrompt m_prompt;
    PromptLevelBadge* m_badge { nullptr };
    PromptUsageContextView* m_usage { nullptr };
    PromptText* m_title { nullptr };
    PromptText* m_message { nullptr };
    PromptButton* m_close { nullptr };
    PromptButton* m_accept { nullptr };
    PromptButton* m_later { nullptr };
};

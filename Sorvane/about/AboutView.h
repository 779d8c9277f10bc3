#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

class AboutHeroMark;
class AuthorNoteCard;
class FeedbackTransport;
class HowItWorksStrip;
class InteractiveButton;
class QScrollArea;
#include "about/SheetOverlay.h"
class UrlOpening;

// The About page: the brand hero, the author's note, an invitation to donate, the how-it-works
// strip, what the levels mean, what the user controls, what stays private, and the version. While
// the page is on screen the hero pulses and the lit step moves on every 2.6 s; under Reduce Motion
// neither happens and "Watch" stays lit. The page can show the feedback form or the donation sheet
// over itself.
class AboutView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int pageWidth = 640;
    static constexpr int pageHeight = 720;
    static constexpr int stepInterval = 2600; // ms

    AboutView(UrlOpening* urls, FeedbackTransport* feedbackTransport, QWidget* parent = nullptr);

    int activeStep() const { return m_activeStep; }
    bool heroPulse() const { return m_heroPulse; }
    bool isStepTimerRunning() const { return m_stepTimer.isActive(); }
    // What the step timer does on each firing.
    void advanceStep();

    void presentSupportSheet();
    void presentFeedbackSheet();
    SheetOverlay* supportSheet() const { return m_supportSheet; }
    SheetOverlay* feedbackSheet() const { return m_feedbackSheet; }

    HowItWorksStrip* strip() const { return m_strip; }
    AboutHeroMark* heroMark() const { return m_heroMark; }
    AuthorNoteCard* noteCard() const { return m_noteCard; }
    QScrollArea* scrollArea() const { return m_scrollArea; }

    // The privacy sentence for what this build sends: feedback always, update checks and crash
    // reports only when the build has addresses for them.
    static QString privacySentence(bool updatesConfigured, bool crashReportsConfigured);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildContent();
    QWidget* supportCard();
    QWidget* privacyCard();
    void openUrl(const char* address);

    UrlOpening* m_urls { nullptr };
    FeedbackTransport* m_feedbackTransport { nullptr };
    int m_activeStep { 0 };
    bool m_heroPulse { false };
    QTimer m_stepTimer;
    QScrollArea* m_scrollArea { nullptr };
    HowItWorksStrip* m_strip { nullptr };
    AboutHeroMark* m_heroMark { nullptr };
    AuthorNoteCard* m_noteCard { nullptr };
    QPointer<SheetOverlay> m_supportSheet;
    QPointer<SheetOverlay> m_feedbackSheet;
};

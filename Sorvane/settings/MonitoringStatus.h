#pragma once

#include <QString>

class PermissionsManager;

// What the Monitoring section shows for the state of global monitoring and the permissions. A value
// decided from facts alone, so the section and its tests read the same rules.
struct MonitoringStatus {
    enum class Button {
        none,
        // X11 asks no consent: the button checks the session again and explains what is missing.
        checkAgain,
        restart, // relaunches the program
    };

    bool active { false };
    QString symbol;
    QString title;
    QString detail;
    // The inactive form sits in a card with the button.
    bool showsCard { false };
    bool showsRestartText { false };
    Button button { Button::none };
    bool offersTroubleshooting { false };

    // `active` is whether global monitoring runs; the texts are the permission manager's when it
    // does not.
    static MonitoringStatus make(
        bool active, bool needsRestart, const QString& statusTitle, const QString& statusDetail);
    static MonitoringStatus make(bool active, const PermissionsManager& permissions);

    // The translated fixed texts of the section.
    static QString restartText();
    // What "Still not working?" explains: how to get the first missing permission, or, with both in
    // place, how to get monitoring running.
    static QString troubleshootingText(const PermissionsManager* permissions);
    static QString buttonTitle(Button button);
};

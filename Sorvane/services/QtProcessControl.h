/*
 * Declares the ProcessControlling implementation backed by Qt's application and process classes.
 */
#pragma once

#include "services/ProcessControlling.h"

class QtProcessControl final : public ProcessControlling {
public:
    QString applicationFilePath() const override;
    qint64 processId() const override;
    bool startDetached(const QString& program, const QStringList& arguments) override;
    void quit() override;
};

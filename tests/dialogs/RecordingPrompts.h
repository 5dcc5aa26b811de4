#pragma once

// A prompt provider that records the warning boxes instead of showing them.

#include "app/dialogs/PromptProvider.h"

#include <QStringList>

class RecordingPrompts : public PromptProvider
{
public:
    QStringList boxes; // "title: text"
    void warning(QWidget *, const QString &title, const QString &text) override
    {
        boxes << title + QStringLiteral(": ") + text;
    }
};

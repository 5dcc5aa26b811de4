#pragma once

// The sample song of the picture-taking tools: five sentences of four
// seconds each from 1 s on, Chinese and one Latin line.

#include "interfaces/LRCSentenceNode.h"

#include <QList>
#include <QStringList>

namespace SampleLyrics {

inline QList<LRCSentenceNode> song()
{
    const QStringList texts{QStringLiteral("故事的小黄花"), QStringLiteral("从出生那年就飘着"),
                            QStringLiteral("童年的荡秋千"), QStringLiteral("随记忆一直晃到现在"),
                            QStringLiteral("Re So So Si Do Si La")};
    QList<LRCSentenceNode> lines;
    for (int i = 0; i < texts.size(); ++i) {
        LRCSentenceNode line;
        line.index = i;
        line.text = texts.at(i);
        line.startMs = 1000 + 4000 * i;
        line.endMs = line.startMs + 4000;
        line.durationMs = 4000;
        lines << line;
    }
    return lines;
}

} // namespace SampleLyrics

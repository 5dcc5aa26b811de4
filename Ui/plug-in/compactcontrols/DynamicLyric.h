#pragma once

#include "interfaces/LRCSentenceNode.h"

#include <QList>
#include <QWidget>

// The one-line text strip of the compact skins: it shows the playing song's
// title or its lyrics and keeps the lyrics in step with the play position.
// The skin hands it the timed sentences once per song and the position once
// a second; a click switches between title and lyrics and is reported with
// sendHideLyric(), which the skin relays as its Lyrics() signal.
//
// Two designs share this face: TickerLyric (CompactSkinA, BaseToolBar)
// slides the joined sentences past the left edge, LineLyric (CompactSkinB)
// moves them across the centre.
class DynamicLyric : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual void setSongName(const QString &name) = 0;
    virtual void setDynamicLyric(QList<LRCSentenceNode> sentences) = 0;
    virtual void restoreInitState() = 0;

public slots:
    // Seeks the lyric animations to the play position in milliseconds.
    virtual void respTimeDot(int ms) = 0;
    // true pauses, false resumes the lyric animations.
    virtual void respPausePlay(bool pause = false) = 0;
    // Ticker: true shows the title; line: true shows the lyrics.
    virtual void respHideDynamicLyric(bool flag = false) = 0;

signals:
    // After a click that switched the strip, with the new mode.
    void sendHideLyric(bool mode = false);
    // Declared for the skins' sake; no strip emits it.
    void sendSilenceClick(bool muted);
};

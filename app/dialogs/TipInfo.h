#pragma once

// The song hover card beside a song table: title, singer, album, the time
// the song was added and its source, on a round card. The table fills it,
// places it and hides it; the card has no signals of its own.

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;

class TipInfo : public QWidget
{
    Q_OBJECT

public:
    explicit TipInfo(QWidget *parent);

    // The labels' texts, for tests: song, singer, album, added time, source.
    QStringList texts() const;

public slots:
    // [title, artist, album, added-time text, source label]; all empty
    // hides the card, anything else fills and shows it.
    void respSongInfo(QList<QString> &items);

private:
    QLabel *addLabel(const QString &name, Qt::Alignment alignment);

    QLabel *m_song;
    QLabel *m_singer;
    QLabel *m_album;
    QLabel *m_addTime;
    QLabel *m_source;
};

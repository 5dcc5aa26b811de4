#pragma once

// What the back-end tests share: a play queue and a play-list panel that
// stand in for the shell's and the views', connected by name as theirs
// will be, and songs of the local list.

#include "app/core/MusicRecords.h"
#include "app/playlists/backend/MainLabelBE.h"
#include "tests/service/ServiceProtocol.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace BackendTest {

// The service's free-listen songs W0, W1, W2 by "Web", streamed from the
// service itself; the third may carry a genre of its own.
inline std::vector<HarmovoService::Song> webSongPool(const std::string &baseUrl, int lengthMs = 0,
                                                     const std::string &thirdGenre = std::string())
{
    std::vector<HarmovoService::Song> pool;
    for (int i = 0; i < 3; ++i) {
        HarmovoService::Song song;
        song.libId = "w" + std::to_string(i);
        song.title = "W" + std::to_string(i);
        song.artist = "Web";
        song.src = baseUrl + "/songs/w" + std::to_string(i) + ".mp3";
        song.lengthMs = lengthMs;
        song.genre = i == 2 ? thirdGenre : std::string();
        pool.push_back(song);
    }
    return pool;
}

inline QString titlesOf(const QList<MB::MusicInfor> &songs)
{
    QStringList titles;
    for (const MB::MusicInfor &song : songs)
        titles << song.Title;
    return titles.join(QLatin1Char(' '));
}

// What the play queue was told, in order.
struct QueueEvent
{
    enum Kind { List, Play, Drop, Add };
    Kind kind;
    QString name;   // List: the list name
    QString titles; // List, Add: the songs' titles
    int row;        // List: the current row; Play, Drop: the row
    int frame;      // Play, Drop: the playing frame
};

// Keeps the list it is handed and, asked to play a row, "starts" it the
// way the shell's queue does: it tells the back-end that the row plays.
class FakePlayQueue : public QObject
{
    Q_OBJECT
public:
    explicit FakePlayQueue(MainLabelBE *backEnd)
        : m_be(backEnd)
    {
        connect(m_be, SIGNAL(SignalBEUpdateList(QString,QList<MB::MusicInfor>,int)),
                this, SLOT(SlotUpdateSongList(QString,QList<MB::MusicInfor>,int)));
        connect(m_be, SIGNAL(SignalBEPlay(int,int,int)), this, SLOT(SlotBEPlay(int,int,int)));
        connect(m_be, SIGNAL(SignalBEAddSongList(QList<MB::MusicInfor>,bool)),
                this, SLOT(SlotBEAddSongList(QList<MB::MusicInfor>,bool)));
        connect(m_be, SIGNAL(SignalBESelectedItems(QList<int>)), this, SLOT(SlotBESelectedList(QList<int>)));
        connect(m_be, SIGNAL(SignalPlayModel(int)), this, SLOT(SlotPlayModel(int)));
        connect(m_be, SIGNAL(SignalBEModifyName(QString)), this, SLOT(SlotBEModifyName(QString)));
    }

    QList<QueueEvent> events;
    QList<int> modes;
    QList<int> selected;
    QString name;
    QList<MB::MusicInfor> songs;
    int current = -1;
    bool dropped = false;
    // Whether a played row is reported back as started, as a song start does.
    bool reportsStarts = true;

    int count(QueueEvent::Kind kind) const
    {
        int n = 0;
        for (const QueueEvent &e : events)
            n += e.kind == kind;
        return n;
    }
    const QueueEvent *last(QueueEvent::Kind kind) const
    {
        for (int i = events.size() - 1; i >= 0; --i) {
            if (events.at(i).kind == kind)
                return &events.at(i);
        }
        return nullptr;
    }
    QString playingTitle() const
    {
        return current >= 0 && current < songs.size() ? songs.at(current).Title : QString();
    }
    void clear() { events.clear(); modes.clear(); }

public slots:
    void SlotUpdateSongList(const QString &listName, const QList<MB::MusicInfor> &list, int row)
    {
        name = listName;
        songs = list;
        current = row;
        events.append({QueueEvent::List, listName, titlesOf(list), row, 0});
    }
    void SlotBEPlay(int row, int kind, int frame)
    {
        if (kind == MainLabelBE::QueueDropCurrent) {
            dropped = true;
            events.append({QueueEvent::Drop, QString(), QString(), row, frame});
            return;
        }
        if (kind != MainLabelBE::QueuePlayRow)
            return;
        events.append({QueueEvent::Play, QString(), QString(), row, frame});
        if (row >= 0 && row < songs.size()) {
            current = row;
            if (reportsStarts)
                m_be->SlotBEPlay(row, MainLabelBE::MarkPlaying);
        }
    }
    void SlotBEAddSongList(const QList<MB::MusicInfor> &list, bool)
    {
        songs += list;
        events.append({QueueEvent::Add, QString(), titlesOf(list), -1, 0});
    }
    void SlotBESelectedList(const QList<int> &rows) { selected = rows; }
    void SlotPlayModel(int mode) { modes.append(mode); }
    void SlotBEModifyName(const QString &listName) { name = listName; }

private:
    MainLabelBE *m_be;
};

// The panel clicks the tab the back-end asks for, which switches the frame
// back at once, and keeps the row marks it is sent.
class FakePanel : public QObject
{
    Q_OBJECT
public:
    explicit FakePanel(MainLabelBE *backEnd)
        : m_be(backEnd)
    {
        connect(m_be, SIGNAL(SignalOpenFrame(int)), this, SLOT(respInit(int)));
        connect(m_be, SIGNAL(SignalPlay(int,int)), this, SLOT(respBEPlayState(int,int)));
        connect(m_be, SIGNAL(SignalMainLabelUpdateList(QList<MainLabelNode>)),
                this, SLOT(updateList(QList<MainLabelNode>)));
        connect(m_be, SIGNAL(SignalMenuModel(int)), this, SLOT(respGlobalPlayModel(int)));
    }

    QList<int> frames;
    QList<QPair<int, int>> marks;
    QList<int> menuMarks;
    QList<MainLabelNode> rows;
    int updates = 0;

public slots:
    void respInit(int frame)
    {
        frames.append(frame);
        m_be->SlotSwapWindowFrame(frame);
    }
    void respBEPlayState(int row, int mark) { marks.append(qMakePair(row, mark)); }
    void updateList(const QList<MainLabelNode> &list)
    {
        rows = list;
        ++updates;
    }
    void respGlobalPlayModel(int mark) { menuMarks.append(mark); }

private:
    MainLabelBE *m_be;
};

} // namespace BackendTest

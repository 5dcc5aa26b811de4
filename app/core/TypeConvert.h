#pragma once

// Stateless conversions between song records and the texts the views show.

#include "app/core/MusicRecords.h"

#include <QDateTime>
#include <QHash>
#include <functional>

class TypeConvert
{
public:
    typedef std::function<QDateTime()> Clock;

    TypeConvert() {}

    static MusicInfoNode MusicInfor2MusicInfoNode(const MB::MusicInfor &song);
    static QList<MusicInfoNode> MusicInforList2MusicInfoNodeList(const QList<MB::MusicInfor> &songs);

    // "mm:ss" of a duration; hours are dropped and milliseconds cut.
    static QString ConvertMsecsIntToStr(int ms);
    // Chinese text saying how long ago a "yyyyMMddhhmmsszzz" add time was.
    static QString ConvertLocalTimeToStr(const QString &addTime);

    // GB2312 pinyin initials over the two bytes of a character's GBK form.
    static bool IsCh(const char *twoBytes);
    static char GetPYChar(const char *twoBytes);
    static bool ChStrS1LowerThanS2(const QString &s1, const QString &s2);

    // The relative add time is measured against this clock; tests set their
    // own. An empty clock restores the local system time.
    static void setClock(const Clock &clock);

    // The texts of ConvertLocalTimeToStr for many add times at once (a
    // table's rows): the clock is read once, and the time zone once per
    // hour of the add times instead of several times per text.
    class AddTimeTexts
    {
    public:
        AddTimeTexts();
        QString text(const QString &addTime);

    private:
        qint64 m_nowMs;
        // Local hour (its wall-clock start read as UTC, in ms) to its offset
        // from UTC in seconds; kMixedOffset for an hour with a clock change.
        QHash<qint64, int> m_offsets;
    };

private:
    static QDateTime now();
    static QString relativeText(qint64 secondsAgo, const QDate &added);
};

/*
 * Converts song records into view rows, formats durations and add times, and orders texts by
 * pinyin initial. Add times reach relativeText() by two routes: ConvertLocalTimeToStr() reads the
 * clock on each valid text, while AddTimeTexts reads it once at construction and caches zone
 * offsets by hour. The second route falls back to the first for texts or hours it cannot handle
 * itself, so both must keep giving the same wording.
 */
#include "app/core/TypeConvert.h"

#include "app/core/ParallelFor.h"
#include "app/core/PinyinInitials.h"

#include <QTextCodec>

#include <climits>
#include <QTime>

namespace {

TypeConvert::Clock &clockSlot()
{
    static TypeConvert::Clock clock;
    return clock;
}

QString dateForm(const QDate &d)
{
    return QString::number(d.year()) + QStringLiteral("年") + QString::number(d.month())
        + QStringLiteral("月") + QString::number(d.day()) + QStringLiteral("日添加");
}

// A character's 8-bit form: its GBK encoding (one byte for ASCII).
QByteArray gbkForm(QChar c)
{
    static QTextCodec *gbk = QTextCodec::codecForName("GBK");
    return gbk->fromUnicode(QString(c));
}

} // namespace

MusicInfoNode TypeConvert::MusicInfor2MusicInfoNode(const MB::MusicInfor &song)
{
    MusicInfoNode node;
    node.src = song.src;
    node.Title = song.Title;
    node.Artist = song.Artist;
    node.Album = song.Album;
    node.Year = song.Year;
    node.Genre = song.Genre;
    node.lrcUrl = song.lrcUrl;
    node.Comment = song.Comment;
    node.libID = song.libID;
    node.durationText = ConvertMsecsIntToStr(song.length);
    node.duration = song.length;
    node.index = song.index;
    node.playNumber = song.playNumber;
    node.error = song.error;
    node.online = song.type != QLatin1String("LOC");
    return node;
}

QList<MusicInfoNode> TypeConvert::MusicInforList2MusicInfoNodeList(const QList<MB::MusicInfor> &songs)
{
    // The lambda runs on several threads at once, so the conversion of a song must not come to use
    // shared mutable state.
    return Harmovo::parallelMap<MusicInfoNode>(
        songs, [](const MB::MusicInfor &song, Harmovo::NoState &) { return MusicInfor2MusicInfoNode(song); });
}

QString TypeConvert::ConvertMsecsIntToStr(int ms)
{
    // The clock of a day, wrapped at 24 hours in both directions as QTime
    // wraps; written by hand, as every row and queue entry of a list needs
    // one and QTime::toString goes through the locale's date formatting.
    const int kDayMs = 24 * 3600 * 1000;
    // The inner remainder keeps the sign of ms, so a day is added before the second one: -1000
    // becomes 86399000 and shows "59:59", while 3725000 shows "02:05".
    const int ofDay = (ms % kDayMs + kDayMs) % kDayMs;
    const int seconds = ofDay / 1000;
    const int minutes = seconds / 60 % 60;
    const int second = seconds % 60;
    const QChar text[5] = {QLatin1Char(char('0' + minutes / 10)), QLatin1Char(char('0' + minutes % 10)),
                           QLatin1Char(':'), QLatin1Char(char('0' + second / 10)),
                           QLatin1Char(char('0' + second % 10))};
    return QString(text, 5);
}

QString TypeConvert::ConvertLocalTimeToStr(const QString &addTime)
{
    const QDateTime added = QDateTime::fromString(addTime.left(17), QStringLiteral("yyyyMMddhhmmsszzz"));
    if (!added.isValid())
        return QString();

    return relativeText(added.secsTo(now()), added.date());
}

QString TypeConvert::relativeText(qint64 s, const QDate &added)
{
    // Add times in the future, or 365 days and more ago, show their date. The divisions below cut,
    // so 7199 seconds still count as one hour.
    if (s < 0 || s >= 31536000)
        return dateForm(added);
    if (s < 60)
        return QStringLiteral("刚刚添加");
    if (s < 3600)
        return QString::number(s / 60) + QStringLiteral("分钟前添加");
    if (s < 86400)
        return QString::number(s / 3600) + QStringLiteral("小时前添加");
    return QString::number(s / 86400) + QStringLiteral("天前添加");
}

static int codeOf(const char *twoBytes)
{
    return (static_cast<unsigned char>(twoBytes[0]) << 8) | static_cast<unsigned char>(twoBytes[1]);
}

bool TypeConvert::IsCh(const char *twoBytes)
{
    // Tests the code alone, so codes beyond the GB2312 ideographs pass too; GetPYChar() gives 0
    // for those from row 0xF8 on.
    return codeOf(twoBytes) > 0xB0A0;
}

char TypeConvert::GetPYChar(const char *twoBytes)
{
    const int code = codeOf(twoBytes);
    if (code <= 0xB0A0)
        return twoBytes[0];
    return Harmovo::gb2312Initial(code);
}

bool TypeConvert::ChStrS1LowerThanS2(const QString &s1, const QString &s2)
{
    const int n = qMin(s1.size(), s2.size());
    for (int i = 0; i < n; ++i) {
        const QByteArray a = gbkForm(s1.at(i));
        const QByteArray b = gbkForm(s2.at(i));
        const bool aCh = a.size() == 2 && IsCh(a.constData());
        const bool bCh = b.size() == 2 && IsCh(b.constData());
        if (aCh && bCh) {
            const char pa = GetPYChar(a.constData());
            const char pb = GetPYChar(b.constData());
            // Equal initials are a tie and the next position decides: "周三" comes before "中一", as
            // both start with Z and S precedes Y.
            if (pa != pb)
                return static_cast<unsigned char>(pa) < static_cast<unsigned char>(pb);
        } else if (aCh != bCh) {
            // Just one of the two is Chinese here, and the other one sorts first.
            return bCh;
        } else if (s1.at(i) != s2.at(i)) {
            return s1.at(i).unicode() < s2.at(i).unicode();
        }
    }
    // With no difference found the shorter text comes first; equal texts give false, as a sort's
    // comparison must.
    return s1.size() < s2.size();
}

// An AddTimeTexts that already exists keeps the time it read when it was made.
void TypeConvert::setClock(const Clock &clock)
{
    clockSlot() = clock;
}

namespace {

// Lies far outside the seconds of a real UTC offset, so it cannot be mistaken for one.
const int kMixedOffset = INT_MIN;

// The 17 leading digits of "yyyyMMddhhmmsszzz" as a valid date and time.
bool parseAddTime(const QString &text, QDate *date, QTime *time)
{
    if (text.size() < 17)
        return false;
    int digits[17];
    for (int i = 0; i < 17; ++i) {
        const ushort c = text.at(i).unicode();
        if (c < '0' || c > '9')
            return false;
        digits[i] = c - '0';
    }
    auto number = [&digits](int from, int count) {
        int n = 0;
        for (int i = from; i < from + count; ++i)
            n = n * 10 + digits[i];
        return n;
    };
    *date = QDate(number(0, 4), number(4, 2), number(6, 2));
    *time = QTime(number(8, 2), number(10, 2), number(12, 2), number(14, 3));
    // Digits alone are not enough: month 13 or hour 25 is refused here, after both outputs have
    // been written.
    return date->isValid() && time->isValid();
}

} // namespace

TypeConvert::AddTimeTexts::AddTimeTexts()
    : m_nowMs(TypeConvert::now().toMSecsSinceEpoch())
{
}

QString TypeConvert::AddTimeTexts::text(const QString &addTime)
{
    QDate date;
    QTime time;
    if (!parseAddTime(addTime, &date, &time))
        return ConvertLocalTimeToStr(addTime);

    // Reading the wall-clock hour as UTC gives a key without a time zone lookup: 10:37 and 10:05
    // of one day share the key of 10:00.
    const qint64 hourKey = QDateTime(date, QTime(time.hour(), 0), Qt::UTC).toMSecsSinceEpoch();
    auto offset = m_offsets.constFind(hourKey);
    if (offset == m_offsets.constEnd()) {
        // An hour whose two ends lie at one offset has it throughout.
        const QDateTime first(date, QTime(time.hour(), 0), Qt::LocalTime);
        const QDateTime last(date, QTime(time.hour(), 59, 59, 999), Qt::LocalTime);
        // The last test catches an hour skipped by a clock change, whose start Qt may move to
        // another time instead of calling it invalid.
        const bool uniform = first.isValid() && last.isValid() && first.offsetFromUtc() == last.offsetFromUtc()
            && first.time() == QTime(time.hour(), 0);
        offset = m_offsets.insert(hourKey, uniform ? first.offsetFromUtc() : kMixedOffset);
    }
    if (*offset == kMixedOffset)
        return ConvertLocalTimeToStr(addTime);

    // At an offset of 3600, 10:30 is first read as 10:30 UTC and then moved back 3600000 ms to
    // 09:30 UTC, the true moment.
    const qint64 addedMs = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch() - qint64(*offset) * 1000;
    // The division cuts towards zero, so an add time less than a second ahead gives 0 and counts
    // as just added.
    return relativeText((m_nowMs - addedMs) / 1000, date);
}

QDateTime TypeConvert::now()
{
    return clockSlot() ? clockSlot()() : QDateTime::currentDateTime();
}

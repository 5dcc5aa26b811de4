#include "app/lyrics/LRCTransition.h"

#include "app/lyrics/LyricsOffSet.h"

#include <QFile>
#include <QStringList>

#include <algorithm>

namespace {

struct TNode
{
    int timeMs;
    QString text;
};

bool CaseInsensitiveLessThan(const TNode &a, const TNode &b)
{
    return a.timeMs < b.timeMs;
}

// Lyrics files are a few kilobytes; anything larger is not a lyrics file
// and reads as none rather than being read whole.
const qint64 kMaxLrcBytes = 1 << 20;

QString OpenLrcFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = file.read(kMaxLrcBytes + 1);
    if (bytes.size() > kMaxLrcBytes)
        return QString();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return QString::fromUtf8(bytes);
}

// A header line without a digit, ':' or '.' (a bare title) is dropped; at
// most two such lines, and only from the head.
void CheckHead(QStringList &lines)
{
    static const QRegExp timeLike(QStringLiteral("[0-9:.]"));
    if (lines.size() <= 2)
        return;
    for (int i = 0; i < 2 && !lines.isEmpty(); ++i) {
        if (lines.first().contains(timeLike))
            break;
        lines.removeFirst();
    }
}

// The tags of one line, from the last to the first, each carrying the
// nearest part to its right that holds no "[".
QList<TNode> AnalysisOneSentence(const QString &line)
{
    QList<TNode> tags;
    const QStringList parts = line.split(QLatin1Char(']'));
    QString text;
    for (int i = parts.size() - 1; i >= 0; --i) {
        const QString &part = parts.at(i);
        if (part.contains(QLatin1Char('[')))
            tags.append({LRCTransition::MSecString2MSecInt(part.mid(1)), text});
        else
            text = part;
    }
    return tags;
}

QList<LRCSentenceNode> CovertTypeTNode2LRCSentenceNode(const QList<TNode> &tags)
{
    QList<LRCSentenceNode> lines;
    for (int i = 0; i + 1 < tags.size(); ++i) {
        LRCSentenceNode line;
        line.index = i;
        line.text = tags.at(i).text.trimmed();
        line.startMs = tags.at(i).timeMs;
        line.endMs = tags.at(i + 1).timeMs;
        line.durationMs = line.endMs - line.startMs;
        lines.append(line);
    }
    return lines;
}

// Header tags ([ti:…], [ar:…]) read as empty lines at 0 and sort first.
void DelHeadEmptyNode(QList<LRCSentenceNode> &lines)
{
    while (!lines.isEmpty() && lines.first().text.trimmed().isEmpty() && lines.first().startMs <= 0)
        lines.removeFirst();
}

int field(const QString &tag, int position)
{
    bool ok = false;
    const int value = tag.mid(position, 2).toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

int LRCTransition::MSecString2MSecInt(const QString &tag)
{
    return (field(tag, 0) * 60 + field(tag, 3)) * 1000 + field(tag, 6) * 10;
}

QList<LRCSentenceNode> LRCTransition::parse(const QString &text)
{
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() <= 2)
        return {};
    CheckHead(lines);

    QList<TNode> tags;
    for (const QString &line : qAsConst(lines))
        tags += AnalysisOneSentence(line);
    std::stable_sort(tags.begin(), tags.end(), CaseInsensitiveLessThan);

    QList<LRCSentenceNode> sentences = CovertTypeTNode2LRCSentenceNode(tags);
    DelHeadEmptyNode(sentences);
    return sentences;
}

QList<LRCSentenceNode> LRCTransition::readFile(const QString &path)
{
    if (path.isEmpty())
        return {};
    return parse(OpenLrcFile(path));
}

QList<LRCSentenceNode> LRCTransition::GetLRC(const QString &path, const QString &songId)
{
    QList<LRCSentenceNode> lines = readFile(path);
    if (!lines.isEmpty())
        CheckOffset(lines, LyricsOffSet::GetLyricsOffset(songId));
    return lines;
}

void LRCTransition::CheckOffset(QList<LRCSentenceNode> &lines, int offsetMs)
{
    for (LRCSentenceNode &line : lines) {
        line.startMs = qMax(0, line.startMs + offsetMs);
        line.endMs = qMax(0, line.endMs + offsetMs);
        line.durationMs = line.endMs - line.startMs;
    }
}

/*
 * Keeps the music-video history as a list of texts in one XML file, with no copy in memory. Each
 * query reads the file afresh; adding or deleting reads it, edits the list and writes the whole
 * document back. The state returned by readEntries travels with the list to writeEntries and
 * decides whether the old file must be set aside first.
 */
#include "app/online/MVDataControl.h"

#include "app/core/AppPaths.h"
#include "app/core/AtomicWrite.h"
#include "app/core/XmlDocument.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

MVDataControl *MVDataControl::s_MvData = nullptr;

namespace {
const char *const kRoot = "history";
const char *const kEntry = "mvData";
} // namespace

MVDataControl *MVDataControl::GetMvDataControl()
{
    if (!s_MvData)
        s_MvData = new MVDataControl;
    return s_MvData;
}

QString MVDataControl::historyPath()
{
    return AppPaths::dataDir() + QStringLiteral("Mvhistory.xml");
}

// When it returns false the list is empty. A history root without entries returns true with an
// empty list, which is how an empty history differs from a document of another kind.
bool MVDataControl::parseHistory(const QByteArray &document, QStringList *entries)
{
    entries->clear();
    QDomDocument doc;
    if (!XmlLimits::setContent(doc, document))
        return false;
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String(kRoot))
        return false;
    for (QDomElement e = root.firstChildElement(QLatin1String(kEntry)); !e.isNull();
         e = e.nextSiblingElement(QLatin1String(kEntry)))
        entries->append(e.text());
    return true;
}

QByteArray MVDataControl::historyDocument(const QStringList &entries)
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QLatin1String(kRoot));
    doc.appendChild(root);
    for (const QString &text : entries) {
        QDomElement entry = doc.createElement(QLatin1String(kEntry));
        entry.appendChild(doc.createTextNode(text));
        root.appendChild(entry);
    }
    return doc.toByteArray(1);
}

MVDataControl::Stored MVDataControl::readEntries(QStringList *entries)
{
    entries->clear();
    const QString path = historyPath();
    QByteArray bytes;
    // The read fails for a file over the limit as well as for one that is missing or cannot be
    // opened. The size tells them apart: a missing file has size 0 and so counts as Unreadable.
    if (!XmlLimits::readCapped(path, &bytes, kMaxFileBytes))
        return QFileInfo(path).size() > kMaxFileBytes ? Stored::Damaged : Stored::Unreadable;
    // A file that does not parse reads as an empty history and stays as it
    // is; only a write that replaces it sets it aside first.
    if (!parseHistory(bytes, entries) && !bytes.isEmpty())
        return Stored::Damaged;
    // A file of zero bytes also ends here: it counts as an empty history and is overwritten
    // without being set aside.
    return Stored::Read;
}

bool MVDataControl::writeEntries(Stored stored, const QStringList &entries)
{
    // If the damaged file cannot be moved, nothing is written, so its content stays where it is.
    if (stored == Stored::Damaged && moveAside(historyPath()).isEmpty())
        return false;
    QSaveFile file(historyPath());
    const QByteArray bytes = historyDocument(entries);
    // QSaveFile leaves the old file in place until the commit, and the byte count tells
    // commitChecked whether the whole document was written.
    return file.open(QIODevice::WriteOnly) && commitChecked(file, file.write(bytes) == bytes.size());
}

int MVDataControl::MvCount() const
{
    QStringList entries;
    readEntries(&entries);
    return entries.size();
}

bool MVDataControl::addMvData(const QString &text)
{
    QStringList entries;
    const Stored stored = readEntries(&entries);
    // Unreadable includes a missing file, and then the first entry creates it. An existing file
    // that cannot be read must stop here, or it would be replaced by a history holding just this
    // entry.
    if (stored == Stored::Unreadable && QFileInfo::exists(historyPath()))
        return false;
    entries.append(text);
    return writeEntries(stored, entries);
}

void MVDataControl::delMvData(int index)
{
    QStringList entries;
    const Stored stored = readEntries(&entries);
    if (stored == Stored::Unreadable)
        return;
    // With three entries the indexes 0 to 2 remove one; another index removes nothing and the list
    // is written back as read.
    if (index >= 0 && index < entries.size())
        entries.removeAt(index);
    writeEntries(stored, entries);
}

QString MVDataControl::MvData(int index) const
{
    QStringList entries;
    readEntries(&entries);
    // Positions follow the file, oldest first, since addMvData appends. A deletion moves later
    // entries down by one, so an index taken before it may name another entry.
    if (index < 0 || index >= entries.size())
        return QString();
    return entries.at(index);
}

bool MVDataControl::ClearMVData()
{
    // Also false when there is no history file to remove.
    return QFile::remove(historyPath());
}

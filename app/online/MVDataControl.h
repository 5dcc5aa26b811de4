#pragma once

// The music-video history that the service pages keep through their bridge
// objects: Mvhistory.xml in the data folder, a "history" root with one
// "mvData" element per entry, the oldest first. Nothing is held in memory;
// every operation reads the file and, when it changes it, rewrites it whole.

#include <QObject>
#include <QStringList>

class MVDataControl : public QObject
{
    Q_OBJECT
public:
    static MVDataControl *s_MvData;
    static MVDataControl *GetMvDataControl();

    // <data folder>/Mvhistory.xml, computed when asked.
    static QString historyPath();

    int MvCount() const;
    // False when the file could not be written; the old one then stays.
    bool addMvData(const QString &text);
    // Removes entry index when it exists; the file is rewritten either way.
    void delMvData(int index);
    // Empty when index is out of range.
    QString MvData(int index) const;
    bool ClearMVData();

    // The entries of a history document; false (and none) when it does not
    // parse, is nested too deeply or too large, or its root is not "history".
    static bool parseHistory(const QByteArray &document, QStringList *entries);
    static QByteArray historyDocument(const QStringList &entries);

    // Far more than a history that pages keep; a larger file is read as a
    // damaged one, never loaded on the GUI thread.
    static constexpr qint64 kMaxFileBytes = 4LL * 1024 * 1024;

private:
    MVDataControl() = default;
    // Unreadable: missing or cannot be opened. Damaged: does not parse,
    // nested too deeply or too large; it reads as an empty history.
    enum class Stored { Unreadable, Read, Damaged };
    // Reading never changes the file.
    static Stored readEntries(QStringList *entries);
    // A damaged file is set aside before the new one replaces it; false
    // when it cannot be, or the write fails.
    static bool writeEntries(Stored stored, const QStringList &entries);
};

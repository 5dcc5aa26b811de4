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
    // parse or its root is not "history".
    static bool parseHistory(const QByteArray &document, QStringList *entries);
    static QByteArray historyDocument(const QStringList &entries);

private:
    MVDataControl() = default;
    // The entries of the file; false when it cannot be opened.
    static bool readEntries(QStringList *entries);
    static bool writeEntries(const QStringList &entries);
};

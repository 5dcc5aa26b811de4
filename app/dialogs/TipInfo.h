#pragma once

// The round hover card beside a song table: title, singer, album, the time
// the song was added and its source. It chooses one of four line layouts
// (the tens digit of the mode is the number of lines), elides what is too
// wide, and sizes itself and its margins so that the text block sits inside
// the round picture. The table fills it, places it and hides it; the card
// has no signals and no timers of its own.

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class Ui_TipInfo;

class TipInfo : public QWidget
{
    Q_OBJECT

public:
    // The pixel width of a text; the card's own font by default.
    using WidthFunction = std::function<int(const QString &)>;

    explicit TipInfo(QWidget *parent);
    ~TipInfo() override;

    // Tests measure with widths of their own, independent of fonts.
    void setWidthFunction(WidthFunction width);

    // 0 before the first fill, then 50, 61, 62 or 70.
    int mode() const { return m_Mode; }
    // The shown texts, a split text's two lines joined: title, singer,
    // album, added time, source.
    QStringList texts() const;

    // The split position for a text too wide for limit: the shortest
    // prefix found that is still too wide, or else the longest that fits.
    int divString(const QString &text, int limit) const;

public slots:
    // [title, artist, album, added-time text, source label]; all empty
    // hides the card, anything else fills and shows it.
    void respSongInfo(QList<QString> &items);

protected:
    void changeEvent(QEvent *event) override;

private:
    void result();
    void setSize();
    void setInfo();
    void initUI();
    int widthOf(const QString &text) const;
    // The first divString(text, cut) characters and "...".
    QString elided(const QString &text, int cut) const;
    // Splits text over two labels at a place where a line may break.
    void splitOver(const QString &text, QLabel *first, QLabel *second);
    // The width of text as label draws it.
    int lineWidth(const QLabel *label, const QString &text) const;
    // text, or as much of it as fits the card's width with "...".
    QString fittedLine(const QLabel *label, const QString &text) const;

    Ui_TipInfo *ui;
    int m_Mode = 0;
    QString m_Song;
    QString m_Album;
    QString m_Singer;
    QString m_AddTime;
    QString m_Source;
    int m_SongWidth = 0;
    int m_AlbumWidth = 0;
    int m_SingerWidth = 0;
    // The source label's width before eliding; it enters the radius and
    // the top margin.
    int m_SourceWidth = 0;
    WidthFunction m_width;
};

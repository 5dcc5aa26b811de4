// A test plug-in offering "SeamTestSkin", a skin that implements the skin
// interface and records every operation the program calls on it in its
// dynamic property "calls". It leaves ShowLyrics, SetUserName and
// SetExternalWidget to the interface's defaults.

#include "Ui/plug-in/common/DesignerWidgetFactory.h"
#include "interfaces/QuzoPlayerUibaseClass.h"

#include <QStringList>
#include <QVariant>

// Turns each call made through the overridden skin methods into one line of text, appended in call
// order to a string list held as a dynamic property. A test can therefore read back what the host
// did through the plain QObject property API, without knowing this class. The factory below it
// makes the widget available to plug-in loaders under its class name, along with a form
// description that fixes its size.
class SeamTestSkin : public QuzoPlayerUibaseClass
{
    Q_OBJECT
public:
    explicit SeamTestSkin(QWidget *parent = nullptr)
        : QuzoPlayerUibaseClass(parent)
    {
        // Starts with an empty list, so a reader gets a valid QStringList even before the first
        // call.
        setProperty("calls", QStringList());
    }

    void SetPix(const QPixmap &picture) override
    {
        record(QStringLiteral("SetPix %1x%2").arg(picture.width()).arg(picture.height()));
    }
    void SetPlayPause(bool playing) override
    {
        // The bool is formatted as an integer, so true gives "SetPlayPause 1".
        record(QStringLiteral("SetPlayPause %1").arg(playing));
    }
    void SetSongName(const QString &title) override
    {
        record(QStringLiteral("SetSongName ") + title);
    }
    void init() override { record(QStringLiteral("init")); }

public slots:
    void SetLyrcs(const QList<LRCSentenceNode> &sentences) override
    {
        QStringList texts;
        // A sentence "la" starting at 1000 and lasting 500 becomes "la@1000+500"; the sentences
        // are then joined with "|".
        for (const LRCSentenceNode &sentence : sentences)
            texts << QStringLiteral("%1@%2+%3").arg(sentence.text).arg(sentence.startMs).arg(sentence.durationMs);
        record(QStringLiteral("SetLyrcs ") + texts.join(QLatin1Char('|')));
    }
    void setTotalTime(qint64 ms) override { record(QStringLiteral("setTotalTime %1").arg(ms)); }
    void SetCurrentTime(qint64 ms) override { record(QStringLiteral("SetCurrentTime %1").arg(ms)); }
    void SetDownLoadValue(int percent) override { record(QStringLiteral("SetDownLoadValue %1").arg(percent)); }
    void SetVolume(qreal volume) override { record(QStringLiteral("SetVolume %1").arg(volume)); }

private:
    void record(const QString &call)
    {
        // property() returns a copy, so the extended list has to be written back.
        setProperty("calls", property("calls").toStringList() << call);
    }
};

class Plug : public QObject, public DesignerWidgetFactory<SeamTestSkin>
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.QDesignerCustomWidgetInterface")
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit Plug(QObject *parent = nullptr)
        : QObject(parent)
        , DesignerWidgetFactory(QStringLiteral("SeamTestSkin"), QStringLiteral("seamtestskin.h"),
                                designerDomXml(QStringLiteral("SeamTestSkin"),
                                               QStringLiteral("m_SeamTestSkin"),
                                               QRect(0, 0, 340, 40),
                                               QStringLiteral("Seam test skin"),
                                               QStringLiteral("A skin for the loader's tests")))
    {
    }
};

#include "SeamTestSkinPlugin.moc"

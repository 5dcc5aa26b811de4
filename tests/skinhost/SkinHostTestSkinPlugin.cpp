// A test plug-in offering "SkinHostTestSkin": a skin that records every
// operation the skin host calls on it, in order, in its dynamic property
// "calls", and counts in "offThreadCalls" the calls that did not arrive on
// its own (the GUI) thread.

#include "Ui/plug-in/common/DesignerWidgetFactory.h"
#include "interfaces/QuzoPlayerUibaseClass.h"

#include <QStringList>
#include <QThread>
#include <QVariant>

// The log is kept in dynamic properties, so a test that has loaded the plug-in at run time can
// read and clear it through QObject, without this class's header.
class SkinHostTestSkin : public QuzoPlayerUibaseClass
{
    Q_OBJECT
public:
    explicit SkinHostTestSkin(QWidget *parent = nullptr)
        : QuzoPlayerUibaseClass(parent)
    {
        // Both properties get a value at once, so a test reads an empty list and zero before the
        // first call.
        setProperty("calls", QStringList());
        setProperty("offThreadCalls", 0);
    }

    void SetPix(const QPixmap &picture) override
    {
        // A picture of 55 by 55 is logged as "SetPix 55x55"; a null one has its own text instead
        // of "0x0".
        record(picture.isNull() ? QStringLiteral("SetPix null")
                                : QStringLiteral("SetPix %1x%2").arg(picture.width()).arg(picture.height()));
    }
    // The bool is formatted as a number: true gives "SetPlayPause 1".
    void SetPlayPause(bool playing) override { record(QStringLiteral("SetPlayPause %1").arg(playing)); }
    void SetSongName(const QString &title) override { record(QStringLiteral("SetSongName ") + title); }
    void init() override { record(QStringLiteral("init")); }
    void ShowLyrics(bool shown) override { record(QStringLiteral("ShowLyrics %1").arg(shown)); }
    void SetUserName(const QString &name) override { record(QStringLiteral("SetUserName ") + name); }
    void SetExternalWidget(QWidget *widget) override
    {
        // The object name identifies the widget in the log, so a widget without one leaves nothing
        // after the space.
        record(QStringLiteral("SetExternalWidget ") + (widget ? widget->objectName() : QStringLiteral("null")));
    }

public slots:
    void SetLyrcs(const QList<LRCSentenceNode> &sentences) override
    {
        QStringList texts;
        for (const LRCSentenceNode &sentence : sentences)
            texts << sentence.text;
        // Two sentences "a" and "b" become "SetLyrcs a|b"; an empty list leaves "SetLyrcs " with
        // its trailing space.
        record(QStringLiteral("SetLyrcs ") + texts.join(QLatin1Char('|')));
    }
    void setTotalTime(qint64 ms) override { record(QStringLiteral("setTotalTime %1").arg(ms)); }
    void SetCurrentTime(qint64 ms) override { record(QStringLiteral("SetCurrentTime %1").arg(ms)); }
    void SetDownLoadValue(int percent) override { record(QStringLiteral("SetDownLoadValue %1").arg(percent)); }
    void SetVolume(qreal volume) override { record(QStringLiteral("SetVolume %1").arg(volume)); }

private:
    void record(const QString &call)
    {
        // thread() is the thread this object lives in. The call is logged below in either case, so
        // a wrong thread shows in the counter and not as a gap in the log.
        if (QThread::currentThread() != thread())
            setProperty("offThreadCalls", property("offThreadCalls").toInt() + 1);
        // property() returns a copy, so the longer list has to be stored back.
        setProperty("calls", property("calls").toStringList() << call);
    }
};

class Plug : public QObject, public DesignerWidgetFactory<SkinHostTestSkin>
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.QDesignerCustomWidgetInterface")
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit Plug(QObject *parent = nullptr)
        : QObject(parent)
        , DesignerWidgetFactory(QStringLiteral("SkinHostTestSkin"), QStringLiteral("skinhosttestskin.h"))
    {
    }
};

#include "SkinHostTestSkinPlugin.moc"

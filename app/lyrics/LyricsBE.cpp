/*
 * Keeps the current song, its timed lines and the kind of window in use in step, and routes by
 * uiType: the panel is fed through signals, the desktop window through direct calls. A lookup
 * starts in QueryCurLrc and comes back through SlotBELyricSrc or SlotBENoLrc, possibly before
 * QueryCurLrc returns, so uiType and the window must be set up first. linesShown tells whether the
 * stored lines belong to the current song. Windows are built on first opening, hidden on closing
 * and deleted by the Destroy methods.
 */
#include "app/lyrics/LyricsBE.h"

#include "app/core/SettingsStore.h"
#include "app/lyrics/DeskLyrics.h"
#include "app/lyrics/LRCTransition.h"
#include "app/lyrics/LrcMgr.h"
#include "app/lyrics/LyricSettings.h"
#include "app/lyrics/LyricsOffSet.h"
#include "app/lyrics/LyricsWidget.h"
#include "app/shell/BumpMmanager.h"
#include "platform/desktop/Placement.h"

#include <QSettings>

QString LyricsBE::noLyricsFoundText()
{
    return QStringLiteral("没有找到匹配的歌词");
}

QString LyricsBE::noLinesText()
{
    return QStringLiteral("没有搜索到匹配歌词 ");
}

LyricsBE::LyricsBE(QObject *parent)
    : QObject(parent)
    , lrcMgr(LrcMgr::GetLrcMgrIns())
{
    const QSettings store = SettingsStore::open();
    // A stored volume of exactly 0 counts as muted; without a stored value the default 1.0 means
    // not muted.
    muted = store.value(QStringLiteral("MusicPlayUiControl/volume"), 1.0).toDouble() == 0.0;
    connect(lrcMgr, &LrcMgr::Lrc, this, &LyricsBE::SlotBELyricSrc);
    connect(lrcMgr, &LrcMgr::NoLrc, this, &LyricsBE::SlotBENoLrc);
}

LyricsBE::~LyricsBE()
{
    // Destroyed after the event loop has ended, when deferred deletion no
    // longer happens: the parentless desktop window (with its toolbar) and
    // the lookup manager would outlive the application object.
    if (lyricsPanel && bumpManager)
        bumpManager->RemoveViewWidget(lyricsPanel);
    // These members are QPointers, so a window that is already gone reads as null here and the
    // delete does nothing.
    delete lyricsPanel;
    delete deskLyrics;
    // The manager's destructor clears its static instance pointer, so a later GetLrcMgrIns would
    // build a new one instead of returning a dangling pointer.
    delete lrcMgr;
}

QWidget *LyricsBE::controllerWindow() const
{
    // Null when there is no parent or the parent is not a widget; the callers check for that.
    return qobject_cast<QWidget *>(parent());
}

void LyricsBE::SetBumpManager(BumpMmanager *manager)
{
    bumpManager = manager;
    if (manager)
        connect(manager, &QObject::destroyed, this, &LyricsBE::DeletBump);
}

void LyricsBE::DeletBump()
{
    bumpManager = nullptr;
}

void LyricsBE::SetCurSongNode(const MusicInfoNode &node)
{
    curSong = node;
    // The old lines stay in sentences until an answer arrives, so the flag drops here to keep
    // offset steps off them in the meantime.
    linesShown = false;
}

void LyricsBE::ClearLyricContent()
{
    curSong = MusicInfoNode();
    linesShown = false;
    emit SignalInitMiniWidgetLyrics();
    if (lyricsPanel)
        lyricsPanel->InitInfo();
    if (deskLyrics) {
        deskLyrics->InitInfo();
        deskLyrics->respPlayPause(2);
    }
}

void LyricsBE::QueryCurLrc(bool)
{
    if (curSong.Title.isEmpty() || !lrcMgr)
        return;
    lrcMgr->GetLrc(curSong.libID, curSong.Title, curSong.Artist, curSong.Album);
}

void LyricsBE::SlotRateMsecs(int ms)
{
    emit SignalBERateMsecs(ms);
}

// ---------------------------------------------------------------------------
// Lyrics arrive

void LyricsBE::SlotBELyricSrc(QString path, QString id)
{
    // An answer for a song that no longer plays is late.
    if (id != curSong.libID)
        return;
    // The saved offset is read once: it shifts the lines and is kept with them.
    const int saved = LyricsOffSet::GetLyricsOffset(id);
    // readFile returns the file's own times, so the whole saved offset is applied once, before the
    // lines are stored.
    QList<LRCSentenceNode> lines = LRCTransition::readFile(path);
    LRCTransition::CheckOffset(lines, saved);
    SlotBELrcCOntent(lines, id, saved);
    // Sent after SlotBELrcCOntent has filled sentences. The offset is 0 because the lines already
    // carry the saved shift.
    emit SignalLrcContent(sentences, id, 0);
    emit SignalMiniWidgetLyricsStatus(IsDeskLyricsShown() || IsLabelLyricsShown());
    // The window is placed at the current position.
    emit SignalBEEmitRateSecs();
}

// Shared by a finished lookup and an offset step. The list is taken by value, so the caller may
// pass sentences itself.
void LyricsBE::SlotBELrcCOntent(QList<LRCSentenceNode> lines, QString id, int savedOffset)
{
    sentences = lines;
    songId = id;
    offset = savedOffset;
    linesShown = !sentences.isEmpty();
    if (sentences.isEmpty()) {
        if (uiType == LabelLyrics)
            emit SignalUpdateStatusInfo(noLinesText());
        else
            deskIdle(m_playStatus);
        return;
    }
    if (uiType == LabelLyrics)
        emit SignalUpdateLyrics();
    else if (deskLyrics)
        deskLyrics->SetLyrics(sentences);
}

void LyricsBE::SlotBENoLrc(QString, QString id)
{
    if (id != curSong.libID)
        return;
    if (uiType == LabelLyrics)
        emit SignalUpdateStatusInfo(noLyricsFoundText());
    else
        deskIdle(m_playStatus);
    sentences.clear();
    linesShown = false;
    emit SignalLrcContent(QList<LRCSentenceNode>(), QString(), 0);
}

void LyricsBE::deskIdle(int status)
{
    if (!deskLyrics)
        return;
    deskLyrics->InitInfo();
    deskLyrics->respPlayPause(status);
}

// ---------------------------------------------------------------------------
// Status, position, volume

void LyricsBE::SlotBEPlayStatus(int status, int positionMs)
{
    // Stored even when no window exists, so that a desktop window built later can start from it.
    m_playStatus = status;
    if (uiType == LabelLyrics) {
        emit SignalRateMsecs(positionMs);
        emit SignalPlayStatus(status);
    } else if (deskLyrics) {
        deskLyrics->SetTheCurrentTime(positionMs);
        deskLyrics->SetStatus(status);
        deskLyrics->respPlayPause(status);
    }
}

void LyricsBE::SlotVolume(qreal volume)
{
    if (deskLyrics)
        deskLyrics->respVolumeChanged(volume);
}

void LyricsBE::SlotVolumeSilent(bool mute)
{
    // Kept without a desktop window too, because the toolbar's mute command toggles from this
    // value.
    muted = mute;
    if (deskLyrics)
        deskLyrics->respSetSilence(mute);
}

// ---------------------------------------------------------------------------
// The windows

LyricsWidget *LyricsBE::LyricsLabelWidget() const
{
    return lyricsPanel;
}

DeskLyrics *LyricsBE::DeskLyricsWidget() const
{
    return deskLyrics;
}

void LyricsBE::SetDeskLyrics(DeskLyrics *window)
{
    deskLyrics = window;
}

bool LyricsBE::IsLabelLyricsShown() const
{
    // isHidden() is true only for a widget that was itself hidden or not yet shown; a panel
    // covered by other windows still counts as shown.
    return lyricsPanel && !lyricsPanel->isHidden();
}

bool LyricsBE::IsDeskLyricsShown() const
{
    return deskLyrics && !deskLyrics->isHidden();
}

QPoint LyricsBE::defaultPanelPlace(const QSize &panel) const
{
    // Left of the outer player window, tops aligned; on its right where the
    // left has no room, and whole on the desktop in any case.
    QWidget *controller = controllerWindow();
    QWidget *outer = controller ? (controller->parentWidget() ? controller->parentWidget() : controller->window())
                                : nullptr;
    const QRect area = Placement::desktopArea();
    if (!outer)
        return Placement::inside(QRect(area.topLeft(), panel), area);
    const QRect frame = outer->frameGeometry();
    // With the player frame at x 400 and a panel 310 wide, the left place starts at 90. At x 200
    // it would start at -110, off a desktop that begins at 0, so with a frame 1000 wide the right
    // place at 1200 is taken if the panel fits there.
    const QRect left(QPoint(frame.x() - panel.width(), frame.y()), panel);
    const QRect right(QPoint(frame.x() + frame.width(), frame.y()), panel);
    if (!Placement::fits(left, area) && Placement::fits(right, area))
        return right.topLeft();
    return Placement::inside(left, area);
}

void LyricsBE::OpenNewLabelLyrics()
{
    // Set before the lookup below: a local file is answered inside QueryCurLrc, and the lines
    // reach the panel only with this type and with the signals already connected.
    uiType = LabelLyrics;
    QWidget *controller = controllerWindow();
    lyricsPanel = new LyricsWidget(this, controller);
    lyricsPanel->setWindowFlags(lyricsPanel->windowFlags() | Qt::Window | Qt::FramelessWindowHint);
    connect(this, &LyricsBE::SignalUpdateStatusInfo, lyricsPanel, &LyricsWidget::LoadingLyric);
    connect(this, &LyricsBE::SignalUpdateLyrics, lyricsPanel, &LyricsWidget::setLyric);
    connect(this, &LyricsBE::SignalPlayStatus, lyricsPanel, &LyricsWidget::setStatus);
    connect(this, &LyricsBE::SignalRateMsecs, lyricsPanel, &LyricsWidget::SetTimeChange);
    if (bumpManager) {
        connect(lyricsPanel, &LyricsWidget::WidgetMove, bumpManager, &BumpMmanager::Bump);
        bumpManager->AddViewWidget(lyricsPanel);
    }

    // A stored place counts only while the whole panel lies on the desktop
    // there (a screen may have gone since).
    const QSize size = lyricsPanel->frameGeometry().size();
    const QPoint fallback = defaultPanelPlace(size);
    QPoint place = SettingsStore::open()
                       .value(QStringLiteral("LyricsWidget/pos"), fallback)
                       .toPoint();
    if (!Placement::fits(QRect(place, size)))
        place = fallback;
    if (bumpManager)
        lyricsPanel->BmpMove(place);
    else
        lyricsPanel->move(place);
    lyricsPanel->raise();
    lyricsPanel->show();
    lyricsPanel->removeShadow();
    emit SignalMiniWidgetLyricsStatus(true);
    // The controller is known only as a QWidget, so the slot is looked up by name at run time.
    // indexOfSlot gives -1 for a controller without it, and the connection is then skipped.
    if (controller && controller->metaObject()->indexOfSlot("SlotActiveWindow()") >= 0)
        connect(lyricsPanel, SIGNAL(ActiveWindow()), controller, SLOT(SlotActiveWindow()));
    if (curSong.Title.isEmpty())
        lyricsPanel->InitInfo();
    else
        QueryCurLrc(false);
    // Sent for every newly built panel, since a rebuild replaces the object and an earlier pointer
    // no longer applies.
    emit SignalLyricLabelWidget(lyricsPanel);
}

void LyricsBE::OpenNewDeskLyrics()
{
    deskLyrics = new DeskLyrics(nullptr);
    // As with the panel, the type must be set before QueryCurLrc, or an immediate answer would go
    // to the panel's signals instead of this window.
    uiType = DeskLyricsType;
    connect(deskLyrics, &DeskLyrics::sendCommand, this, &LyricsBE::SlotLyricToolbarCommond);
    connect(deskLyrics, &DeskLyrics::sendCurrentVolumn, this, &LyricsBE::SignalVolume);
    connect(deskLyrics, &DeskLyrics::EditLyricsTime, this, &LyricsBE::SlotLyricsOffset);
    emit SignalMiniWidgetLyricsStatus(true);
    if (curSong.Title.isEmpty())
        deskLyrics->InitInfo();
    else
        QueryCurLrc(false);
    // A new window has missed the earlier status changes, so it gets the last one stored by
    // SlotBEPlayStatus.
    deskLyrics->respPlayPause(m_playStatus);
    deskLyrics->show();
    deskLyrics->CloseWindowShadow();
    deskLyrics->UpdateColor();
}

void LyricsBE::OpenLabelLyrics()
{
    if (!lyricsPanel)
        OpenNewLabelLyrics();
    lyricsPanel->show();
    lyricsPanel->raise();
    uiType = LabelLyrics;
    emit SignalMiniWidgetLyricsStatus(true);
}

void LyricsBE::OpenDeskLyrics()
{
    if (!deskLyrics)
        OpenNewDeskLyrics();
    deskLyrics->show();
    uiType = DeskLyricsType;
    // Needed after building the window as well: a local file is answered before show(), when
    // SlotBELyricSrc may still report that no lyrics window is shown.
    emit SignalMiniWidgetLyricsStatus(true);
}

void LyricsBE::tellSkinsOff(bool otherShown)
{
    if (!otherShown)
        emit SignalMiniWidgetLyricsStatus(false);
}

void LyricsBE::CloseLabelLyrics()
{
    if (lyricsPanel)
        lyricsPanel->hide();
    tellSkinsOff(IsDeskLyricsShown());
}

void LyricsBE::CloseDeskLyrics()
{
    if (deskLyrics) {
        deskLyrics->hide();
        // Sent only for the desktop window. CloseLabelLyrics does not send it;
        // SlotCloseLyricsWindow does so for the panel.
        emit SignalLyricsClosed();
    }
    tellSkinsOff(IsLabelLyricsShown());
}

void LyricsBE::DestroyLabelLyrics()
{
    if (lyricsPanel) {
        if (bumpManager)
            bumpManager->RemoveViewWidget(lyricsPanel);
        lyricsPanel->hide();
        lyricsPanel->deleteLater();
        // deleteLater() leaves the object alive until the event loop runs, and the QPointer would
        // stay set until then. Clearing it now lets an opening right afterwards build a new panel.
        lyricsPanel = nullptr;
    }
    tellSkinsOff(IsDeskLyricsShown());
}

void LyricsBE::DestroyDeskLyrics()
{
    if (deskLyrics) {
        deskLyrics->hide();
        deskLyrics->deleteLater();
        deskLyrics = nullptr;
    }
    tellSkinsOff(IsLabelLyricsShown());
}

void LyricsBE::SlotOpenLyricsWindow()
{
    if (uiType == LabelLyrics)
        OpenLabelLyrics();
    else
        OpenDeskLyrics();
}

void LyricsBE::SlotOpenOrCloseDeskLyrics(bool on)
{
    CloseDeskLyrics();
    if (!on)
        return;
    // Opened before the panel is closed, so that CloseLabelLyrics finds a shown window and does
    // not tell the skins that lyrics are off.
    OpenDeskLyrics();
    CloseLabelLyrics();
}

void LyricsBE::SlotOpenOrCloseLabelLyrics(bool on)
{
    CloseLabelLyrics();
    if (!on)
        return;
    // The same order as in the desktop case: the panel is up before the other window closes, so
    // the skins keep their lyrics state.
    OpenLabelLyrics();
    CloseDeskLyrics();
}

void LyricsBE::SlotCloseOrOpenLyricsWindow()
{
    if (uiType == LabelLyrics) {
        if (IsLabelLyricsShown())
            CloseLabelLyrics();
        else
            OpenLabelLyrics();
    } else {
        if (IsDeskLyricsShown())
            CloseDeskLyrics();
        else
            OpenDeskLyrics();
    }
}

void LyricsBE::SlotSwapLyricsUI()
{
    uiType = DeskLyricsType;
    DestroyLabelLyrics();
    DestroyDeskLyrics();
    // Both pointers are null by now, so this builds a new desktop window and looks the current
    // song's lyrics up again for it.
    OpenDeskLyrics();
}

void LyricsBE::SlotCloseLyricsWindow()
{
    if (uiType != LabelLyrics)
        return;
    CloseLabelLyrics();
    emit SignalLyricsClosed();
}

void LyricsBE::RefreshLyricsWidget()
{
    if (lyricsPanel) {
        // Read before the destruction, which clears the pointer and would make the panel look
        // hidden.
        const bool shown = IsLabelLyricsShown();
        DestroyLabelLyrics();
        if (shown)
            OpenLabelLyrics();
    }
    if (deskLyrics) {
        const bool shown = IsDeskLyricsShown();
        DestroyDeskLyrics();
        // Reopening also sets uiType. If both windows were shown, the desktop one comes last and
        // becomes the kind in use.
        if (shown)
            OpenDeskLyrics();
    }
}

void LyricsBE::UnlockDeskLyrics()
{
    if (deskLyrics)
        deskLyrics->LockWidget(false);
}

// ---------------------------------------------------------------------------
// The desktop toolbar and offsets

void LyricsBE::SlotLyricToolbarCommond(int code)
{
    switch (code) {
    case 201:
        emit SignalPre();
        break;
    case 202:
    case 203:
        emit SignalClickPlayBtn();
        // Without a song the toolbar's play state is set back to 2, the value ClearLyricContent
        // uses too.
        if (curSong.Title.isEmpty() && deskLyrics)
            deskLyrics->respPlayPause(2);
        break;
    case 204:
        emit SignalNext();
        break;
    case 205:
    case 206:
        // Both codes flip the same flag, so the result depends on the current state and not on
        // which code came: from false, either one sends true.
        muted = !muted;
        emit SignalVolumeSilent(muted);
        break;
    case 209:
        if (deskLyrics)
            deskLyrics->OpenCloseKaraOK();
        break;
    case 215:
        emit SignalOpenSetting();
        break;
    case 216:
        emit SignalDeskTrayOption(353);
        break;
    case 217:
        CloseDeskLyrics();
        OpenLabelLyrics();
        break;
    case 218:
        CloseDeskLyrics();
        break;
    default:
        break;
    }
}

void LyricsBE::SlotLyricsOffset(int deltaMs)
{
    // After a song without lyrics the fields still hold the previous song's
    // lines and id: a step would save a shifted offset for it and show its
    // lines again.
    if (!linesShown)
        return;
    // The total is saved, but the lines move only by the step, as they already carry the earlier
    // shift. With an offset of 500 and a step of -200, 300 is saved and the lines shift by -200.
    offset += deltaMs;
    LyricsOffSet::SetLyricsTimeOffset(songId, offset);
    if (curSong.Title.isEmpty())
        return;
    LRCTransition::CheckOffset(sentences, deltaMs);
    SlotBELrcCOntent(sentences, curSong.libID, LyricsOffSet::GetLyricsOffset(curSong.libID));
    // The line times have changed, so the position is asked for again, as after a lookup.
    emit SignalBEEmitRateSecs();
}

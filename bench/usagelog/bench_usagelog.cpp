// The usage-log store over a real SQLite file: adding records one by one
// and as a list, a start that prunes, removing a batch, and one batch from
// upload request to the server's acceptance. The floor is the same 1,000
// bound inserts in one transaction on a bare connection.

#include "app/core/AppPaths.h"
#include "app/housekeeping/LogCenter.h"
#include "app/housekeeping/LogDataBase.h"
#include "tests/service/ServiceProtocol.h"
#include "tests/service/TestService.h"
#include "tests/usagelog/UsageLogTestSupport.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

namespace {

// The ID is n as 30 zero-padded hex digits, so different numbers give different IDs: 255 becomes
// 28 zeros followed by "ff". Fields not set here keep their defaults.
LogData record(int n)
{
    LogData r;
    r.logID = QStringLiteral("%1").arg(n, 30, 16, QLatin1Char('0'));
    r.logTime = QStringLiteral("20260101120000");
    r.option = QStringLiteral("AddSong");
    r.userName = QStringLiteral("tovel");
    r.dsec1 = QStringLiteral("A song title of ordinary length");
    r.dsec2 = QStringLiteral("An artist");
    r.dsec4 = QStringLiteral("/home/user/Music/An artist - A song title.mp3");
    return r;
}

// IDs run from from to from + count - 1. The benchmarks all start at 0, so they repeat the same
// IDs and depend on freshStore() between iterations.
QList<LogData> records(int from, int count)
{
    QList<LogData> list;
    for (int i = 0; i < count; ++i)
        list << record(from + i);
    return list;
}

using UsageLogTest::freshStore;

void BM_AddRecordOneByOne(benchmark::State &state)
{
    for (auto _ : state) {
        // Resetting the store, opening it and building the list stay outside the timing; only the
        // 1,000 addRecord calls are measured.
        state.PauseTiming();
        freshStore();
        LogDataBase *store = LogDataBase::getInstance();
        const QList<LogData> list = records(0, 1000);
        state.ResumeTiming();
        for (const LogData &r : list)
            store->addRecord(r);
    }
}
BENCHMARK(BM_AddRecordOneByOne)->Unit(benchmark::kMillisecond);

// The same 1,000 records as BM_AddRecordOneByOne, handed over in one call, so the difference
// between the two results is the cost of adding them singly.
void BM_AddRecordList(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        freshStore();
        LogDataBase *store = LogDataBase::getInstance();
        const QList<LogData> list = records(0, 1000);
        state.ResumeTiming();
        store->addRecord(list);
    }
}
BENCHMARK(BM_AddRecordList)->Unit(benchmark::kMillisecond);

// Rows left by an earlier run; 10,000 are pruned whole, 10,050 row by row.
void BM_StartWithRows(benchmark::State &state)
{
    const int rows = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        freshStore();
        LogDataBase::getInstance()->addRecord(records(0, rows));
        // Dropping the instance makes the timed getInstance() below open the store again over the
        // rows just written. This relies on getInstance() no longer returning the deleted object.
        delete LogDataBase::getInstance();
        state.ResumeTiming();
        LogDataBase::getInstance();
    }
}
BENCHMARK(BM_StartWithRows)->Arg(10000)->Arg(10050)->Unit(benchmark::kMillisecond);

void BM_DelSendData50(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        freshStore();
        LogDataBase *store = LogDataBase::getInstance();
        // Filled again for each iteration because the timed call removes rows; with 100 records
        // and a batch of 50, there is always a full batch to take.
        store->addRecord(records(0, 100));
        state.ResumeTiming();
        store->delSendData(50);
    }
}
BENCHMARK(BM_DelSendData50)->Unit(benchmark::kMillisecond);

// The log server of the run: the installation names it before anything
// reads the installation.
HarmovoService::TestService *s_service = nullptr;

void BM_UploadToAcceptance50(benchmark::State &state)
{
    HarmovoService::ServiceProtocol protocol(*s_service);
    for (auto _ : state) {
        state.PauseTiming();
        freshStore();
        LogDataBase::getInstance()->addRecord(records(0, 50));
        LogCenter uploader;
        state.ResumeTiming();
        uploader.startUpload();
        // The upload advances through events, so the loop keeps processing them. An empty queue is
        // the sign that the batch was accepted, and it ends the measurement.
        while (!UsageLogTest::queued().isEmpty())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        state.PauseTiming();
        uploader.shutdown();
        // Timing has to be running again here: the next iteration begins with PauseTiming, which
        // needs a started timer.
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UploadToAcceptance50)->Unit(benchmark::kMillisecond);

void BM_FloorBareTransaction(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        freshStore();
        const QList<LogData> list = records(0, 1000);
        state.ResumeTiming();
        {
            // A named connection of its own, so it does not replace the default one. It is added
            // and removed in each iteration, so opening and closing are part of the floor.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("floor"));
            db.setDatabaseName(UsageLogTest::databasePath());
            db.open();
            QSqlQuery q(db);
            q.exec(UsageLogTest::createTableStatement());
            // One transaction around all inserts lets SQLite commit to disk once instead of once
            // per row.
            db.transaction();
            // Prepared once and bound again for each record. There must be one placeholder per
            // LogData field, because the loop binds positions 0 to kFieldCount - 1.
            q.prepare(QStringLiteral("INSERT INTO LogTable VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
            for (const LogData &r : list) {
                for (int i = 0; i < LogData::kFieldCount; ++i)
                    q.bindValue(i, r.field(i));
                q.exec();
            }
            db.commit();
            db.close();
        }
        // The block above has to end first: Qt warns and leaves queries unusable if a QSqlDatabase
        // or QSqlQuery on the connection still exists when it is removed.
        QSqlDatabase::removeDatabase(QStringLiteral("floor"));
    }
}
BENCHMARK(BM_FloorBareTransaction)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    // Each variable gets a folder of its own name under the temporary home, so the run does not
    // touch the user's real store.
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(name, QByteArray(home.path().toUtf8() + "/" + name));
    qputenv("HOME", home.path().toUtf8());
    HarmovoService::TestService service;
    service.start();
    s_service = &service;
    const QString ini = home.path() + QStringLiteral("/installation.ini");
    {
        // Copies the installation file with the service address replaced by that of the service
        // just started; the source file stays as it is. The block closes the copy, and so flushes
        // it, before the environment names it.
        QFile fixture(QStringLiteral(HARMOVO_BENCH_INSTALLATION));
        fixture.open(QIODevice::ReadOnly);
        QFile out(ini);
        out.open(QIODevice::WriteOnly);
        out.write(fixture.readAll().replace("http://127.0.0.1:18081", QByteArray::fromStdString(service.baseUrl())));
    }
    qputenv("HARMOVO_INSTALLATION", QFile::encodeName(ini));
    QCoreApplication app(argc, argv);
    // Comes after the environment is redirected, so that the folders are made under the temporary
    // home.
    AppPaths::ensureFolders();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A last reset while the application object and the temporary home still exist.
    freshStore();
    return 0;
}

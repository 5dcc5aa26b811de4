#pragma once

// What every test program shares: a private home folder (HOME and the XDG
// folders point into a temporary folder before Qt reads them), and a
// message handler that fails the run on a broken name-based connection.

#include <QApplication>
#include <QString>
#include <QTest>

namespace HarmovoTest {

// Sets up the private home; call before the application object exists.
void prepareEnvironment();

// The private home folder of this test run.
QString homeDir();

// A folder below the private home, created on demand.
QString scratchDir(const QString &name);

// Folder of the test fixtures in the source tree.
QString fixturesDir();

// Number of connection failures seen so far.
int connectionFailures();

// The exit status: the test result, or 1 when a connection failed.
int finish(int testResult);

} // namespace HarmovoTest

#define HARMOVO_TEST_MAIN(TestClass)                                    \
    int main(int argc, char **argv)                                     \
    {                                                                   \
        HarmovoTest::prepareEnvironment();                              \
        QApplication app(argc, argv);                                   \
        app.setAttribute(Qt::AA_Use96Dpi, true);                        \
        TestClass tc;                                                   \
        QTEST_SET_MAIN_SOURCE_PATH                                      \
        return HarmovoTest::finish(QTest::qExec(&tc, argc, argv));      \
    }

#define HARMOVO_TEST_MAIN_CORE(TestClass)                               \
    int main(int argc, char **argv)                                     \
    {                                                                   \
        HarmovoTest::prepareEnvironment();                              \
        QCoreApplication app(argc, argv);                               \
        TestClass tc;                                                   \
        QTEST_SET_MAIN_SOURCE_PATH                                      \
        return HarmovoTest::finish(QTest::qExec(&tc, argc, argv));      \
    }

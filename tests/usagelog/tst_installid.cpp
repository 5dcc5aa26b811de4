// The installation identifier: made once, checked at every read, renewed
// when its check fails.

#include "app/core/InstallationConfig.h"
#include "app/housekeeping/LogCenter.h"
#include "tests/common/TestSupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>

// Checks how the installation identifier is made, judged and replaced, and how its salt and
// hardware address are chosen. The helpers read and write the settings entry behind
// LogCenter::GetInstallUUID(), so a test can plant an altered identifier and see whether the next
// call keeps it or makes another. init() removes the entry before every test function and data
// row, so each starts without an identifier. The metatype declaration lets a list of interfaces
// travel through a test data column.
Q_DECLARE_METATYPE(QList<UUID::Interface>)

namespace {

// QSettings cannot be copied, so returning it by value relies on C++17 constructing it in place.
// Each call gives a short-lived object whose destructor writes pending changes.
QSettings store()
{
    return QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
}

QByteArray stored()
{
    return store().value(QStringLiteral("Log/InstallUUID")).toByteArray();
}

void setStored(const QByteArray &id)
{
    store().setValue(QStringLiteral("Log/InstallUUID"), id);
}

} // namespace

class TestInstallId : public QObject
{
    Q_OBJECT

private slots:
    void init() { store().remove(QStringLiteral("Log/InstallUUID")); }

    void aMissingIdIsMadeAndStoredOnce()
    {
        const QByteArray id = LogCenter::GetInstallUUID();
        // One brace, 32 hex digits, a dash, 17 digits of time, a dash, 8 hex digits of check and
        // one brace: 1 + 32 + 1 + 17 + 1 + 8 + 1 = 61.
        QCOMPARE(id.size(), 61);
        QVERIFY(QRegularExpression(QStringLiteral("^\\{[0-9a-f]{32}-\\d{17}-[0-9a-f]{8}\\}$"))
                    .match(QString::fromLatin1(id)).hasMatch());
        QCOMPARE(stored(), id);
        QCOMPARE(LogCenter::GetInstallUUID(), id);
        QVERIFY(UUID::isLegality(id));
    }

    // Positions count from 0: the MAC part is 1 to 16, the GUID part 17 to 32, the time 34 to 50
    // and the check 52 to 59.
    void aChangedIdIsJudgedByItsCheck_data()
    {
        QTest::addColumn<int>("position");  // -1: the last character dropped
        QTest::addColumn<bool>("kept");
        QTest::newRow("MAC part") << 5 << false;
        QTest::newRow("GUID part") << 20 << false;
        QTest::newRow("time part") << 40 << false;
        QTest::newRow("check part") << 55 << false;
        // Braces and dashes do not enter the check, so an identifier with one of them changed is
        // still accepted and returned as it stands.
        QTest::newRow("opening brace") << 0 << true;
        QTest::newRow("first dash") << 33 << true;
        QTest::newRow("second dash") << 51 << true;
        QTest::newRow("closing brace") << 60 << true;
        QTest::newRow("last character dropped") << -1 << false;
    }
    void aChangedIdIsJudgedByItsCheck()
    {
        QFETCH(int, position);
        QFETCH(bool, kept);
        QByteArray id = LogCenter::GetInstallUUID();
        if (position < 0) {
            id.chop(1);
        } else {
            const char c = id.at(position);
            // The new character always differs from the old one: '0' becomes '1', a brace or dash
            // becomes 'x', and anything else becomes '0'. Digits thus stay valid hex, leaving the
            // check to find the change.
            id[position] = c == '0' ? '1' : (c == '{' || c == '}' || c == '-') ? 'x' : '0';
        }
        setStored(id);
        const QByteArray now = LogCenter::GetInstallUUID();
        QCOMPARE(now == id, kept);
        // Holds in both cases: a kept identifier is still in the settings, and a renewed one has
        // been written back.
        QCOMPARE(stored(), now);
        QCOMPARE(now.size(), kept ? id.size() : 61);
    }

    void anIdMadeUnderAnotherSaltIsRenewed()
    {
        // Built with the right layout and a correctly computed check, so the salt is the one thing
        // wrong with it. The second half repeats the same parts with this installation's salt as a
        // control.
        const QByteArray mac(16, 'a'), guid(16, 'b'), time("20260101120000000");
        const QByteArray foreignCheck =
            QCryptographicHash::hash(mac + guid + time + "{00000000-0000-0000-0000-000000000000}",
                                     QCryptographicHash::Md5).toHex().left(8);
        const QByteArray foreign = "{" + mac + guid + "-" + time + "-" + foreignCheck + "}";
        setStored(foreign);
        QVERIFY(LogCenter::GetInstallUUID() != foreign);
        QVERIFY(!stored().startsWith("{" + mac));
        // Under this installation's salt the same parts pass.
        setStored("{" + mac + guid + "-" + time + "-" + UUID::ComputeCheckId(mac, guid, time) + "}");
        QCOMPARE(LogCenter::GetInstallUUID(), stored());
        QVERIFY(stored().startsWith("{" + mac));
    }

    void aBrokenSaltFallsBackToTheShippedOne_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("missing") << QString();
        QTest::newRow("empty") << QStringLiteral("UuidSalt=");
        QTest::newRow("malformed") << QStringLiteral("UuidSalt=not-a-guid");
    }
    void aBrokenSaltFallsBackToTheShippedOne()
    {
        QFETCH(QString, line);
        const QString path = HarmovoTest::scratchDir(QStringLiteral("salt")) + QStringLiteral("/installation.ini");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The "missing" row leaves just a blank line under [Log], so the section exists without
        // the key.
        file.write(("[Cipher]\nKeyText=\"{3F2504E0-4F89-11D3-9A0C-0305E82C3301}\"\n[Log]\n" + line + "\n").toUtf8());
        file.close();
        QCOMPARE(InstallationConfig(path).uuidSalt(), QLatin1String(InstallationConfig::kShippedUuidSalt));
        // This run's own salt must differ from the shipped one, or the comparison above could not
        // tell a fallback from the configured value.
        QVERIFY(InstallationConfig::instance().uuidSalt() != QLatin1String(InstallationConfig::kShippedUuidSalt));
    }

    void theHardwareAddressIsChosenByName_data()
    {
        typedef QList<UUID::Interface> Interfaces;
        QTest::addColumn<Interfaces>("interfaces");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("none") << Interfaces() << QStringLiteral("000000");
        QTest::newRow("only empty and zero")
            << Interfaces{{"lo", ""}, {"en0", "00:00:00:00:00:00"}} << QStringLiteral("000000");
        QTest::newRow("first when no name has en")
            << Interfaces{{"wlp2s0", "aa:aa:aa:aa:aa:01"}, {"wwan0", "aa:aa:aa:aa:aa:02"}}
            << QStringLiteral("aa:aa:aa:aa:aa:01");
        // The match ignores case and the first hit wins: "EnP3s0" beats both the earlier "wlp2s0"
        // and the later "enp4s0".
        QTest::newRow("en preferred over earlier ones")
            << Interfaces{{"wlp2s0", "aa:aa:aa:aa:aa:01"}, {"EnP3s0", "aa:aa:aa:aa:aa:03"},
                          {"enp4s0", "aa:aa:aa:aa:aa:04"}}
            << QStringLiteral("aa:aa:aa:aa:aa:03");
        QTest::newRow("en without an address is passed over")
            << Interfaces{{"wlp2s0", "aa:aa:aa:aa:aa:01"}, {"enp3s0", ""}} << QStringLiteral("aa:aa:aa:aa:aa:01");
    }
    void theHardwareAddressIsChosenByName()
    {
        QFETCH(QList<UUID::Interface>, interfaces);
        QFETCH(QString, chosen);
        QCOMPARE(UUID::ChooseHardwareAddress(interfaces), chosen);
    }

    void twoIdsDifferEvenOnOneMachine()
    {
        UUID a;
        UUID b;
        // The machine part is equal for both, so the GUID or time part has to tell them apart.
        QCOMPARE(a.GetMacAddressMd5(), b.GetMacAddressMd5());
        QVERIFY(a.GetUUID() != b.GetUUID());
    }
};

HARMOVO_TEST_MAIN_CORE(TestInstallId)
#include "tst_installid.moc"

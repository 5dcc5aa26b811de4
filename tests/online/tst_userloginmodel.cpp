/*
 * Checks how the login model keeps remembered accounts as small XML files in the user folder, one
 * .user file for an account and user.set for the default account. The helpers write, read and
 * build these files without the model, so a test can lay out a store, make a model over it and
 * compare the result with the bytes on disk. Each test starts with the data folder removed, and
 * prepared files are put in place before the model that should load them is made. Several tests
 * make a second model to show that an answer comes from disk and not from the first model's
 * memory.
 */
#include "app/core/AppPaths.h"
#include "app/online/UserLoginModel.h"
#include "tests/common/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// Callers join file names straight onto this, so the path has to end with a slash.
QString userDir()
{
    return AppPaths::userDir();
}

// Creates the folder when needed, since init removes it. A valid time becomes the file's
// modification time, which lets a test decide which file counts as newer. A QVERIFY that fails in
// here leaves only this helper; the test is marked as failed but its body runs on.
void writeFile(const QString &path, const QByteArray &data, const QDateTime &time = QDateTime())
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
    // The data must reach the file before the time is set, because a buffered write on close would
    // move the modification time to now.
    file.flush();
    if (time.isValid())
        QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
    file.close();
}

// The permission bits as the file system holds them.
int modeOf(const QString &path)
{
    struct stat st;
    // The mask drops the file type and keeps the permission bits, so a regular file with mode
    // 0100600 gives 0600. A failed stat gives -1, which equals no mode.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// A file that cannot be opened reads as empty, the same as an empty file.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds the exact text the model is expected to write. The default time is year to millisecond
// without separators: 20240102030405006 is 2 January 2024, 03:04:05.006. Values go in unescaped,
// so they must not contain markup.
QByteArray userFile(const QString &name, const QString &savePass, const QString &passKey,
                    const QString &time = QStringLiteral("20240102030405006"))
{
    QByteArray doc = "<userinfo>\n <loginname>" + name.toUtf8() + "</loginname>\n <logintime>" + time.toUtf8()
        + "</logintime>\n <savepass>" + savePass.toUtf8() + "</savepass>\n";
    // An empty key leaves the element out altogether instead of writing an empty one.
    if (!passKey.isEmpty())
        doc += " <passkey>" + passKey.toUtf8() + "</passkey>\n";
    return doc + "</userinfo>\n";
}

// The counterpart for user.set, which holds the default account's name and its automatic login
// flag.
QByteArray setFile(const QString &name, const QString &autoLogin)
{
    return "<userset>\n <defloginname>" + name.toUtf8() + "</defloginname>\n <autologin>" + autoLogin.toUtf8()
        + "</autologin>\n</userset>\n";
}

} // namespace

class TestUserLoginModel : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QDir(AppPaths::dataDir()).removeRecursively();
    }

    void recordBasics()
    {
        Login::UserInfo fresh;
        QVERIFY(fresh.isEmpty());
        // A fresh record already carries a valid time although it counts as empty, so emptiness
        // does not depend on the time.
        QVERIFY(fresh.loginTime.isValid());
        Login::UserInfo a(QStringLiteral("alice"), QStringLiteral("c1"), true, false);
        Login::UserInfo b = a;
        b.nickName = QStringLiteral("other");
        b.loginTime = QDateTime::currentDateTime().addDays(-3);
        QVERIFY(a == b); // nickname and time do not count
        b.userId = QStringLiteral("7");
        QVERIFY(a != b);
        // Starts again from a copy, so that the password is the one difference left.
        b = a;
        // Differs from c1 in case alone: passwords are compared exactly.
        b.password = QStringLiteral("C1");
        QVERIFY(a != b);
        a.clear();
        QVERIFY(a.isEmpty());
        QVERIFY(!a.savePass);
        QVERIFY(a.password.isEmpty());
    }

    void emptyStore()
    {
        UserLoginModel model;
        // init removed the whole data folder, so making the model is what created this one.
        QVERIFY(QFileInfo(userDir()).isDir());
        QVERIFY(model.GetUsrNameList().isEmpty());
        QVERIFY(model.GetDefUser().isEmpty());
        // An unknown name gives an empty record, so callers test isEmpty() to find out whether the
        // account exists.
        QVERIFY(model.GetUsrInfo(QStringLiteral("nobody")).isEmpty());
        QVERIFY(model.GetUsrInfo(QStringLiteral("nobody")).password.isEmpty());
    }

    void savedFilesHaveTheirForm()
    {
        UserLoginModel model;
        Login::UserInfo info(QStringLiteral("alice"), QStringLiteral("Q2lwaGVy+/="), true, true);
        // Written as 20240102030405006, the default time of userFile, so the expected text below
        // needs no time of its own.
        info.loginTime = QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 6));
        // Nickname and user id are set to show that they are not stored: the expected file has no
        // element for either.
        info.nickName = QStringLiteral("Ali");
        info.userId = QStringLiteral("42");
        model.SaveUsrInfo(info);
        model.SaveDefUsr(info);

        // Compared byte for byte, line breaks and indentation included; the +, / and = of the key
        // come through unchanged.
        QCOMPARE(readFile(userDir() + "alice.user"),
                 userFile(QStringLiteral("alice"), QStringLiteral("true"), QStringLiteral("Q2lwaGVy+/=")));
        QCOMPARE(readFile(userDir() + "user.set"), setFile(QStringLiteral("alice"), QStringLiteral("true")));
        for (const QString &name : {QStringLiteral("alice.user"), QStringLiteral("user.set")})
            QCOMPARE(modeOf(userDir() + name), 0600);

        // Remembering without a password writes the flag alone; an invalid time is left out.
        info.password.clear();
        // A default-made QDateTime is invalid.
        info.loginTime = QDateTime();
        model.SaveUsrInfo(info);
        QCOMPARE(readFile(userDir() + "alice.user"),
                 QByteArray("<userinfo>\n <loginname>alice</loginname>\n <savepass>true</savepass>\n</userinfo>\n"));
    }

    // A login saved while the program runs is offered at once, with what
    // its file holds, the newest first.
    void savedAccountsAreOfferedAtOnce()
    {
        writeFile(userDir() + "user.set", setFile(QStringLiteral("ann"), QStringLiteral("false")));
        writeFile(userDir() + "ann.user", userFile(QStringLiteral("ann"), QStringLiteral("true"), QStringLiteral("A")));
        UserLoginModel model;
        Login::UserInfo bob(QStringLiteral("bob"), QStringLiteral("B"), true, true);
        bob.nickName = QStringLiteral("Bobby");
        model.SaveUsrInfo(bob);
        model.SaveUsrInfo(Login::UserInfo(QStringLiteral("cat"), QStringLiteral("C"), false, false));
        // The default account comes first although it was saved earliest; the others follow from
        // newest to oldest, so cat stands before bob.
        QCOMPARE(model.GetUsrNameList(), (QStringList{"ann", "cat", "bob"}));
        QCOMPARE(model.GetUsrInfo(QStringLiteral("bob")).password, QStringLiteral("B"));
        // The model offers what the file holds, and the nickname is not written there.
        QVERIFY(model.GetUsrInfo(QStringLiteral("bob")).nickName.isEmpty());
        // Saved with the remember flag off, so the password given to SaveUsrInfo is dropped.
        QVERIFY(model.GetUsrInfo(QStringLiteral("cat")).password.isEmpty());
        // The default account's record follows its file too.
        model.SaveUsrInfo(Login::UserInfo(QStringLiteral("ann"), QStringLiteral("A2"), true, false));
        // Saving a known account again updates its record in place, without a second entry or a
        // change of order.
        QCOMPARE(model.GetUsrNameList(), (QStringList{"ann", "cat", "bob"}));
        QCOMPARE(model.GetUsrInfo(QStringLiteral("ann")).password, QStringLiteral("A2"));
        // A new model has nothing but the files to go by, so this shows that the passwords reached
        // the disk.
        UserLoginModel reread;
        QCOMPARE(reread.GetUsrInfo(QStringLiteral("bob")).password, QStringLiteral("B"));
        QCOMPARE(reread.GetUsrInfo(QStringLiteral("ann")).password, QStringLiteral("A2"));
    }

    void rewriteMakesAnOpenFilePrivate()
    {
        writeFile(userDir() + "bob.user", userFile(QStringLiteral("bob"), QStringLiteral("false"), QString()));
        // Opens the file to mode 0644 first. Truncating and rewriting an existing file keeps its
        // mode, so saving has to narrow the permissions itself.
        QFile::setPermissions(userDir() + "bob.user", QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                          | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        UserLoginModel model;
        model.SaveUsrInfo(Login::UserInfo(QStringLiteral("bob"), QStringLiteral("x"), true, false));
        QCOMPARE(modeOf(userDir() + "bob.user"), 0600);
    }

    void loadingJoinsDefaultAndFiles()
    {
        const QDateTime old = QDateTime::currentDateTime().addDays(-2);
        const QDateTime newer = QDateTime::currentDateTime().addDays(-1);
        // Two files name the account bob, and the later modification time decides: NEW from
        // zz.user wins over OLD from b.user.
        writeFile(userDir() + "b.user", userFile(QStringLiteral("bob"), QStringLiteral("true"), QStringLiteral("OLD")), old);
        // Same account in a newer file under another name: the element names the account.
        writeFile(userDir() + "zz.user", userFile(QStringLiteral("bob"), QStringLiteral("true"), QStringLiteral("NEW")), newer);
        // Carol's file is a minute older than the oldest of bob's, so her first place in the list
        // can only come from being the default.
        writeFile(userDir() + "c.user", userFile(QStringLiteral("carol"), QStringLiteral("true"), QStringLiteral("CC")), old.addSecs(-60));
        // Files with a leading dot are not loaded, so ghost must not appear among the names.
        writeFile(userDir() + ".hidden.user", userFile(QStringLiteral("ghost"), QStringLiteral("true"), QStringLiteral("G")));
        writeFile(userDir() + "user.set", setFile(QStringLiteral("carol"), QStringLiteral("true")));

        UserLoginModel model;
        QCOMPARE(model.GetUsrNameList(), QStringList({QStringLiteral("carol"), QStringLiteral("bob")}));
        QCOMPARE(model.GetUsrInfo(QStringLiteral("bob")).password, QStringLiteral("NEW"));
        const Login::UserInfo def = model.GetDefUser();
        QCOMPARE(def.loginName, QStringLiteral("carol"));
        QVERIFY(def.autoLogin);
        QVERIFY(def.savePass);
        QCOMPARE(def.password, QStringLiteral("CC"));
        // The login time is read from the element in the file; the file's own modification time is
        // about two days ago.
        QCOMPARE(def.loginTime, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 6)));
    }

    void defaultWithoutUserFile()
    {
        // user.set names an account that has no .user file. It is still offered first and keeps
        // its automatic login flag, but has no password.
        writeFile(userDir() + "user.set", setFile(QStringLiteral("dave"), QStringLiteral("true")));
        // The file is called e.user and the account erin: again the element counts, not the file
        // name.
        writeFile(userDir() + "e.user", userFile(QStringLiteral("erin"), QStringLiteral("false"), QString()));
        UserLoginModel model;
        QCOMPARE(model.GetUsrNameList(), QStringList({QStringLiteral("dave"), QStringLiteral("erin")}));
        const Login::UserInfo dave = model.GetUsrInfo(QStringLiteral("dave"));
        QVERIFY(!dave.savePass);
        QVERIFY(dave.password.isEmpty());
        QVERIFY(dave.autoLogin);
    }

    void flagsAreExactlyTrue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("remembered");
        QTest::newRow("true") << "true" << true;
        QTest::newRow("True") << "True" << false;
        QTest::newRow("TRUE") << "TRUE" << false;
        QTest::newRow("1") << "1" << false;
        QTest::newRow("empty") << "" << false;
    }
    void flagsAreExactlyTrue()
    {
        QFETCH(QString, text);
        QFETCH(bool, remembered);
        // The key is present in each row, so an empty password below comes from the flag and not
        // from a missing element.
        writeFile(userDir() + "f.user", userFile(QStringLiteral("fay"), text, QStringLiteral("KEY")));
        // The same text serves as the automatic login flag, so one row checks both flags; the
        // account has no file, which leaves user.set as the only source.
        writeFile(userDir() + "user.set", setFile(QStringLiteral("other"), text));
        UserLoginModel model;
        const Login::UserInfo fay = model.GetUsrInfo(QStringLiteral("fay"));
        QCOMPARE(fay.savePass, remembered);
        // QCOMPARE treats a null QString as equal to an empty one, so either would pass here.
        QCOMPARE(fay.password, remembered ? QStringLiteral("KEY") : QString());
        QCOMPARE(model.GetDefUser().autoLogin, remembered);
    }

    void damagedFilesReadAsDefaults()
    {
        // Cut off inside a closing tag, so it is not well-formed XML.
        writeFile(userDir() + "broken.user", "<userinfo><loginname>x</login");
        // This time is not in the 17-digit form. The login time becomes invalid, while the name
        // and password of the record are kept.
        writeFile(userDir() + "time.user", userFile(QStringLiteral("tim"), QStringLiteral("true"), QStringLiteral("K"),
                                                    QStringLiteral("2024-01-02")));
        writeFile(userDir() + "user.set", "not xml at all");
        UserLoginModel model;
        // A user.set that cannot be parsed means no default account.
        QVERIFY(model.GetDefUser().isEmpty());
        // The broken file gives a nameless record; the names list skips nothing else.
        QVERIFY(model.GetUsrNameList().contains(QStringLiteral("tim")));
        const Login::UserInfo tim = model.GetUsrInfo(QStringLiteral("tim"));
        QVERIFY(!tim.loginTime.isValid());
        QCOMPARE(tim.password, QStringLiteral("K"));
        // The invalid time is left out on saving, so the unreadable text is not carried over.
        model.SaveUsrInfo(tim);
        QVERIFY(!readFile(userDir() + "tim.user").contains("logintime"));
        // Neither loading nor saving another account repairs or removes the damaged file.
        QCOMPARE(readFile(userDir() + "broken.user"), QByteArray("<userinfo><loginname>x</login"));
    }

    // The three deletions build on one another: hal goes first, then the default account's file,
    // then its entry in user.set, so their order matters.
    void deleting()
    {
        writeFile(userDir() + "gus.user", userFile(QStringLiteral("gus"), QStringLiteral("true"), QStringLiteral("G")));
        writeFile(userDir() + "hal.user", userFile(QStringLiteral("hal"), QStringLiteral("true"), QStringLiteral("H")));
        writeFile(userDir() + "user.set", setFile(QStringLiteral("gus"), QStringLiteral("false")));
        UserLoginModel model;

        // Another account: its file goes, user.set stays.
        model.DelFile(QStringLiteral("hal"));
        QVERIFY(!QFileInfo::exists(userDir() + "hal.user"));
        QVERIFY(QFileInfo::exists(userDir() + "user.set"));
        QVERIFY(model.GetUsrInfo(QStringLiteral("hal")).isEmpty());
        QCOMPARE(model.GetUsrNameList(), QStringList(QStringLiteral("gus")));

        // The default account without a name: its file goes, it stays offered.
        model.DelFile();
        QVERIFY(!QFileInfo::exists(userDir() + "gus.user"));
        // The same state as a default without a user file: user.set alone keeps gus in the list.
        QCOMPARE(model.GetUsrNameList(), QStringList(QStringLiteral("gus")));
        QCOMPARE(model.GetDefUser().loginName, QStringLiteral("gus"));

        // The default account by name: user.set goes too.
        model.DelFile(QStringLiteral("gus"));
        QVERIFY(!QFileInfo::exists(userDir() + "user.set"));
        QVERIFY(model.GetDefUser().isEmpty());
        QVERIFY(model.GetUsrNameList().isEmpty());
    }

    // Names that would be path parts, hidden files or escapes if used as file names unchanged.
    // Each has to map to one plain file name and come back as it was.
    void hostileNamesStayInsideTheUserFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << "../x";
        QTest::newRow("deep parent") << "../../../etc/passwd";
        QTest::newRow("slash") << "a/b";
        QTest::newRow("backslash") << "a\\b";
        // Guards against decoding once too often: %41 stands for A, so the name would come back as
        // 100A.
        QTest::newRow("percent") << "100%41";
        QTest::newRow("dot") << ".";
        QTest::newRow("dot dot") << "..";
        // A leading dot kept in the file name would hide the file, and hidden files are skipped on
        // loading, so the account would be lost.
        QTest::newRow("hidden") << ".profile";
        QTest::newRow("chinese") << QStringLiteral("张三");
    }
    void hostileNamesStayInsideTheUserFolder()
    {
        QFETCH(QString, name);
        // The search starts one level above User/, so a file written beside that folder is found
        // as well.
        const QString outside = AppPaths::dataDir();
        {
            UserLoginModel model;
            Login::UserInfo info(name, QStringLiteral("CIPHER"), true, true);
            model.SaveUsrInfo(info);
            model.SaveDefUsr(info);
        }
        // Exactly user.set and one user file, both inside User/.
        QDirIterator it(outside, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext())
            files << QDir(outside).relativeFilePath(it.next());
        // A file that escaped further than the searched folder shows up here as a count below two.
        QCOMPARE(files.size(), 2);
        // One slash after the User prefix means the file lies directly in that folder, not in a
        // subfolder made from the name.
        for (const QString &file : files)
            QVERIFY2(file.startsWith(QLatin1String("User/")) && file.count('/') == 1, qPrintable(file));
        {
            UserLoginModel model;
            // A single entry shows that the user file and user.set lead back to the same name; two
            // different decodings would give two.
            QCOMPARE(model.GetUsrNameList(), QStringList(name));
            QCOMPARE(model.GetUsrInfo(name).password, QStringLiteral("CIPHER"));
            // Deletes the default account by name, so both files have to go and the folder ends up
            // empty.
            model.DelFile(name);
        }
        QCOMPARE(QDir(userDir()).entryList(QDir::Files | QDir::Hidden).size(), 0);
    }
};

HARMOVO_TEST_MAIN_CORE(TestUserLoginModel)
#include "tst_userloginmodel.moc"

// Feeds arbitrary bytes to the saved-login readers as an account file
// (User/<name>.user) and as the default-account file (User/user.set).
#include "app/online/UserLoginModel.h"
#include "tests/fuzz/FuzzApplication.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ensureFuzzApplication();
    static const QString path = QDir::tempPath() + QStringLiteral("/fuzz_logins-%1.user").arg(qint64(::getpid()));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    static UserLoginModel model;
    Login::UserInfo account;
    model.ReadUserInfor(path, account);
    Login::UserInfo fallback;
    model.ReadDefInfor(path, fallback);
    QFile::remove(path);
    return 0;
}

#pragma once

// The web layer's account record: what a page may know of the user who is
// logged in, the four texts the bridge offers the pages. Nothing in the
// client creates one; the bridge keeps those texts in its own map.

#include <QObject>
#include <QString>

namespace WEBBASE {

class UserInfo : public QObject
{
    Q_OBJECT
public:
    explicit UserInfo(QObject *parent = nullptr) : QObject(parent) {}

    QString userName;   // the nickname
    QString loginName;
    QString passKey;    // the password's cipher text, never the password
    QString loginData;  // the service's login reply
};

} // namespace WEBBASE

#pragma once

#include <QString>

class QUrl;

// Opens a web address in the desktop's browser. Only http and https
// addresses are handed on: an address from a setting or a page must not
// start a program or open a local file.
namespace WebLink {

// True when the address was handed to the browser.
bool open(const QString &address);
bool open(const QUrl &url);

// Whether url is one that open() hands on: http or https, with a host.
bool isWebAddress(const QUrl &url);

} // namespace WebLink

#pragma once

// What the service-client tests share: the local service with the
// service's endpoints, started on a free port with "HOST" pointing at it.

#include "tests/service/ServiceProtocol.h"
#include "tests/service/TestService.h"

#include <QBuffer>
#include <QImage>
#include <QSettings>
#include <QString>
#include <QTest>

#include <string>

namespace OnlineTest {

inline void setHost(const QString &host)
{
    QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor")).setValue(QStringLiteral("HOST"), host);
}

inline QString host(const HarmovoService::TestService &service)
{
    return QString::fromStdString(service.baseUrl());
}

struct Service
{
    HarmovoService::TestService server;
    HarmovoService::ServiceProtocol protocol{server};

    bool start()
    {
        if (!server.start())
            return false;
        setHost(host(server));
        return true;
    }

    // The requests that reached one path.
    std::vector<HarmovoService::RequestRecord> requestsTo(const char *path) const
    {
        std::vector<HarmovoService::RequestRecord> out;
        for (const auto &rec : server.requests()) {
            if (rec.path == path)
                out.push_back(rec);
        }
        return out;
    }

    void hang(const char *path)
    {
        HarmovoService::Fault fault;
        fault.hang = true;
        server.setFault(path, fault);
    }

    void delay(const char *path, int ms)
    {
        HarmovoService::Fault fault;
        fault.delayMs = ms;
        server.setFault(path, fault);
    }

    void fail(const char *path, int status)
    {
        HarmovoService::Fault fault;
        fault.status = status;
        server.setFault(path, fault);
    }

    void reply(const char *path, const std::string &body, int status = 200,
               const std::string &contentType = "text/xml; charset=utf-8")
    {
        HarmovoService::Reply r;
        r.status = status;
        r.body = body;
        r.contentType = contentType;
        protocol.setReply(path, r);
    }
};

// A small picture that decodes as an image (PNG needs no image plug-in).
inline QByteArray pngBytes()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline std::string str(const QString &text)
{
    return text.toStdString();
}

} // namespace OnlineTest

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
namespace detail {
inline quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray chunk(const char *type, const QByteArray &data)
{
    QByteArray out;
    const quint32 length = quint32(data.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((length >> shift) & 0xFF));
    const QByteArray typed = QByteArray(type) + data;
    out.append(typed);
    const quint32 crc = crc32(typed);
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((crc >> shift) & 0xFF));
    return out;
}
} // namespace detail

// A small PNG whose header declares width x height pixels (8-bit grey, one
// byte a pixel once decoded);
// its data holds only a few rows, so decoding it would allocate the whole
// declared picture before finding out.
inline QByteArray pngDeclaring(quint32 width, quint32 height)
{
    QByteArray header;
    for (quint32 value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header.append(char((value >> shift) & 0xFF));
    header.append("\x08\x00\x00\x00\x00", 5);
    const QByteArray rows(4 * (1 + 64), '\0');
    const QByteArray deflated = qCompress(rows).mid(4); // zlib stream, without Qt's length
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + detail::chunk("IHDR", header) + detail::chunk("IDAT", deflated)
        + detail::chunk("IEND", QByteArray());
}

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

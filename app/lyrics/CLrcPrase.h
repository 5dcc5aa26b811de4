#pragma once

// Unpacks the lyrics reply of the service: an XML document whose first
// "lyric" element below the root holds the LRC file as Base64 text.

#include <QByteArray>

class CLrcPrase
{
public:
    explicit CLrcPrase(const QByteArray &reply);

    // The LRC file as the service stored it; empty when the reply held none.
    QByteArray getLRC() const { return m_lrc; }

private:
    QByteArray m_lrc;
};

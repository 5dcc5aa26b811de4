#pragma once

// The usage events that tests look at: the usage-log store's queue, which
// the recorder fills at once.

#include "app/housekeeping/LogDataBase.h"

#include <QList>

namespace HarmovoTest {

// The records queued so far, oldest first.
inline QList<LogData> recordedEvents()
{
    QQueue<LogData> queued;
    LogDataBase::getInstance()->readRecord(queued);
    return queued;
}

// Forgets every queued record, as an accepted upload would.
inline void clearRecordedEvents()
{
    LogDataBase *store = LogDataBase::getInstance();
    store->delSendData(recordedEvents().size());
}

} // namespace HarmovoTest

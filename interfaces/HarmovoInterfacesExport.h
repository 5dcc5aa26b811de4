#pragma once

// The interfaces library exports its classes explicitly; everything else in
// it, and everything in the plug-ins, has hidden visibility.

#include <QtGlobal>

#if defined(HARMOVO_INTERFACES_LIBRARY)
#define HARMOVO_INTERFACES_EXPORT Q_DECL_EXPORT
#else
#define HARMOVO_INTERFACES_EXPORT Q_DECL_IMPORT
#endif

#pragma once

// List names and settings keys that the playlist back-end's sources share.

#include <QString>

namespace MainLabelKeys {

inline const QString kLocalList = QStringLiteral("def");
inline const QString kFreeListenList = QStringLiteral("web");
inline const QString kFavoritesShown = QStringLiteral("fav");

// Keys of the settings group "BE_UICTR".
inline const QString kKeyCurIndex = QStringLiteral("CurIndex");
inline const QString kKeyCurWindowFlag = QStringLiteral("CurWindowFlag");
inline const QString kKeyPlayModel = QStringLiteral("PlayModel");
inline const QString kKeyFreeListenType = QStringLiteral("FreeListenType");
inline const QString kKeyCurListName = QStringLiteral("CurListName");
inline const QString kKeyIsAutoChange = QStringLiteral("IsAutoChange");
inline const QString kKeyIsAutoSwapList = QStringLiteral("IsAutoSwapList");

} // namespace MainLabelKeys

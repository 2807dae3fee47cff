#pragma once
// The settings database as the installation delivers it: the five tables, one row each.

#include <QString>

namespace store {

// Writes a new database file at hostPath (an existing file is replaced). factoryPasswordHash goes
// into UPASSWORD as it is. On failure returns false and, when error is given, says why.
bool createDeliveredDatabase(const QString& hostPath, const QString& factoryPasswordHash, QString* error);

}  // namespace store

#pragma once
// The signature file that a firmware remote publishes beside its metadata (a JCat file naming the
// metadata and holding its SHA-256), as fwupd's library expects to download it.

#include <QByteArray>
#include <QString>

namespace hosttest {

QByteArray firmwareSignature(const QString& metadataName, const QByteArray& metadata);

}  // namespace hosttest

#pragma once
// fwupd with fixed devices, and the vendor's web site beside it: signed metadata and cabinets on a
// FakeWebServer. As the daemon does, it offers a device's releases only once the remote's metadata
// has been handed to it with a signature that checks, lists them newest first, answers
// NothingToDo where there is nothing to offer, and installs a cabinet only when its checksum is one
// the metadata lists for that device.
//
// It is built on GDBus like the daemon, because fwupd's library sends each file descriptor with a
// handle value that is not its index in the message (the daemon takes the message's descriptors
// in order), which QtDBus cannot read.

#include "FakeService.h"
#include "FakeWebServer.h"

#include <QList>
#include <QMap>
#include <memory>

namespace hosttest {

struct FakeFirmware {
    QString version;
    QByteArray cabinet;
};

struct FakeDevice {
    QString label;  // "d1" in the log; the device's id is made from it, as fwupd makes ids
    QString name;
    qulonglong flags = 0;
    QList<FakeFirmware> releases;  // in the vendor's metadata, newest first
    QString upgradesError;         // a D-Bus error name that GetUpgrades answers instead
};

class FakeFwupd {
public:
    static constexpr qulonglong kInternal = 1u << 0;
    static constexpr qulonglong kUpdatable = 1u << 1;

    // Publishes the vendor's files on `site` and owns org.freedesktop.fwupd on the private bus.
    FakeFwupd(CallLog& log, FakeWebServer& site, const QList<FakeDevice>& devices);
    ~FakeFwupd();
    FakeFwupd(const FakeFwupd&) = delete;
    FakeFwupd& operator=(const FakeFwupd&) = delete;

    bool isReady() const;
    // fwupd's 40-digit id of a device by its label.
    static QString deviceId(const QString& label);
    // The site serves other bytes for this cabinet than its metadata lists.
    void tamper(const QString& label, const QString& version, const QByteArray& bytes);

    struct Daemon;

private:
    std::unique_ptr<Daemon> d;
};

}  // namespace hosttest

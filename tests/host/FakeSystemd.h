#pragma once
// The systemd user manager with a few units whose states the tests set.

#include "FakeService.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <map>

namespace hosttest {

class FakeUnit : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.systemd1.Unit")
    Q_PROPERTY(QString ActiveState READ activeState)
    Q_PROPERTY(QString LoadState READ loadState)
public:
    FakeUnit(const QString& active, const QString& load) : m_active(active), m_load(load) {}
    QString activeState() const { return m_active; }
    QString loadState() const { return m_load; }
    void setActiveState(const QString& state) { m_active = state; }

private:
    QString m_active;
    QString m_load;
};

class FakeSystemd : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.systemd1.Manager")
public:
    FakeSystemd(CallLog& log, FakeService& service) : m_log(log), m_service(service) {}

    // A unit the manager has loaded with the given ActiveState; `loaded` false: known only on LoadUnit.
    void addUnit(const QString& name, const QString& activeState, bool loaded = true) {
        auto* unit = new FakeUnit(activeState, QStringLiteral("loaded"));
        m_units[name] = {unit, loaded};
        m_service.exportObject(pathOf(name), unit);
    }

public Q_SLOTS:
    QDBusObjectPath GetUnit(const QString& name) {
        const auto it = m_units.find(name);
        if (it == m_units.end() || !it->second.loaded) {
            sendErrorReply(QStringLiteral("org.freedesktop.systemd1.NoSuchUnit"), QStringLiteral("Unit not loaded."));
            return {};
        }
        return QDBusObjectPath(pathOf(name));
    }
    QDBusObjectPath LoadUnit(const QString& name) {
        const auto it = m_units.find(name);
        if (it != m_units.end()) {
            it->second.loaded = true;
            return QDBusObjectPath(pathOf(name));
        }
        // systemd answers every name, with LoadState "not-found" when no unit file exists.
        if (!m_missing.count(name)) {
            auto* unit = new FakeUnit(QStringLiteral("inactive"), QStringLiteral("not-found"));
            m_missing[name] = unit;
            m_service.exportObject(pathOf(name), unit);
        }
        return QDBusObjectPath(pathOf(name));
    }
    QDBusObjectPath StartUnit(const QString& name, const QString& mode) {
        m_log.add(QStringLiteral("StartUnit %1 %2").arg(name, mode));
        setState(name, QStringLiteral("active"));
        return QDBusObjectPath(QStringLiteral("/org/freedesktop/systemd1/job/1"));
    }
    QDBusObjectPath StopUnit(const QString& name, const QString& mode) {
        m_log.add(QStringLiteral("StopUnit %1 %2").arg(name, mode));
        setState(name, QStringLiteral("inactive"));
        return QDBusObjectPath(QStringLiteral("/org/freedesktop/systemd1/job/2"));
    }
    void Reload() { m_log.add(QStringLiteral("Reload")); }
    bool EnableUnitFiles(const QStringList& files, bool runtime, bool force) {
        m_log.add(QStringLiteral("EnableUnitFiles %1 %2 %3")
                      .arg(files.join(u','), QString::number(runtime), QString::number(force)));
        return true;
    }
    void DisableUnitFiles(const QStringList& files, bool runtime) {
        m_log.add(QStringLiteral("DisableUnitFiles %1 %2").arg(files.join(u','), QString::number(runtime)));
    }

private:
    static QString pathOf(QString name) {
        return QStringLiteral("/org/freedesktop/systemd1/unit/") + name.replace(u'.', u'_').replace(u'-', u'_');
    }
    void setState(const QString& name, const QString& state) {
        const auto it = m_units.find(name);
        if (it != m_units.end()) it->second.unit->setActiveState(state);
    }
    struct Known {
        FakeUnit* unit;
        bool loaded;
    };
    CallLog& m_log;
    FakeService& m_service;
    std::map<QString, Known> m_units;
    std::map<QString, FakeUnit*> m_missing;
};

}  // namespace hosttest

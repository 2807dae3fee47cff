#pragma once
// The systemd user manager with a few units whose states the tests set.

#include "FakeService.h"

#include <memory>

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QDir>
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
    void setLoadState(const QString& state) { m_load = state; }

private:
    QString m_active;
    QString m_load;
};

class FakeSystemd : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.systemd1.Manager")
public:
    FakeSystemd(CallLog& log, FakeService& service) : m_log(log), m_service(service) {}

    // The folder of the user's unit files: a reload takes in the units written there and forgets
    // those whose files have gone, as the manager does.
    void watchUnitFolder(const QString& folder) { m_unitFolder = folder; }

    // A unit the manager has loaded with the given ActiveState; `loaded` false: known only on LoadUnit.
    void addUnit(const QString& name, const QString& activeState, bool loaded = true) {
        // A name asked for before its file existed has its object already: it is now found.
        if (const auto missing = m_missing.find(name); missing != m_missing.end()) {
            FakeUnit* unit = missing->second;
            m_missing.erase(missing);
            unit->setActiveState(activeState);
            unit->setLoadState(QStringLiteral("loaded"));
            m_units[name] = {unit, loaded};
            return;
        }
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
            // A unit whose file has gone stays unloaded: systemd answers LoadState "not-found".
            if (it->second.unit->loadState() != u"not-found") it->second.loaded = true;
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
        if (!knows(name)) {
            sendErrorReply(QStringLiteral("org.freedesktop.systemd1.NoSuchUnit"),
                           QStringLiteral("Unit %1 not found.").arg(name));
            return {};
        }
        setState(name, QStringLiteral("active"));
        return QDBusObjectPath(QStringLiteral("/org/freedesktop/systemd1/job/1"));
    }
    QDBusObjectPath StopUnit(const QString& name, const QString& mode) {
        m_log.add(QStringLiteral("StopUnit %1 %2").arg(name, mode));
        setState(name, QStringLiteral("inactive"));
        return QDBusObjectPath(QStringLiteral("/org/freedesktop/systemd1/job/2"));
    }
    void Reload() {
        m_log.add(QStringLiteral("Reload"));
        if (m_unitFolder.isEmpty()) return;
        const QDir folder(m_unitFolder);
        for (const QString& file : folder.entryList({QStringLiteral("*.service")}, QDir::Files)) {
            const auto it = m_units.find(file);
            if (it == m_units.end())
                addUnit(file, QStringLiteral("inactive"), false);
            else
                it->second.unit->setLoadState(QStringLiteral("loaded"));
        }
        for (auto& [name, known] : m_units) {
            if (folder.exists(name)) continue;
            known.unit->setLoadState(QStringLiteral("not-found"));
            known.loaded = false;
        }
    }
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
    bool knows(const QString& name) const {
        const auto it = m_units.find(name);
        return it != m_units.end() && it->second.unit->loadState() != u"not-found";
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
    QString m_unitFolder;
};

// systemd's manager on the private bus for one test; the service is kept in `service`. nullptr
// when the bus refused the name.
inline FakeSystemd* startFakeSystemd(CallLog& log, std::unique_ptr<FakeService>& service) {
    service = std::make_unique<FakeService>(QStringLiteral("org.freedesktop.systemd1"));
    if (!service->isReady()) return nullptr;
    auto* systemd = new FakeSystemd(log, *service);
    service->exportObject(QStringLiteral("/org/freedesktop/systemd1"), systemd);
    return systemd;
}

}  // namespace hosttest

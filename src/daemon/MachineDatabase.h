#pragma once
// The machine's settings database, in the state folder, readable and writable by the privileged
// part alone. Opened read-write and never created: the installation delivers it.

#include "store/LocalTables.h"

#include <QString>
#include <optional>
#include <vector>

namespace lmdaemon {

class MachineDatabase {
public:
    explicit MachineDatabase(const QString& file);
    ~MachineDatabase();
    MachineDatabase(const MachineDatabase&) = delete;
    MachineDatabase& operator=(const MachineDatabase&) = delete;

    const QString& file() const { return m_file; }
    // Owner read and write only: nobody else reads the password's form or writes around the service.
    void restrictAccess() const;

    std::optional<std::vector<store::TableRow>> read(const QString& table);
    store::SaveResult saveFirstRow(const QString& table, const std::vector<store::ColumnValue>& values);

private:
    bool open();

    QString m_file;
    QString m_connectionName;
};

}  // namespace lmdaemon

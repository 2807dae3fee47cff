#pragma once
// The simulated program folder's settings database as `db` and `expect db` reach it: a connection
// of its own, opened for one statement and closed after it, so the program's connection sees
// every change at once. Rows count from 1 in rowid order.

#include "DbValue.h"

#include <QString>
#include <QVariant>

namespace scenario {

class Executor;

class ScenarioDatabase {
public:
    explicit ScenarioDatabase(Executor& executor);
    ~ScenarioDatabase();
    ScenarioDatabase(const ScenarioDatabase&) = delete;
    ScenarioDatabase& operator=(const ScenarioDatabase&) = delete;

    // Row rows + 1 first adds a copy of row 1 under a new key.
    void set(const QString& table, const QString& column, const DbValue& value, int row);
    // The 21 day columns of the schedule: start, finish and security of every day.
    void setDays(const QString& table, const QString& start, const QString& finish, const QString& security, int row);
    void empty(const QString& table);
    // Every table refuses every change from now on, as a write-protected database file does (also
    // for a process that may write any file); the file itself is made read-only as well.
    void refuseWrites();
    QVariant read(const QString& table, const QString& column, int row);

    static void remove(Executor& executor);

private:
    qint64 rowId(const QString& table, int row, bool mayAdd);
    void exec(const QString& sql, const QVariantList& values = {});

    Executor& m_executor;
    QString m_connection;
};

}  // namespace scenario

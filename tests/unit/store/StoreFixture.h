/*
 * Sets up a fixture around a Windows program folder mapped into a temporary directory. SetUp
 * installs a platform whose file paths point there, resets the settings and writes the delivered
 * database with a fixed stored hash. It then opens a separate "store-fixture" connection and
 * records every administration-box hook call in m_boxes. TearDown undoes these steps and also
 * drops the store's own named connection, so each test starts with no open store connection. The
 * helper methods read and change tables through the fixture's connection only.
 */
#pragma once
// A program folder in a temporary directory holding the delivered database, a second connection
// to arrange and inspect table contents, and the administration-window hook recorded.

#include "platform/Platform.h"
#include "store/ACCDATA.h"
#include "store/DeliveredDatabase.h"
#include "store/Settings.h"
#include "store/StoreConnection.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <utility>
#include <vector>

// Maps a Windows path into the temporary directory by dropping the first two characters and
// turning backslashes into slashes. For example, "C:\Program Files\Lullmeter\bin\data.mde" becomes
// the temporary path followed by "/Program Files/Lullmeter/bin/data.mde".
class TempProgramFiles : public platform::Files {
public:
    QString programFolder() override { return QStringLiteral("C:\\Program Files\\Lullmeter"); }
    QString hostPath(const QString& windowsPath) override {
        QString relative = windowsPath.mid(2);  // the drive letter and colon
        relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return m_drive.path() + relative;
    }
    QString programHostFolder() { return hostPath(programFolder()); }

private:
    // QTemporaryDir removes the directory when the fixture is destroyed, which takes the database
    // file with it.
    QTemporaryDir m_drive;
};

class StoreFixture : public testing::Test {
protected:
    // Handed to createDeliveredDatabase as the administrator's stored password text.
    static constexpr const char* kFixtureHash = "$lullmeter$fixture";

    // The bin folder must exist before createDeliveredDatabase writes data.mde into it. The hook
    // is set last and only adds each call's box and value to m_boxes.
    void SetUp() override {
        m_platform.files = &m_files;
        platform::install(&m_platform);
        store::resetSettings();
        m_databasePath = m_files.hostPath(m_files.programFolder() + QStringLiteral("\\bin\\data.mde"));
        ASSERT_TRUE(QDir().mkpath(m_files.programHostFolder() + QStringLiteral("/bin")));
        QString error;
        ASSERT_TRUE(store::createDeliveredDatabase(m_databasePath, QLatin1String(kFixtureHash), &error))
            << error.toStdString();
        // The fixture uses its own connection name, so it does not clash with the connection the
        // store opens under kStoreConnectionName.
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("store-fixture"));
        m_db.setDatabaseName(m_databasePath);
        ASSERT_TRUE(m_db.open());
        store::ACCDATA::setAdminBoxHook([this](const QString& box, int value) { m_boxes.emplace_back(box, value); });
    }

    // m_db is emptied before removeDatabase, because Qt warns if a connection is removed while a
    // QSqlDatabase object still refers to it.
    void TearDown() override {
        store::ACCDATA::setAdminBoxHook({});
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("store-fixture"));
        QSqlDatabase::removeDatabase(store::kStoreConnectionName);
        store::resetSettings();
        platform::install(nullptr);
    }

    // Prepares sql with values bound in order. An ASSERT failure here ends only this helper, not
    // the calling test.
    void exec(const QString& sql, const QVariantList& values = {}) {
        QSqlQuery query(m_db);
        ASSERT_TRUE(query.prepare(sql)) << sql.toStdString();
        for (const auto& v : values) query.addBindValue(v);
        ASSERT_TRUE(query.exec()) << sql.toStdString();
    }

    // row counts from 1 in stored order
    void setCell(const QString& table, const QString& column, const QVariant& value, int row = 1) {
        // Row 2 gives OFFSET 1, so the second row in rowid order is the one updated. The table and
        // column names are inserted into the text, not bound.
        exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = (SELECT rowid FROM %1 ORDER BY rowid LIMIT 1 OFFSET ?)")
                 .arg(table, column),
             {value, row - 1});
    }

    // Returns the text "<no row>" when the query fails or the row does not exist, so a comparison
    // shows it instead of an empty value.
    QVariant cell(const QString& table, const QString& column, int row = 1) {
        QSqlQuery query(m_db);
        query.prepare(QStringLiteral("SELECT %2 FROM %1 ORDER BY rowid LIMIT 1 OFFSET ?").arg(table, column));
        query.addBindValue(row - 1);
        if (!query.exec() || !query.next()) return QStringLiteral("<no row>");
        return query.value(0);
    }

    // Leaves out the first column of the table's record and copies every other column from the
    // first row in rowid order.
    void addCopyOfFirstRow(const QString& table) {
        const QSqlRecord record = m_db.record(table);
        QStringList columns;
        for (int i = 1; i < record.count(); ++i) columns << record.fieldName(i);
        const QString list = columns.join(QLatin1Char(','));
        exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %1 ORDER BY rowid LIMIT 1").arg(table, list));
    }

    // Returns -1 when the count query fails, for example when the table does not exist.
    int rowCount(const QString& table) {
        QSqlQuery query(m_db);
        query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table);
        return query.next() ? query.value(0).toInt() : -1;
    }

    TempProgramFiles m_files;
    platform::Platform m_platform;
    QString m_databasePath;
    QSqlDatabase m_db;
    // Each call to the administration-box hook, as box name and value, in call order.
    std::vector<std::pair<QString, int>> m_boxes;
};

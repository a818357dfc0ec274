/*
 * Keeps one process-wide connection to the program's SQLite file, reopens it when the file's path
 * changes, and builds queries, statements, schema helpers and nested transactions on top of it.
 * Every helper gets its connection through Db(), and a failure stores a readable message that
 * LastDatabaseError returns. Transaction keeps its nesting count in the same shared state. Only
 * the outermost level begins and commits. An inner level dropped without Commit marks the whole
 * transaction failed, so the outer Commit rolls back.
 */
#include "common/Database.h"

#include <QComboBox>
#include <QCoreApplication>

#include "platform/AppFolder.h"
#include "platform/Dialogs.h"
#include "platform/SqlText.h"

namespace bw {

namespace {

struct Shared {
    // Callers of Db() hold the same shared_ptr, so resetting it here drops only this reference.
    std::shared_ptr<sql::Connection> conn;
    // Set once the open-failure box has been shown and cleared after a successful open, so each
    // run of failures shows the box once.
    bool failureShown = false;
    // 0 means no transaction is open; otherwise it counts the live nested Transaction levels.
    int transactionDepth = 0;
    // Set by an inner Transaction destroyed without Commit and read by the outer Commit.
    bool transactionFailed = false;
    QString lastError;
};

Shared& shared() {
    static Shared s;
    return s;
}

// Names that go into SQL text come from the program, never from the user; this keeps a
// mistake from turning into an injection.
bool isIdentifier(const QString& name) {
    return sql::IsPlainName(name);
}

void noteFailure(const sql::Connection& c) {
    shared().lastError = sql::FailureInWords(c);
}

QString quoted(const QString& name) {
    // Embedded quotes are doubled, so a"b becomes "a""b".
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

}  // namespace

QString DatabasePath() {
    return AppFile(QLatin1String(kDatabaseFileName));
}

std::shared_ptr<sql::Connection> Db() {
    Shared& s = shared();
    const QString path = DatabasePath();
    // The connection is reused while DatabasePath() is unchanged; a different path drops the old
    // connection before the new file is opened.
    if (s.conn && s.conn->Path() == path) return s.conn;
    s.conn.reset();
    int code = 0;
    s.conn = sql::Connection::Open(path, false, nullptr, &code);
    if (!s.conn) {
        // A file another program holds is named as every held-file message names it.
        s.lastError = sql::FailureInWords(code);
        if (!s.failureShown) {
            s.failureShown = true;
            dlg::MsgBox(
                QStringLiteral("无法建立数据库连接（") + s.lastError + QStringLiteral("）！"),
                dlg::OkOnly);
        }
        return nullptr;
    }
    s.failureShown = false;
    return s.conn;
}

void CloseDatabase() {
    shared().conn.reset();
    // The depth is cleared with the connection, so the next Transaction starts a new outer level.
    shared().transactionDepth = 0;
}

void ShareConnection(std::shared_ptr<sql::Connection> connection) {
    // A connection to any other file is ignored, so conn only ever refers to DatabasePath().
    if (!connection || connection->Path() != DatabasePath()) return;
    Shared& s = shared();
    s.conn = std::move(connection);
    s.failureShown = false;
    s.transactionDepth = 0;
}

bool OpenRecordset(Recordset& rs, const QString& sql, const Params& params) {
    // The recordset is closed first, so a failure leaves it closed rather than holding earlier
    // results.
    rs.Close();
    auto c = Db();
    if (!c) return false;
    rs = c->Query(sql, params);
    if (!rs.IsOpen()) noteFailure(*c);
    return rs.IsOpen();
}

bool ForEachRecord(const QString& sql, const Params& params,
                   const std::function<bool(const RowView&)>& row) {
    auto c = Db();
    if (!c) return false;
    if (c->ForEach(sql, params, row)) return true;
    noteFailure(*c);
    return false;
}

std::unique_ptr<sql::QueryAhead> QueryRowsAhead(const std::vector<sql::QueryPart>& parts,
                                                bool onThreads, bool textsOnThreads) {
    auto c = Db();
    // Without a connection this returns nullptr; otherwise the QueryAhead receives the shared
    // connection.
    return c ? std::make_unique<sql::QueryAhead>(c, parts, onThreads, textsOnThreads) : nullptr;
}

void CloseRecordset(Recordset& rs) {
    rs.Close();
}

bool ExecuteSql(const QString& sql, const Params& params) {
    auto c = Db();
    if (!c) return false;
    if (c->Exec(sql, params)) return true;
    noteFailure(*c);
    return false;
}

QString LastDatabaseError() {
    return shared().lastError;
}

void NoteDatabaseFailure() {
    if (const auto& c = shared().conn) noteFailure(*c);
}

QVariant ValueById(const QString& table, qint64 id, const QString& field) {
    // A rejected table name gives the same empty string as a missing row.
    if (!isIdentifier(table)) return QString();
    Recordset rs;
    OpenRecordset(
        rs, QStringLiteral("SELECT * FROM ") + quoted(table) + QStringLiteral(" WHERE ID=?"), {id});
    if (rs.RecordCount() < 1) return QString();
    return rs.Value(field);
}

QVariant ValueWhere(const QString& table, const QString& condition, const QString& field,
                    const Params& params) {
    if (!isIdentifier(table)) return QString();
    Recordset rs;
    OpenRecordset(
        rs,
        QStringLiteral("SELECT * FROM ") + quoted(table) + QStringLiteral(" WHERE ") + condition,
        params);
    if (rs.RecordCount() < 1) return QString();
    return rs.Value(field);
}

bool TableExists(const QString& table) {
    Recordset rs;
    // The name is bound as a parameter, so this query needs no identifier check.
    OpenRecordset(rs,
                  QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=?"),
                  {table});
    return rs.RecordCount() > 0;
}

bool FieldExists(const QString& table, const QString& field) {
    return FieldNames(table).contains(field);
}

QStringList FieldNames(const QString& table) {
    QStringList names;
    if (!isIdentifier(table) || !TableExists(table)) return names;
    Recordset rs;
    OpenRecordset(rs,
                  QStringLiteral("SELECT * FROM ") + quoted(table) + QStringLiteral(" LIMIT 0"));
    for (int i = 0; i < rs.FieldCount(); ++i) names << rs.Field(i).name;
    return names;
}

void DropTableIfExists(const QString& table) {
    if (!isIdentifier(table) || !TableExists(table)) return;
    ExecuteSql(QStringLiteral("DROP TABLE ") + quoted(table));
    // SQLite drops synchronously; a locked file gives up after a short wait instead of hanging.
    for (int i = 0; i < 50 && TableExists(table); ++i) QCoreApplication::processEvents();
}

void AddColumnIfMissing(const QString& table, const QString& field, const QString& type) {
    if (!isIdentifier(table) || !isIdentifier(field) || FieldExists(table, field)) return;
    QString t = type.trimmed().toUpper();
    // LONG becomes INTEGER, and the type must then pass the same plain-name check as table and
    // field names.
    if (t == QLatin1String("LONG")) t = QStringLiteral("INTEGER");
    if (!isIdentifier(t)) return;
    // SQLite compares column names without case: a column that differs only in case already
    // exists, and the ALTER fails. Only a column really added is set to 0, so that existing
    // data is never overwritten.
    if (!ExecuteSql(QStringLiteral("ALTER TABLE ") + quoted(table) + QStringLiteral(" ADD ") +
                    quoted(field) + u' ' + t))
        return;
    ExecuteSql(QStringLiteral("UPDATE ") + quoted(table) + QStringLiteral(" SET ") + quoted(field) +
               QStringLiteral("=0"));
}

void FillComboDistinct(QComboBox* list, const QString& column) {
    if (!list) return;
    list->clear();
    if (!isIdentifier(column)) return;
    Recordset rs;
    const QString c = quoted(column);
    // Grouping makes each distinct value of the column in table Fmt appear once, in sorted order;
    // empty texts are skipped below.
    OpenRecordset(rs, QStringLiteral("SELECT ") + c + QStringLiteral(" FROM Fmt GROUP BY ") + c +
                          QStringLiteral(" ORDER BY ") + c);
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        QString v = rs.Text(column);
        if (!v.isEmpty()) list->addItem(v);
    }
}

Transaction::Transaction(Hold hold) {
    Shared& s = shared();
    // A nested level only raises the count: no SQL runs, and outer_ stays false.
    if (s.transactionDepth > 0) {
        ++s.transactionDepth;
        active_ = true;
        return;
    }
    auto c = Db();
    // Hold::WholeFile begins an exclusive transaction; otherwise a plain one. When Db() fails it
    // has already recorded the error.
    if (c && (hold == Hold::WholeFile ? c->BeginExclusive() : c->Begin())) {
        s.transactionDepth = 1;
        s.transactionFailed = false;
        active_ = true;
        outer_ = true;
    } else if (c) {
        noteFailure(*c);
    }
}

Transaction::~Transaction() {
    if (!active_) return;
    Shared& s = shared();
    if (!outer_) {
        // An inner transaction left without Commit spoils the outer one.
        s.transactionFailed = true;
        --s.transactionDepth;
        return;
    }
    // An outer level destroyed without Commit rolls back everything, inner levels' work included.
    s.transactionDepth = 0;
    if (s.conn) s.conn->Rollback();
}

bool Transaction::Commit() {
    if (!active_) return false;
    // Clearing active_ first makes the destructor do nothing afterwards and makes a second Commit
    // return false.
    active_ = false;
    Shared& s = shared();
    if (!outer_) {
        --s.transactionDepth;
        return true;
    }
    s.transactionDepth = 0;
    if (!s.conn) return false;
    // After an inner level was abandoned, the outer Commit rolls back and reports false.
    if (s.transactionFailed) {
        s.conn->Rollback();
        return false;
    }
    if (!s.conn->Commit()) {
        noteFailure(*s.conn);
        // A failed commit is followed by a rollback, so the connection is not left inside a
        // transaction.
        s.conn->Rollback();
        return false;
    }
    return true;
}

}  // namespace bw

#include "Records.h"

#include "Assessment.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// The store speaks SQLite's own C interface rather than Qt SQL: the program's
// code stays free of Qt, and the C interface gives direct control of each
// transaction, of the busy timeout and of how a file is opened, so that a
// file the store cannot read is never written. It keeps SQLite's default
// rollback journal rather than WAL: a write-ahead log needs shared memory
// beside the database, which fails on the network home folders of school
// computers and makes even reading need a writable folder, while the one
// writer at a time of a rollback journal is all that a button press needs.
// Either journal leaves a transaction whole or absent when the process is
// killed; the journal gets the database file's own mode from SQLite.

namespace {

constexpr int kSchemaVersion = 1;
// Long enough for another copy of the program to finish its keep or delete,
// short enough that a button press never seems to hang.
constexpr int kBusyMilliseconds = 2000;

// The results table. Ids are AUTOINCREMENT so that an id, once deleted, is
// never given to another result: a window still showing the deleted one
// cannot then delete a newer result by mistake.
constexpr const char *kSchema = R"(
CREATE TABLE results (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    taken_at TEXT NOT NULL,
    height_cm INTEGER NOT NULL,
    weight_kg INTEGER NOT NULL,
    hundredths INTEGER NOT NULL,
    category TEXT NOT NULL,
    standard TEXT NOT NULL,
    age_years INTEGER,
    age_months INTEGER,
    sex TEXT CHECK (sex IN ('M', 'F')),
    waist_cm INTEGER
);
CREATE INDEX results_by_name ON results (name, taken_at);
PRAGMA user_version = 1;
)";

const char *const kGoesOn = "計算機仍可照常使用，只是不能讀取或保存紀錄。";

String folderOf(const String &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == String::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

String unreadable(const String &path)
{
    return "紀錄檔「" + path + "」已損壞，或不是本程式的紀錄檔，無法讀取。檔案保持原樣，沒有被更動；" +
           "若要重新開始紀錄，請把它移到別處或刪除。" + kGoesOn;
}

String diskFull(const String &path)
{
    return "紀錄檔「" + path + "」無法寫入：磁碟空間已滿。這次的變更沒有寫入，紀錄檔保持原樣；" +
           "請清出磁碟空間後再試。" + kGoesOn;
}

String notWritable(const String &path)
{
    return "無法開啟或寫入紀錄檔「" + path + "」：檔案或所在的資料夾「" + folderOf(path) +
           "」沒有讀寫權限，或在唯讀的磁碟上。請確認權限後再試，或把檔案移到別處以重新開始紀錄。" + kGoesOn;
}

// The reason of a failed system call, in the user's words where it is a
// common one.
String reasonOf(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return "沒有權限";
    case ENOSPC:
    case EDQUOT:
        return "磁碟空間已滿";
    case EROFS:
        return "磁碟是唯讀的";
    case ENOTDIR:
        return "路徑中有一段不是資料夾";
    case EISDIR:
        return "這是一個資料夾";
    default:
        return std::strerror(error);
    }
}

// What the user is told when SQLite reports Result on the database at path.
ERecordError sqliteError(sqlite3 *db, int result, const String &path)
{
    switch (result & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
        return ERecordError(unreadable(path));
    case SQLITE_FULL:
        return ERecordError(diskFull(path));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ERecordError("紀錄檔「" + path + "」正由另一個程式使用中，等候後仍無法讀寫。請稍後再試。" + kGoesOn);
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
    case SQLITE_AUTH:
        return ERecordError(notWritable(path));
    case SQLITE_IOERR:
        if (db && (sqlite3_system_errno(db) == ENOSPC || sqlite3_system_errno(db) == EDQUOT))
            return ERecordError(diskFull(path));
        break;
    default:
        break;
    }
    const String detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(result);
    return ERecordError("讀寫紀錄檔「" + path + "」時發生錯誤（SQLite：" + detail + "）。請確認磁碟正常後再試。" +
                        kGoesOn);
}

// A prepared statement, finalized when it goes out of scope.
class TStatement
{
public:
    TStatement(sqlite3 *db, const String &path, const char *sql) : db_(db), path_(path)
    {
        const int result = sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr);
        if (result != SQLITE_OK)
            throw sqliteError(db, result, path);
    }
    ~TStatement() { sqlite3_finalize(statement_); }
    TStatement(const TStatement &) = delete;
    TStatement &operator=(const TStatement &) = delete;

    // Text is bound with its length, so that it is kept byte for byte.
    void BindText(int index, const String &text)
    {
        Check(sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    }
    void BindInt(int index, long long value) { Check(sqlite3_bind_int64(statement_, index, value)); }
    void BindOptional(int index, const std::optional<int> &value)
    {
        Check(value ? sqlite3_bind_int64(statement_, index, *value) : sqlite3_bind_null(statement_, index));
    }

    // True while there is a row to read.
    bool Step()
    {
        const int result = sqlite3_step(statement_);
        if (result == SQLITE_ROW)
            return true;
        if (result == SQLITE_DONE)
            return false;
        throw sqliteError(db_, result, path_);
    }

    long long Int(int column) const { return sqlite3_column_int64(statement_, column); }
    std::optional<int> OptionalInt(int column) const
    {
        if (sqlite3_column_type(statement_, column) == SQLITE_NULL)
            return std::nullopt;
        return static_cast<int>(sqlite3_column_int64(statement_, column));
    }
    String Text(int column) const
    {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement_, column));
        return text ? String(text, std::size_t(sqlite3_column_bytes(statement_, column))) : String();
    }

private:
    void Check(int result)
    {
        if (result != SQLITE_OK)
            throw sqliteError(db_, result, path_);
    }

    sqlite3 *db_;
    const String &path_;
    sqlite3_stmt *statement_ = nullptr;
};

void execute(sqlite3 *db, const String &path, const char *sql)
{
    const int result = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (result != SQLITE_OK)
        throw sqliteError(db, result, path);
}

// The cheap read that comes before anything else: the schema version, and
// whether an unversioned file is empty. Returns 0 for an empty database,
// which the first keep fills, and kSchemaVersion for ours; anything else,
// another program's database or one of a newer version of this program, is
// refused without a byte of it written.
int checkSchema(sqlite3 *db, const String &path)
{
    TStatement version(db, path, "PRAGMA user_version");
    version.Step();
    const long long found = version.Int(0);
    if (found > kSchemaVersion)
        throw ERecordError("紀錄檔「" + path + "」由較新版本的本程式建立（格式第 " + std::to_string(found) +
                           " 版），這個版本無法讀取。檔案保持原樣，沒有被更動；請改用較新版本的程式，" +
                           "或把檔案移到別處以重新開始紀錄。" + kGoesOn);
    TStatement tables(db, path,
                      "SELECT count(*), count(CASE WHEN type = 'table' AND name = 'results' THEN 1 END) "
                      "FROM sqlite_schema");
    tables.Step();
    const bool empty = tables.Int(0) == 0;
    const bool hasResults = tables.Int(1) == 1;
    if (found == 0 ? !empty : !hasResults)
        throw ERecordError(unreadable(path));
    return static_cast<int>(found);
}

// Every page read once before the first write of a connection, so that a
// file damaged in the middle is refused whole rather than written into
// where its damage happens not to lie. It costs one pass over the file, once
// a run of the program, and only when the user changes the record.
void checkWholeFile(sqlite3 *db, const String &path)
{
    TStatement check(db, path, "PRAGMA quick_check(1)");
    if (!check.Step() || check.Text(0) != "ok")
        throw ERecordError(unreadable(path));
}

// The folder of a new database, and the folders above it that are missing,
// made readable by the user alone as the XDG Base Directory rules ask;
// the store's own folder is made so even when it exists, as it holds
// personal data.
void makeFolder(const String &path)
{
    const String folder = folderOf(path);
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const String part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            throw ERecordError("無法建立紀錄檔「" + path + "」的資料夾「" + part + "」：" + reasonOf(errno) +
                               "。請確認這個位置可以寫入。" + kGoesOn);
        if (slash == String::npos)
            break;
    }
    struct stat status;
    if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        throw ERecordError("無法建立紀錄檔「" + path + "」：「" + folder + "」不是資料夾。" + kGoesOn);
    // The mask of the process can take bits from mkdir's mode, so the mode
    // is set whole.
    if ((status.st_mode & 07777) != 0700 && status.st_uid == geteuid() && chmod(folder.c_str(), 0700) != 0)
        throw ERecordError("無法設定紀錄檔「" + path + "」所在資料夾的權限：" + reasonOf(errno) + "。" + kGoesOn);
}

// The database file, made empty and readable by the user alone before
// SQLite opens it, so that SQLite, which gives its journal the mode of the
// database, never makes a file that others can read. A file that another
// copy of the program made first is taken as it is.
void makeFile(const String &path)
{
    makeFolder(path);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            return;
        throw ERecordError("無法建立紀錄檔「" + path + "」：" + reasonOf(errno) + "。請確認資料夾「" +
                           folderOf(path) + "」可以寫入。" + kGoesOn);
    }
    const bool modeSet = fchmod(fd, 0600) == 0;
    const int error = errno;
    close(fd);
    if (!modeSet)
        throw ERecordError("無法設定紀錄檔「" + path + "」的權限：" + reasonOf(error) + "。" + kGoesOn);
}

TSex sexOf(const String &code)
{
    return code == "M" ? TSex::Male : code == "F" ? TSex::Female : TSex::None;
}

// A field of the CSV file. The user's typed text is data and never a
// command, so text that a spreadsheet would run as a formula (beginning with
// =, +, -, @, a tab or a carriage return) gets a leading apostrophe; then a
// field holding a comma, a double quote or a line break is quoted, its
// quotes doubled, as RFC 4180 writes it.
String csvText(const String &text)
{
    String field = text;
    if (!field.empty() && String("=+-@\t\r").find(field[0]) != String::npos)
        field.insert(0, "'");
    if (field.find_first_of(",\"\r\n") == String::npos)
        return field;
    String quoted = "\"";
    for (const char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

String csvNumber(const std::optional<int> &value)
{
    return value ? std::to_string(*value) : String();
}

} // namespace

struct TRecordStore::TConnection
{
    sqlite3 *Db = nullptr;
    // Which file the connection has open: a file removed or replaced while
    // the program runs is opened afresh rather than written in its absence.
    dev_t Device = 0;
    ino_t Inode = 0;
    bool WholeFileChecked = false;

    ~TConnection() { sqlite3_close_v2(Db); }
};

TRecordStore::TRecordStore(String path) : path_(std::move(path)) {}

TRecordStore::~TRecordStore()
{
    Disconnect();
}

String TRecordStore::DefaultPath()
{
    // XDG_DATA_HOME counts only when it is an absolute path; the base
    // directory rules say to ignore a relative one.
    String base;
    const char *dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') {
        base = dataHome;
    } else {
        const char *home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd *entry = getpwuid(getuid());
            home = entry ? entry->pw_dir : nullptr;
        }
        if (!home || !*home)
            throw ERecordError(String("找不到使用者的家目錄（HOME 沒有設定），無法決定紀錄檔的位置。") + kGoesOn);
        base = String(home) + "/.local/share";
    }
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base + "/" BMI_APP_ID "/records.sqlite3";
}

void TRecordStore::Disconnect()
{
    delete connection_;
    connection_ = nullptr;
}

bool TRecordStore::Connect(bool create)
{
    struct stat status;
    if (stat(path_.c_str(), &status) != 0) {
        const int error = errno;
        Disconnect();
        if (error != ENOENT)
            throw ERecordError("無法開啟紀錄檔「" + path_ + "」：" + reasonOf(error) + "。請確認這個位置的資料夾與權限。" +
                               kGoesOn);
        if (!create)
            return false;
        makeFile(path_);
        if (stat(path_.c_str(), &status) != 0)
            throw ERecordError("無法開啟紀錄檔「" + path_ + "」：" + reasonOf(errno) + "。" + kGoesOn);
    }
    if (S_ISDIR(status.st_mode))
        throw ERecordError("「" + path_ + "」是一個資料夾，不是紀錄檔，所以無法讀取或保存紀錄。請把這個資料夾移到別處。" +
                           kGoesOn);
    if (!S_ISREG(status.st_mode))
        throw ERecordError(unreadable(path_));
    if (connection_ && connection_->Device == status.st_dev && connection_->Inode == status.st_ino)
        return true;
    Disconnect();

    // An existing file is opened without SQLITE_OPEN_CREATE, so that SQLite
    // never makes or replaces one; it is read before it is written.
    auto connection = std::make_unique<TConnection>();
    connection->Device = status.st_dev;
    connection->Inode = status.st_ino;
    const int result = sqlite3_open_v2(path_.c_str(), &connection->Db, SQLITE_OPEN_READWRITE, nullptr);
    if (result != SQLITE_OK)
        throw sqliteError(connection->Db, result, path_);
    sqlite3_extended_result_codes(connection->Db, 1);
    sqlite3_busy_timeout(connection->Db, kBusyMilliseconds);
    checkSchema(connection->Db, path_);
    connection_ = connection.release();
    return true;
}

void TRecordStore::Change(bool create, const std::function<void()> &action)
{
    try {
        if (!Connect(create))
            return;
        sqlite3 *db = connection_->Db;
        // IMMEDIATE takes the write lock at once, so that another copy of
        // the program writing now is waited for here, and the schema is
        // checked again with the lock held.
        execute(db, path_, "BEGIN IMMEDIATE");
        try {
            if (!connection_->WholeFileChecked) {
                checkWholeFile(db, path_);
                connection_->WholeFileChecked = true;
            }
            // An empty file, just made or left by a keep that was killed
            // before its first commit, gets the schema with the first result.
            const bool empty = checkSchema(db, path_) == 0;
            if (empty && create)
                execute(db, path_, kSchema);
            if (!empty || create)
                action();
            execute(db, path_, "COMMIT");
        } catch (...) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    } catch (const ERecordError &) {
        // The next use opens and checks the file afresh.
        Disconnect();
        throw;
    }
}

void TRecordStore::Keep(const String &name, TRecord &record)
{
    long long id = 0;
    Change(true, [&] {
        sqlite3 *db = connection_->Db;
        TStatement insert(db, path_,
                          "INSERT INTO results (name, taken_at, height_cm, weight_kg, hundredths, category, standard, "
                          "age_years, age_months, sex, waist_cm) "
                          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
        insert.BindText(1, name);
        insert.BindText(2, record.TakenAt);
        insert.BindInt(3, record.HeightCm);
        insert.BindInt(4, record.WeightKg);
        insert.BindInt(5, record.Hundredths);
        insert.BindText(6, record.Category);
        insert.BindText(7, record.Standard);
        insert.BindOptional(8, record.AgeYears);
        insert.BindOptional(9, record.AgeMonths);
        if (record.Sex == TSex::None)
            insert.BindOptional(10, std::nullopt);
        else
            insert.BindText(10, record.Sex == TSex::Male ? "M" : "F");
        insert.BindOptional(11, record.WaistCm);
        insert.Step();
        id = sqlite3_last_insert_rowid(db);
    });
    record.Id = id;
}

std::vector<TRecord> TRecordStore::Read(const String &name)
{
    return Read(name, 0, nullptr);
}

std::vector<TRecord> TRecordStore::Read(const String &name, std::size_t limit, const TRecord *after)
{
    std::vector<TRecord> records;
    try {
        if (!Connect(false) || checkSchema(connection_->Db, path_) == 0)
            return records;
        sqlite3 *db = connection_->Db;
        if (limit == 0) {
            // Counting first, from the index alone, spares the copies of a
            // growing vector, which cost as much as reading a long record.
            TStatement count(db, path_, "SELECT count(*) FROM results WHERE name = ?1");
            count.BindText(1, name);
            count.Step();
            records.reserve(std::size_t(count.Int(0)));
        } else {
            records.reserve(limit);
        }
        // The index on (name, taken_at) ends in the id, so this order is the
        // index read backwards, with no sort, and a page after a given
        // result starts at that result's entry, without stepping over the
        // pages before it. A limit of -1 is none at all.
        const char *const columns = "SELECT id, taken_at, height_cm, weight_kg, hundredths, category, standard, "
                                    "age_years, age_months, sex, waist_cm FROM results ";
        const String sql = String(columns) + (after ? "WHERE name = ?1 AND (taken_at, id) < (?3, ?4) " : "WHERE name = ?1 ")
                           + "ORDER BY taken_at DESC, id DESC LIMIT ?2";
        TStatement select(db, path_, sql.c_str());
        select.BindText(1, name);
        select.BindInt(2, limit == 0 ? -1 : static_cast<long long>(limit));
        if (after) {
            select.BindText(3, after->TakenAt);
            select.BindInt(4, after->Id);
        }
        while (select.Step()) {
            TRecord record;
            record.Id = select.Int(0);
            record.TakenAt = select.Text(1);
            record.HeightCm = static_cast<int>(select.Int(2));
            record.WeightKg = static_cast<int>(select.Int(3));
            record.Hundredths = select.Int(4);
            record.Category = select.Text(5);
            record.Standard = select.Text(6);
            record.AgeYears = select.OptionalInt(7);
            record.AgeMonths = select.OptionalInt(8);
            record.Sex = sexOf(select.Text(9));
            record.WaistCm = select.OptionalInt(10);
            records.push_back(std::move(record));
        }
    } catch (const ERecordError &) {
        Disconnect();
        throw;
    }
    return records;
}

int TRecordStore::Count(const String &name, long long upToId)
{
    try {
        if (!Connect(false) || checkSchema(connection_->Db, path_) == 0)
            return 0;
        TStatement count(connection_->Db, path_, "SELECT count(*) FROM results WHERE name = ?1 AND id <= ?2");
        count.BindText(1, name);
        count.BindInt(2, upToId);
        count.Step();
        return static_cast<int>(count.Int(0));
    } catch (const ERecordError &) {
        Disconnect();
        throw;
    }
}

long long TRecordStore::LastId()
{
    try {
        if (!Connect(false) || checkSchema(connection_->Db, path_) == 0)
            return 0;
        // The id is the table's own key, so its largest is found at the
        // end of the table's tree, without reading the results; an empty
        // table gives NULL, which reads as 0.
        TStatement last(connection_->Db, path_, "SELECT max(id) FROM results");
        last.Step();
        return last.Int(0);
    } catch (const ERecordError &) {
        Disconnect();
        throw;
    }
}

int TRecordStore::Delete(const String &name, long long id)
{
    int deleted = 0;
    Change(false, [&] {
        // The name as well as the id, so that only this person's result goes.
        TStatement remove(connection_->Db, path_, "DELETE FROM results WHERE id = ?1 AND name = ?2");
        remove.BindInt(1, id);
        remove.BindText(2, name);
        remove.Step();
        deleted = sqlite3_changes(connection_->Db);
    });
    return deleted;
}

int TRecordStore::DeleteAll(const String &name, long long upToId)
{
    int deleted = 0;
    Change(false, [&] {
        TStatement remove(connection_->Db, path_, "DELETE FROM results WHERE name = ?1 AND id <= ?2");
        remove.BindText(1, name);
        remove.BindInt(2, upToId);
        remove.Step();
        deleted = sqlite3_changes(connection_->Db);
    });
    return deleted;
}

String RecordsCsv(const String &name, const std::vector<TRecord> &records)
{
    // The byte-order mark tells spreadsheets in Taiwan that the file is
    // UTF-8 rather than Big5.
    String csv = "\xEF\xBB\xBF姓名,日期時間,身高(公分),體重(公斤),BMI,分類,標準,年齡(歲),月數,性別,腰圍(公分)\r\n";
    const String nameField = csvText(name);
    for (const TRecord &record : records) {
        const String sex = record.Sex == TSex::Male ? "男" : record.Sex == TSex::Female ? "女" : "";
        csv += nameField + ',' + csvText(record.TakenAt) + ',' + std::to_string(record.HeightCm) + ',' +
               std::to_string(record.WeightKg) + ',' + FigureText(record.Hundredths) + ',' +
               csvText(record.Category) + ',' + csvText(record.Standard) + ',' + csvNumber(record.AgeYears) + ',' +
               csvNumber(record.AgeMonths) + ',' + sex + ',' + csvNumber(record.WaistCm) + "\r\n";
    }
    return csv;
}

void ExportCsv(const String &path, const String &name, const std::vector<TRecord> &records)
{
    const String csv = RecordsCsv(name, records);
    auto failed = [&](int error) {
        return ERecordError("無法匯出到「" + path + "」：" + reasonOf(error) +
                            "。原來的檔案保持原樣；請選擇別的位置，或清出磁碟空間後再試。");
    };
    // A temporary file in the same folder, renamed over the chosen one, so
    // that the chosen file is replaced whole or not at all. mkstemp makes it
    // readable by the user alone, as personal data should be.
    const std::size_t slash = path.rfind('/');
    const String folder = slash == String::npos ? String() : path.substr(0, slash + 1);
    const String base = slash == String::npos ? path : path.substr(slash + 1);
    String temporary = folder + "." + base + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        throw failed(errno);
    std::size_t written = 0;
    int error = 0;
    while (written < csv.size() && !error) {
        const ssize_t n = write(fd, csv.data() + written, csv.size() - written);
        if (n > 0)
            written += std::size_t(n);
        else if (n == 0 || errno != EINTR)
            error = n == 0 ? EIO : errno;
    }
    if (!error && fsync(fd) != 0)
        error = errno;
    if (close(fd) != 0 && !error)
        error = errno;
    if (!error && rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error) {
        unlink(temporary.c_str());
        throw failed(error);
    }
}

String LocalTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

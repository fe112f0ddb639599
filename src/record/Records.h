// Each person's kept results: an SQLite database in the user's data folder,
// written only when the user asks, in one transaction a change, and never
// overwritten when it cannot be read.
#pragma once

#include "Standards.h"

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

// One kept result, as the panel showed it.
struct TRecord
{
    long long Id = 0;       // given by the store when the result is kept
    String TakenAt;         // local date and time, "2026-12-15 16:22:05"
    int HeightCm = 0;
    int WeightKg = 0;
    long long Hundredths = 0; // the figure shown, times 100
    String Category;          // "正常範圍"
    String Standard;          // "依成人標準", "依兒童及青少年標準（女生 7.5 歲）"
    std::optional<int> AgeYears;
    std::optional<int> AgeMonths;
    TSex Sex = TSex::None;
    std::optional<int> WaistCm;
};

// Raised when the database cannot be created, opened, read or written. The
// message names the file and says what the user can do; the program goes on
// without records.
class ERecordError : public Exception
{
public:
    using Exception::Exception;
};

class TRecordStore
{
public:
    // The database at path; nothing is opened or created until it is used.
    explicit TRecordStore(String path);
    ~TRecordStore();
    TRecordStore(const TRecordStore &) = delete;
    TRecordStore &operator=(const TRecordStore &) = delete;

    const String &Path() const { return path_; }

    // "$XDG_DATA_HOME/tw.bmicalculator.BMI/records.sqlite3", with
    // ~/.local/share when XDG_DATA_HOME is unset, empty or not absolute.
    // Raises ERecordError only when there is no home folder to be found.
    static String DefaultPath();

    // Keeps a result of the named person in one transaction and sets its Id.
    // Creates the folder (0700) and the file (0600) on the first keep. The
    // name is kept exactly as given; refusing the default name is the
    // caller's part.
    void Keep(const String &name, TRecord &record);
    // The named person's results, newest first; none when there is no file.
    std::vector<TRecord> Read(const String &name);
    // At most limit of them (all when it is 0), from the one that comes
    // after the result given, if one is: a window reads a long record a page at
    // a time, each page as quick to read as the first.
    std::vector<TRecord> Read(const String &name, std::size_t limit, const TRecord *after = nullptr);
    // How many results the named person has, of those up to the id given.
    int Count(const String &name, long long upToId = std::numeric_limits<long long>::max());
    // The largest id given to a result so far, of any name; 0 when none
    // or when there is no file. No result kept later has one as small.
    long long LastId();
    // Deletes one result of the named person, or all of them, each in one
    // transaction; nothing, and no file made, when there is no file.
    // Each says how many results went: none when another copy of the
    // program deleted them first, or there is no file.
    int Delete(const String &name, long long id);
    // DeleteAll takes only the results up to the id given, the newest the
    // user has seen: one that another copy of the program kept meanwhile
    // stays. Ids only grow, so the results kept later have larger ones.
    int DeleteAll(const String &name, long long upToId = std::numeric_limits<long long>::max());

    // A sentence for the user, once a run, when the last change could not
    // make the record readable by the user alone (its file or folder is
    // another user's); empty otherwise, and after it has been taken.
    String TakeNotice();

private:
    // Runs action with SQLite's failures told as ERecordError; after any
    // failure the connection is closed, so that the next use opens and
    // checks the file afresh.
    void Guarded(const std::function<void()> &action);
    // Opens the file at path, or keeps the connection to it while it is
    // still the same file; false when there is no file and create is false.
    bool Connect(bool create);
    // Connects, and says whether the file holds the results table: false
    // for no file, or one that is still empty.
    bool HasResults();
    // Runs action in one write transaction after the file has been checked.
    void Change(bool create, const std::function<void()> &action);
    // Deletes the named person's results that sql, given the name as ?1 and
    // an id as ?2, picks, in one transaction; how many went.
    int Remove(const char *sql, const String &name, long long id);

    String path_;
    String notice_;
    bool toldNotPrivate_ = false;
    struct TConnection;
    std::unique_ptr<TConnection> connection_;
};

// The named person's results as a CSV file's bytes: UTF-8 with a byte-order
// mark, a header row, one result a line, lines ended by CR LF.
String RecordsCsv(const String &name, const std::vector<TRecord> &records);

// Writes RecordsCsv to the file at path, replacing it whole or not at all.
void ExportCsv(const String &path, const String &name, const std::vector<TRecord> &records);

// The local date and time now, as TRecord::TakenAt writes it.
String LocalTimeNow();

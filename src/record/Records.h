// Each person's kept results, and what is known of the person: an SQLite
// database in the user's data folder, written only when the user asks, in
// one transaction a change, and never overwritten when it cannot be read.
// A person is found by name, whatever white space stands around it and
// however its accents were typed.
#pragma once

#include "Judging.h"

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

// A person as the record knows them: the name shown, which is the name as
// first typed (for a person whose results and facts were all deleted, as
// typed when the record started again), what is known of them, and how
// many results they have.
struct TPersonEntry
{
    String Name;
    TPersonFacts Facts;
    int Results = 0;
};

namespace SQLite {
class Database;
}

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

    // Every method that takes a name finds the person by it: 「林大華」,
    // 「林大華 」 and 「林大華」 followed by a full-width space are one
    // person, and so are the two ways of typing an é. A file of the
    // previous version is upgraded when it is first used, in one
    // transaction, once it has passed the checks that every change passes.

    // Keeps a result of the named person in one transaction and sets its Id.
    // The result is kept as given, its TakenAt too, so that a past result
    // keeps its own date. Creates the folder (0700) and the file (0600) on
    // the first keep, and the person on their first. The name is kept with
    // the result exactly as given; refusing the default name is the
    // caller's part.
    void Keep(const String &name, TRecord &record);
    // Keeps many results of the named person in one transaction, as an
    // import does: all of them or, on a failure, none. A result whose
    // TakenAt, HeightCm and WeightKg equal those of one the person has
    // already, or of one earlier in records, is skipped. Sets the Id of each
    // one kept and 0 on each skipped; returns how many were kept.
    int KeepMany(const String &name, std::vector<TRecord> &records);
    // Changes every field but the id of the named person's result with
    // record.Id, in one transaction; false when the result is no longer
    // there (another copy of the program deleted it) or there is no file.
    bool Update(const String &name, const TRecord &record);
    // Puts a deleted result of the named person back with its own id and
    // every field as it was, in one transaction, to undo a delete. Raises
    // ERecordError when a result with that id is there.
    void Restore(const String &name, const TRecord &record);

    // Everyone the record has results or facts of, in the order of the
    // names shown; none when there is no file.
    std::vector<TPersonEntry> People();
    // The named person, as People gives them; nullopt for a person the
    // record has neither results nor facts of.
    std::optional<TPersonEntry> Person(const String &name);
    // Sets the named person's sex and birth date, as given, in one
    // transaction, making the person, and the file, as a keep does.
    void SetFacts(const String &name, const TPersonFacts &facts);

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
    using TAction = std::function<void(SQLite::Database &db)>;

    // Runs action with SQLite's failures told as ERecordError; after any
    // failure the connection is closed, so that the next use opens and
    // checks the file afresh.
    void Guarded(const std::function<void()> &action);
    // Opens the file at path, or keeps the connection to it while it is
    // still the same file, upgrading a file of the previous version; false
    // when there is no file and create is false.
    bool Connect(bool create);
    // Runs action on the file unless there is no file or it is still empty.
    void Query(const TAction &action);
    // Connects and runs action in one write transaction after the file has
    // been checked; with create, makes the file and its schema first where
    // there are none, and otherwise runs nothing then.
    void Change(bool create, const TAction &action);
    // The write transaction of Change, on the file connected: made private,
    // checked, upgraded where it is of the previous version, then action.
    void Write(bool create, const TAction &action);
    // Deletes the named person's results that sql, given the person's key
    // as ?1 and an id as ?2, picks, in one transaction; how many went.
    int Remove(const String &sql, const String &name, long long id);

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

// Each person's kept results, and what is known of the person: an SQLite
// database in the user's data folder, written only when the user asks, in
// one transaction a change, and never overwritten when it cannot be read.
// A person has an identity of their own, an id that only grows and is
// never given again; two people may share a name. The file holds what was
// measured and what is known of the person, and no verdict: a result is
// judged when it is shown or exported (JudgeKept), so that nothing in the
// file can disagree with what the program shows.
#pragma once

#include "Goal.h"
#include "Judging.h"

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

// One kept result, as it was measured: heights, weights and waists in
// tenths of a centimetre or kilogram (87.5 kg is 875).
struct TRecord
{
    long long Id = 0;       // given by the store when the result is kept
    String TakenAt;         // local date and time, "2026-12-15 16:22:05"
    int HeightTenths = 0;
    int WeightTenths = 0;
    std::optional<int> AgeYears;
    std::optional<int> AgeMonths;
    TSex Sex = TSex::None;
    std::optional<int> WaistTenths;
};

// Whether the people read are given the number of their results. Counting
// reads an entry of the index for every result, which for a long record
// costs more than everything else that opening its window does; those who
// show no count ask for none, and find Results 0.
enum class TResultCount { Counted, Skipped };

// A person as the record knows them: their id, the name shown (as typed,
// without the white space around it), what is known of them, how many
// results they have, where they were counted (TResultCount), and their
// goal where they have one.
struct TPersonEntry
{
    long long Id = 0;
    String Name;
    TPersonFacts Facts;
    int Results = 0;
    std::optional<TGoal> Goal;
};

// What became of SetFacts: done, or refused because the birth date is
// after today or after the day of the person's earliest result.
enum class TFactsOutcome { Done, BirthAfterToday, BirthAfterEarliestResult };

// What became of Merge: done, or refused, with nothing changed, because a
// result that would move is dated before the birth date of the person it
// would move to.
enum class TMergeStatus { Done, ResultBeforeBirthDate };
struct TMergeOutcome
{
    TMergeStatus Status = TMergeStatus::Done;
    int Moved = 0;   // results now the other person's
    int Dropped = 0; // results identical to one the other person had, gone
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

    // A file of an earlier version is upgraded when it is first used, in
    // one transaction, once it has passed the checks that every change
    // passes. A method given the id of a person the record does not hold
    // (another copy of the program deleted them) raises ERecordError,
    // where it does not say so by what it returns.

    // Everyone the record holds, results or not, in the order of the names
    // shown, then of their ids; none when there is no file.
    std::vector<TPersonEntry> People(TResultCount count = TResultCount::Counted);
    // Those whose name is found as name is: 「林大華」, 「林大華 」 and
    // 「林大華」 followed by a full-width space are one name, and so are
    // the two ways of typing an é (NameKey). In the order of their ids,
    // the first made first.
    std::vector<TPersonEntry> PeopleNamed(const String &name, TResultCount count = TResultCount::Counted);
    // The person with the id; nullopt where the record holds none.
    std::optional<TPersonEntry> Person(long long personId, TResultCount count = TResultCount::Counted);
    // Makes a person, and the file (0600, in a folder of 0700) on the first
    // change; returns their id. The name is kept without the white space
    // around it; one that is nothing else is a programming error, and
    // refusing the default name is the caller's part.
    long long AddPerson(const String &name);
    // Shows the person by a new name, trimmed as AddPerson trims it; false
    // when the person is no longer there.
    bool Rename(long long personId, const String &name);
    // Deletes the person and all their results in one transaction; false
    // when the person was no longer there.
    bool DeletePerson(long long personId);
    // Moves every result of one person to another and removes the first, in
    // one transaction. A result identical to one the other has (TakenAt,
    // height and weight) is dropped, and counted; the other's sex, birth
    // date and goal stay, and where one is unknown it is taken from the
    // first person (a birth date only where that agrees with every result
    // the other then has). Refused,
    // with nothing changed, where a moved result would be dated before the
    // other's birth date. Merging a person into themselves is a
    // programming error.
    TMergeOutcome Merge(long long fromId, long long intoId);
    // Sets the person's sex and birth date in one transaction, unless the
    // birth date is after today or after the day of the person's earliest
    // result; then nothing is changed and the outcome says why.
    TFactsOutcome SetFacts(long long personId, const TPersonFacts &facts);
    // Sets the person's goal, or takes it away with nullopt, in one
    // transaction. Whether a goal may be set is the caller's to check
    // (CheckGoal); a weight of no tenths at all is a programming error.
    void SetGoal(long long personId, const std::optional<TGoal> &goal);

    // How the columns of a file's header row were read the last time a
    // file with that header was imported, as the import wrote it (the
    // store keeps the text as given); nullopt for a header not seen
    // before, or when there is no file.
    std::optional<String> RememberedMapping(const String &header);
    // Keeps the mapping of the header, in place of one kept before, in one
    // transaction; makes the file on the first change.
    void RememberMapping(const String &header, const String &mapping);

    // Keeps a result of the person in one transaction and sets its Id, or
    // keeps nothing and returns false when the person has a result
    // identical to it (the same TakenAt, height and weight). The result is
    // kept as given, its TakenAt too, so that a past result keeps its own
    // date.
    bool Keep(long long personId, TRecord &record);
    // Keeps many results of the person in one transaction, as an import
    // does: all of them or, on a failure, none. A result identical to one
    // the person has already, or to one earlier in records, is skipped;
    // so is one of the same day, height and weight where either has no
    // time of day (00:00:00), as a spreadsheet that dropped the time writes.
    // Sets the Id of each one kept and 0 on each skipped; returns how many
    // were kept.
    int KeepMany(long long personId, std::vector<TRecord> &records);
    // Changes every field but the id of the person's result with
    // record.Id, in one transaction; false when the result is no longer
    // there (another copy of the program deleted it) or there is no file.
    bool Update(long long personId, const TRecord &record);
    // Puts a deleted result of the person back with its own id and every
    // field as it was, in one transaction, to undo a delete. Raises
    // ERecordError when a result with that id is there.
    void Restore(long long personId, const TRecord &record);

    // The person's results, newest first; none when there is no file.
    std::vector<TRecord> Read(long long personId);
    // At most limit of them (all when it is 0), from the one that comes
    // after the result given, if one is: a window reads a long record a page at
    // a time, each page as quick to read as the first.
    std::vector<TRecord> Read(long long personId, std::size_t limit, const TRecord *after = nullptr);
    // How many results the person has, of those up to the id given.
    int Count(long long personId, long long upToId = std::numeric_limits<long long>::max());
    // The largest id given to a result so far, of anyone; 0 when none
    // or when there is no file. No result kept later has one as small.
    long long LastId();
    // Deletes one result of the person, or all of them, each in one
    // transaction; nothing, and no file made, when there is no file. The
    // person stays. Each says how many results went: none when another
    // copy of the program deleted them first, or there is no file.
    int Delete(long long personId, long long id);
    // DeleteAll takes only the results up to the id given, the newest the
    // user has seen: one that another copy of the program kept meanwhile
    // stays. Ids only grow, so the results kept later have larger ones.
    int DeleteAll(long long personId, long long upToId = std::numeric_limits<long long>::max());

    // A sentence for the user, once a run, when the record file has another
    // name (a hard link) through which it can be found elsewhere; empty
    // otherwise, and after it has been taken.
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
    // Checks the record's files before a read or a change
    // (CheckRecordFiles), and notes the sentence about a second name.
    void CheckFiles();
    // Runs action on the file unless there is no file or it is still empty.
    void Query(const TAction &action);
    // Connects and runs action in one write transaction after the file has
    // been checked; with create, makes the file and its schema first where
    // there are none, and otherwise runs nothing then.
    void Change(bool create, const TAction &action);
    // The write transaction of Change, on the file connected: made private,
    // checked, upgraded where it is of the previous version, then action.
    void Write(bool create, const TAction &action);
    // Deletes the person's results that sql, given the person's id as ?1
    // and a result's id as ?2, picks, in one transaction; how many went.
    int Remove(const String &sql, long long personId, long long id);

    String path_;
    String notice_;
    bool toldSecondName_ = false;
    struct TConnection;
    std::unique_ptr<TConnection> connection_;
};

// How a result is judged, in words, for the export: its figure ("22.49"),
// its category ("正常範圍", or "" where none applies) and its standard.
struct TJudgedWords
{
    String Figure;
    String Category;
    String Standard;
};

// The person's results as a CSV file's bytes: UTF-8 with a byte-order
// mark, a header row, one result a line, lines ended by CR LF; words holds
// the judging of each result, in the same order.
String RecordsCsv(const String &name, const std::vector<TRecord> &records, const std::vector<TJudgedWords> &words);

// Writes RecordsCsv to the file at path, replacing it whole or not at all.
void ExportCsv(const String &path, const String &name, const std::vector<TRecord> &records,
               const std::vector<TJudgedWords> &words);

// Puts results in the order KeepMany is to keep them: oldest first, so that
// the ids of results of the same second follow the order they were taken
// in. A list newest first, as the export writes it, is turned round
// before the sort, which keeps the order of equal times.
void OrderForKeeping(std::vector<TRecord> &records);

// The key a person's name is found by: the name without the white space
// around it (the full-width space and the no-break spaces too), in
// Unicode's normalisation form C, so that 「林大華 」 and 「林大華」, or an é
// typed as e and a combining accent and one typed as one character, are
// one name. The windows tell apart people of one name by it too.
String NameKey(const String &name);

// The local date and time now, as TRecord::TakenAt writes it.
String LocalTimeNow();

// The people of the record: who they are, what is known of them, and the
// changes of a person as a whole: made, renamed, deleted, merged into
// another.
#include "RecordErrors.h"
#include "RecordRows.h"
#include "RecordSchema.h"

#include "Texts.h"

namespace {

// Everyone, or those that where picks (it may use ?1), each with their
// number of results, counted from the index, or 0 where count skips it.
String peopleWhere(const String &where, TResultCount count)
{
    return String("SELECT id, name, sex, birth_date, goal_weight_tenths, goal_date, ") +
           (count == TResultCount::Counted ? "(SELECT count(*) FROM results WHERE person_id = people.id)" : "0") +
           " FROM people " + where;
}

TPersonEntry personIn(SQLite::Statement &row)
{
    TPersonEntry person;
    person.Id = row.getColumn(0).getInt64();
    person.Name = row.getColumn(1).getString();
    person.Facts.Sex = SexOf(row.getColumn(2));
    // A date that is not one, which only another program could have
    // written, is no date known.
    if (!row.getColumn(3).isNull())
        person.Facts.BirthDate = ParseDate(row.getColumn(3).getString());
    if (const std::optional<int> goal = OptionalInt(row.getColumn(4)); goal && *goal > 0) {
        person.Goal = TGoal{*goal, std::nullopt};
        if (!row.getColumn(5).isNull())
            person.Goal->Date = ParseDate(row.getColumn(5).getString());
    }
    person.Results = row.getColumn(6).getInt();
    return person;
}

// The person with the id, read on the connection given.
std::optional<TPersonEntry> personOf(SQLite::Database &db, long long personId, TResultCount count)
{
    SQLite::Statement select(db, peopleWhere("WHERE id = ?1", count));
    BindInteger(select, 1, personId);
    return select.executeStep() ? std::optional<TPersonEntry>(personIn(select)) : std::nullopt;
}

// The name as it is shown: as typed, without the white space around it.
String shownName(const String &name)
{
    const String shown = Trimmed(name);
    Verify(!shown.empty(), "TRecordStore: a person's name holds more than white space");
    return shown;
}

// The day of the person's earliest result, if they have one.
std::optional<TDate> earliestDay(SQLite::Database &db, long long personId)
{
    SQLite::Statement select(db, "SELECT min(taken_at) FROM results WHERE person_id = ?1");
    BindInteger(select, 1, personId);
    select.executeStep();
    return select.getColumn(0).isNull() ? std::nullopt : DayOf(select.getColumn(0).getString());
}

void setFacts(SQLite::Database &db, long long personId, const TPersonFacts &facts)
{
    SQLite::Statement update(db, "UPDATE people SET sex = ?2, birth_date = ?3 WHERE id = ?1");
    BindInteger(update, 1, personId);
    BindSex(update, 2, facts.Sex);
    if (facts.BirthDate)
        update.bind(3, DateText(*facts.BirthDate));
    else
        update.bind(3);
    update.exec();
}

} // namespace

std::vector<TPersonEntry> TRecordStore::People(TResultCount count)
{
    std::vector<TPersonEntry> people;
    Query([&](SQLite::Database &db) {
        SQLite::Statement select(db, peopleWhere("ORDER BY name, id", count));
        while (select.executeStep())
            people.push_back(personIn(select));
    });
    return people;
}

std::vector<TPersonEntry> TRecordStore::PeopleNamed(const String &name, TResultCount count)
{
    std::vector<TPersonEntry> people;
    Query([&](SQLite::Database &db) {
        SQLite::Statement select(db, peopleWhere("WHERE name_key = ?1 ORDER BY id", count));
        select.bind(1, NameKey(name));
        while (select.executeStep())
            people.push_back(personIn(select));
    });
    return people;
}

std::optional<TPersonEntry> TRecordStore::Person(long long personId, TResultCount count)
{
    std::optional<TPersonEntry> person;
    Query([&](SQLite::Database &db) { person = personOf(db, personId, count); });
    return person;
}

long long TRecordStore::AddPerson(const String &name)
{
    const String shown = shownName(name);
    long long id = 0;
    Change(true, [&](SQLite::Database &db) {
        SQLite::Statement add(db, "INSERT INTO people (name_key, name) VALUES (?1, ?2)");
        add.bind(1, NameKey(shown));
        add.bind(2, shown);
        add.exec();
        id = db.getLastInsertRowid();
    });
    return id;
}

bool TRecordStore::Rename(long long personId, const String &name)
{
    const String shown = shownName(name);
    int renamed = 0;
    Change(false, [&](SQLite::Database &db) {
        SQLite::Statement rename(db, "UPDATE people SET name_key = ?2, name = ?3 WHERE id = ?1");
        BindInteger(rename, 1, personId);
        rename.bind(2, NameKey(shown));
        rename.bind(3, shown);
        renamed = rename.exec();
    });
    return renamed > 0;
}

bool TRecordStore::DeletePerson(long long personId)
{
    int deleted = 0;
    Change(false, [&](SQLite::Database &db) {
        SQLite::Statement results(db, "DELETE FROM results WHERE person_id = ?1");
        BindInteger(results, 1, personId);
        results.exec();
        SQLite::Statement person(db, "DELETE FROM people WHERE id = ?1");
        BindInteger(person, 1, personId);
        deleted = person.exec();
    });
    return deleted > 0;
}

TFactsOutcome TRecordStore::SetFacts(long long personId, const TPersonFacts &facts)
{
    if (facts.BirthDate && Today() < *facts.BirthDate)
        return TFactsOutcome::BirthAfterToday;
    TFactsOutcome outcome = TFactsOutcome::Done;
    Change(true, [&](SQLite::Database &db) {
        RequirePerson(db, personId, path_);
        // Read in the transaction, so that a result kept meanwhile by
        // another copy of the program is counted.
        const std::optional<TDate> earliest = earliestDay(db, personId);
        if (facts.BirthDate && earliest && *earliest < *facts.BirthDate)
            outcome = TFactsOutcome::BirthAfterEarliestResult;
        else
            setFacts(db, personId, facts);
    });
    return outcome;
}

void TRecordStore::SetGoal(long long personId, const std::optional<TGoal> &goal)
{
    Verify(!goal || goal->WeightTenths > 0, "TRecordStore::SetGoal: a goal weighs something");
    Change(true, [&](SQLite::Database &db) {
        RequirePerson(db, personId, path_);
        SQLite::Statement update(db, "UPDATE people SET goal_weight_tenths = ?2, goal_date = ?3 WHERE id = ?1");
        BindInteger(update, 1, personId);
        BindOptional(update, 2, goal ? std::optional<int>(goal->WeightTenths) : std::nullopt);
        if (goal && goal->Date)
            update.bind(3, DateText(*goal->Date));
        else
            update.bind(3);
        update.exec();
    });
}

TMergeOutcome TRecordStore::Merge(long long fromId, long long intoId)
{
    Verify(fromId != intoId, "TRecordStore::Merge merges one person into another, not into themselves");
    TMergeOutcome outcome;
    Change(false, [&](SQLite::Database &db) {
        RequirePerson(db, fromId, path_);
        RequirePerson(db, intoId, path_);
        const TPersonEntry from = *personOf(db, fromId, TResultCount::Skipped),
                           into = *personOf(db, intoId, TResultCount::Skipped);
        const std::optional<TDate> fromEarliest = earliestDay(db, fromId);
        if (into.Facts.BirthDate && fromEarliest && *fromEarliest < *into.Facts.BirthDate) {
            outcome.Status = TMergeStatus::ResultBeforeBirthDate;
            return;
        }
        // A result of the same moment, height and weight as one the other
        // person has is the same measurement, kept twice.
        SQLite::Statement drop(db, "DELETE FROM results AS r WHERE person_id = ?1 AND EXISTS (SELECT 1 FROM results "
                                   "WHERE person_id = ?2 AND taken_at = r.taken_at AND height_tenths = r.height_tenths "
                                   "AND weight_tenths = r.weight_tenths)");
        BindInteger(drop, 1, fromId);
        BindInteger(drop, 2, intoId);
        outcome.Dropped = drop.exec();
        SQLite::Statement move(db, "UPDATE results SET person_id = ?2 WHERE person_id = ?1");
        BindInteger(move, 1, fromId);
        BindInteger(move, 2, intoId);
        outcome.Moved = move.exec();
        TPersonFacts facts = into.Facts;
        if (facts.Sex == TSex::None)
            facts.Sex = from.Facts.Sex;
        const std::optional<TDate> earliest = earliestDay(db, intoId);
        if (!facts.BirthDate && from.Facts.BirthDate && (!earliest || !(*earliest < *from.Facts.BirthDate)))
            facts.BirthDate = from.Facts.BirthDate;
        setFacts(db, intoId, facts);
        // The goal is the person's own choice, kept whole: the other's where
        // they have one, else the first person's.
        SQLite::Statement goal(db, "UPDATE people SET (goal_weight_tenths, goal_date) = (SELECT goal_weight_tenths, "
                                   "goal_date FROM people WHERE id = ?1) WHERE id = ?2 AND goal_weight_tenths IS NULL");
        BindInteger(goal, 1, fromId);
        BindInteger(goal, 2, intoId);
        goal.exec();
        SQLite::Statement remove(db, "DELETE FROM people WHERE id = ?1");
        BindInteger(remove, 1, fromId);
        remove.exec();
    });
    return outcome;
}

// What the record knows of people, and the changes of results that go
// beyond a keep and a delete: many kept at once, one changed, one put back.
#include "RecordErrors.h"
#include "RecordRows.h"
#include "RecordSchema.h"

namespace {

// The people the record has results or facts of, and each one's number of
// results, counted from the index; where narrows them down (it may use ?1).
String peopleWhere(const String &where)
{
    return "SELECT name, sex, birth_date, (SELECT count(*) FROM results WHERE person_id = people.id) FROM people "
           "WHERE (sex IS NOT NULL OR birth_date IS NOT NULL OR EXISTS (SELECT 1 FROM results WHERE person_id = "
           "people.id)) " + where;
}

TPersonEntry personIn(SQLite::Statement &row)
{
    TPersonEntry person;
    person.Name = row.getColumn(0).getString();
    person.Facts.Sex = SexOf(row.getColumn(1));
    // A date that is not one, which only another program could have
    // written, is no date known.
    if (!row.getColumn(2).isNull())
        person.Facts.BirthDate = ParseDate(row.getColumn(2).getString());
    person.Results = row.getColumn(3).getInt();
    return person;
}

} // namespace

int TRecordStore::KeepMany(const String &name, std::vector<TRecord> &records)
{
    if (records.empty())
        return 0;
    // The ids are given out only once the whole transaction has committed,
    // so that after a failure none of them claims a result kept.
    std::vector<long long> ids(records.size(), 0);
    int kept = 0;
    Change(true, [&](SQLite::Database &db) {
        const long long person = PersonFor(db, name);
        // The index on (person_id, taken_at) finds the results of the same
        // moment; those kept earlier in this transaction are found too.
        SQLite::Statement same(db, "SELECT 1 FROM results WHERE person_id = ?1 AND taken_at = ?2 AND height_cm = ?3 "
                                   "AND weight_kg = ?4 LIMIT 1");
        for (std::size_t i = 0; i < records.size(); ++i) {
            BindInteger(same, 1, person);
            same.bind(2, records[i].TakenAt);
            same.bind(3, records[i].HeightCm);
            same.bind(4, records[i].WeightKg);
            const bool duplicate = same.executeStep();
            same.reset();
            if (!duplicate) {
                ids[i] = InsertResult(db, person, name, records[i]);
                ++kept;
            }
        }
    });
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].Id = ids[i];
    return kept;
}

bool TRecordStore::Update(const String &name, const TRecord &record)
{
    int changed = 0;
    Change(false, [&](SQLite::Database &db) {
        SQLite::Statement update(db, String("UPDATE results SET (taken_at, height_cm, weight_kg, hundredths, category, "
                                            "standard, age_years, age_months, sex, waist_cm) = "
                                            "(?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11) WHERE id = ?12 AND person_id = ") +
                                         kPersonOfKey);
        update.bind(1, NameKey(name));
        BindResult(update, 2, record);
        BindInteger(update, 2 + kResultFields, record.Id);
        changed = update.exec();
    });
    return changed > 0;
}

void TRecordStore::Restore(const String &name, const TRecord &record)
{
    Verify(record.Id > 0, "TRecordStore::Restore puts back a result that was kept: give it its Id");
    Change(true, [&](SQLite::Database &db) {
        SQLite::Statement taken(db, "SELECT 1 FROM results WHERE id = ?1");
        BindInteger(taken, 1, record.Id);
        if (taken.executeStep())
            throw ERecordError(record.TakenAt.substr(0, 16) + " 的紀錄已在紀錄檔「" + path_ + "」裡，不必再復原。");
        InsertResult(db, PersonFor(db, name), name, record, record.Id);
    });
}

std::vector<TPersonEntry> TRecordStore::People()
{
    std::vector<TPersonEntry> people;
    Query([&](SQLite::Database &db) {
        SQLite::Statement select(db, peopleWhere("ORDER BY name, id"));
        while (select.executeStep())
            people.push_back(personIn(select));
    });
    return people;
}

std::optional<TPersonEntry> TRecordStore::Person(const String &name)
{
    std::optional<TPersonEntry> person;
    Query([&](SQLite::Database &db) {
        SQLite::Statement select(db, peopleWhere("AND name_key = ?1"));
        select.bind(1, NameKey(name));
        if (select.executeStep())
            person = personIn(select);
    });
    return person;
}

void TRecordStore::SetFacts(const String &name, const TPersonFacts &facts)
{
    Change(true, [&](SQLite::Database &db) {
        SQLite::Statement update(db, "UPDATE people SET sex = ?2, birth_date = ?3 WHERE id = ?1");
        BindInteger(update, 1, PersonFor(db, name));
        BindSex(update, 2, facts.Sex);
        if (facts.BirthDate)
            update.bind(3, DateText(*facts.BirthDate));
        else
            update.bind(3);
        update.exec();
    });
}

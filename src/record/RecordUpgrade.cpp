// The upgrade of a record file of an earlier version to this one: from
// version 1, where each result held its name, from version 2, where a
// person was a name's key and each result held whole numbers and its
// verdict, or from version 3, which had no goals and no remembered import
// headers. It runs inside the store's write transaction, so that a kill or
// a failure at any point leaves the earlier file as it was.
#include "RecordSchema.h"

#include "Texts.h"

#include <SQLiteCpp/Statement.h>

#include <cstdint>
#include <map>

namespace {

// The value of the AUTOINCREMENT counter of a table, 0 where it has none.
long long counterOf(SQLite::Database &db, const char *table)
{
    SQLite::Statement select(db, "SELECT seq FROM sqlite_sequence WHERE name = ?1");
    select.bind(1, table);
    return select.executeStep() ? select.getColumn(0).getInt64() : 0;
}

// Inserting ids sets a new table's counter only as far as the largest id
// left; it goes on from where the old one stood.
void keepCounter(SQLite::Database &db, const char *table, long long counter)
{
    SQLite::Statement keep(db, "INSERT INTO sqlite_sequence (name, seq) SELECT ?1, ?2 WHERE NOT EXISTS "
                               "(SELECT 1 FROM sqlite_sequence WHERE name = ?1)");
    keep.bind(1, table);
    keep.bind(2, static_cast<std::int64_t>(counter));
    keep.exec();
    SQLite::Statement raise(db, "UPDATE sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1");
    raise.bind(1, table);
    raise.bind(2, static_cast<std::int64_t>(counter));
    raise.exec();
}

// Copies the earlier table's results, those where picks, into this
// version's, under the person the expression gives; whole centimetres and
// kilograms become tenths, and the verdict is left behind, to be judged
// afresh.
String copyResults(const String &person, const String &where)
{
    return "INSERT INTO results (id, person_id, taken_at, height_tenths, weight_tenths, age_years, age_months, sex, "
           "waist_tenths) SELECT id, " + person + ", taken_at, height_cm * 10, weight_kg * 10, age_years, age_months, "
           "sex, waist_cm * 10 FROM results_before " + where;
}

// Version 1: a person for each key, in the order their names were first
// kept, so that the name shown is the one kept first; each name's results
// are then copied to its person with their ids, reading the old index.
void fromVersion1(SQLite::Database &db)
{
    SQLite::Statement names(db, "SELECT name, min(id) FROM results_before GROUP BY name ORDER BY 2");
    SQLite::Statement addPerson(db, "INSERT INTO people (name_key, name) VALUES (?1, ?2)");
    SQLite::Statement copy(db, copyResults("?2", "WHERE name = ?1"));
    std::map<String, long long> personOfKey;
    while (names.executeStep()) {
        const String name = names.getColumn(0).getString();
        const String key = NameKey(name);
        auto person = personOfKey.find(key);
        if (person == personOfKey.end()) {
            addPerson.bind(1, key);
            addPerson.bind(2, Trimmed(name));
            addPerson.exec();
            addPerson.reset();
            person = personOfKey.emplace(key, db.getLastInsertRowid()).first;
        }
        copy.bind(1, name);
        copy.bind(2, static_cast<std::int64_t>(person->second));
        copy.exec();
        copy.reset();
    }
}

// Version 2: each person who holds anything with their id and facts, shown
// by their name without the white space around it, and every result.
void fromVersion2(SQLite::Database &db)
{
    SQLite::Statement people(db, "SELECT id, name FROM people_before WHERE sex IS NOT NULL OR birth_date IS NOT NULL "
                                 "OR EXISTS (SELECT 1 FROM results_before WHERE person_id = people_before.id)");
    SQLite::Statement addPerson(db, "INSERT INTO people (id, name_key, name, sex, birth_date) "
                                    "SELECT id, ?2, ?3, sex, birth_date FROM people_before WHERE id = ?1");
    while (people.executeStep()) {
        const String name = people.getColumn(1).getString();
        addPerson.bind(1, people.getColumn(0).getInt64());
        addPerson.bind(2, NameKey(name));
        addPerson.bind(3, Trimmed(name));
        addPerson.exec();
        addPerson.reset();
    }
    db.exec(copyResults("person_id", ""));
}

// Version 3: every person and result as they were, column for column; a
// person has no goal yet.
void fromVersion3(SQLite::Database &db)
{
    db.exec("INSERT INTO people (id, name_key, name, sex, birth_date) "
            "SELECT id, name_key, name, sex, birth_date FROM people_before");
    db.exec("INSERT INTO results (id, person_id, taken_at, height_tenths, weight_tenths, age_years, age_months, sex, "
            "waist_tenths) SELECT id, person_id, taken_at, height_tenths, weight_tenths, age_years, age_months, sex, "
            "waist_tenths FROM results_before");
}

} // namespace

void UpgradeSchema(SQLite::Database &db, int version)
{
    // The counters stand above the largest ids left when the last ones
    // made were deleted; the new tables must go on from there.
    const long long results = counterOf(db, "results");
    const long long people = counterOf(db, "people");
    // The old tables step aside, the indexes whose names the new schema
    // takes dropped, and the new schema is made as a new file gets it, so
    // that both are the same to the letter.
    if (version >= 2)
        db.exec("DROP INDEX results_by_person");
    if (version >= 3)
        db.exec("DROP INDEX people_by_name");
    db.exec("ALTER TABLE results RENAME TO results_before");
    if (version >= 2)
        db.exec("ALTER TABLE people RENAME TO people_before");
    db.exec(kSchema);
    if (version == 1)
        fromVersion1(db);
    else if (version == 2)
        fromVersion2(db);
    else
        fromVersion3(db);
    db.exec("DROP TABLE results_before");
    if (version >= 2)
        db.exec("DROP TABLE people_before");
    keepCounter(db, "results", results);
    keepCounter(db, "people", people);

    // A person's sex, where none is set and their results that give one
    // agree on it: the first version kept the sex chosen with each result.
    // From version 3 on, a sex left unset is the user's own choice.
    if (version < 3)
        db.exec("UPDATE people SET sex = (SELECT min(sex) FROM results WHERE person_id = people.id) WHERE sex IS NULL "
                "AND (SELECT count(DISTINCT sex) FROM results WHERE person_id = people.id) = 1");
}

// The upgrade of a record file from version 1, where each result held its
// name, to version 2, where results belong to people found by the key of
// a name. It runs inside the store's write transaction, so that a kill or
// a failure at any point leaves the file of version 1 as it was.
#include "RecordSchema.h"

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

} // namespace

void UpgradeSchema(SQLite::Database &db)
{
    // The counter stands above the largest id left when the last results
    // kept were deleted; the new table must go on from there.
    const long long counter = counterOf(db, "results");
    // The old table steps aside, with its index, and the new schema is made
    // as a new file gets it, so that both are the same to the letter.
    db.exec("ALTER TABLE results RENAME TO results_v1");
    db.exec(kSchema);

    // A person for each key, in the order their names were first kept, so
    // that the name shown is the one kept first; each name's results are
    // then copied to its person with their ids, reading the old index.
    SQLite::Statement names(db, "SELECT name, min(id) FROM results_v1 GROUP BY name ORDER BY 2");
    SQLite::Statement addPerson(db, "INSERT INTO people (name_key, name) VALUES (?1, ?2)");
    SQLite::Statement copy(db, "INSERT INTO results (id, person_id, name, taken_at, height_cm, weight_kg, hundredths, "
                               "category, standard, age_years, age_months, sex, waist_cm) "
                               "SELECT id, ?2, name, taken_at, height_cm, weight_kg, hundredths, category, standard, "
                               "age_years, age_months, sex, waist_cm FROM results_v1 WHERE name = ?1");
    std::map<String, long long> personOfKey;
    while (names.executeStep()) {
        const String name = names.getColumn(0).getString();
        const String key = NameKey(name);
        auto person = personOfKey.find(key);
        if (person == personOfKey.end()) {
            addPerson.bind(1, key);
            addPerson.bind(2, name);
            addPerson.exec();
            addPerson.reset();
            person = personOfKey.emplace(key, db.getLastInsertRowid()).first;
        }
        copy.bind(1, name);
        copy.bind(2, static_cast<std::int64_t>(person->second));
        copy.exec();
        copy.reset();
    }
    db.exec("DROP TABLE results_v1");

    // Inserting ids set the new counter only as far as the largest id left.
    SQLite::Statement keep(db, "INSERT INTO sqlite_sequence (name, seq) SELECT 'results', ?1 WHERE NOT EXISTS "
                               "(SELECT 1 FROM sqlite_sequence WHERE name = 'results')");
    keep.bind(1, static_cast<std::int64_t>(counter));
    keep.exec();
    SQLite::Statement raise(db, "UPDATE sqlite_sequence SET seq = max(seq, ?1) WHERE name = 'results'");
    raise.bind(1, static_cast<std::int64_t>(counter));
    raise.exec();
}

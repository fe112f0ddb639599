// The changes of a person's results beyond a delete: one or many kept, one
// corrected, one put back.
#include "RecordErrors.h"
#include "RecordRows.h"

int TRecordStore::KeepMany(long long personId, std::vector<TRecord> &records)
{
    if (records.empty())
        return 0;
    // The ids are given out only once the whole transaction has committed,
    // so that after a failure none of them claims a result kept.
    std::vector<long long> ids(records.size(), 0);
    int kept = 0;
    Change(true, [&](SQLite::Database &db) {
        RequirePerson(db, personId, path_);
        TSameResult same(db);
        for (std::size_t i = 0; i < records.size(); ++i)
            if (!same.Found(personId, records[i])) {
                ids[i] = InsertResult(db, personId, records[i]);
                ++kept;
            }
    });
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].Id = ids[i];
    return kept;
}

bool TRecordStore::Update(long long personId, const TRecord &record)
{
    int changed = 0;
    Change(false, [&](SQLite::Database &db) {
        SQLite::Statement update(db, "UPDATE results SET (taken_at, height_tenths, weight_tenths, age_years, "
                                     "age_months, sex, waist_tenths) = (?2, ?3, ?4, ?5, ?6, ?7, ?8) "
                                     "WHERE person_id = ?1 AND id = ?9");
        BindInteger(update, 1, personId);
        BindResult(update, 2, record);
        BindInteger(update, 2 + kResultFields, record.Id);
        changed = update.exec();
    });
    return changed > 0;
}

void TRecordStore::Restore(long long personId, const TRecord &record)
{
    Verify(record.Id > 0, "TRecordStore::Restore puts back a result that was kept: give it its Id");
    Change(true, [&](SQLite::Database &db) {
        RequirePerson(db, personId, path_);
        SQLite::Statement taken(db, "SELECT 1 FROM results WHERE id = ?1");
        BindInteger(taken, 1, record.Id);
        if (taken.executeStep())
            throw ERecordError(record.TakenAt.substr(0, 16) + " 的紀錄已在紀錄檔「" + path_ + "」裡，不必再復原。");
        InsertResult(db, personId, record, record.Id);
    });
}
